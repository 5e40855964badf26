#pragma once

namespace juce
{
/**
    The maker's plug-in window base: a scalable root container for the product's layout,
    the table of selectable window sizes with the settings tree that remembers the choice,
    the set-up helpers for knobs and image buttons, a 33 ms update tick and access to the
    user manual.
*/
class VRXAudioProcessorEditorBase : public AudioProcessorEditor,
                                    public Timer
{
public:
    static constexpr int tickIntervalMs = 33;

    VRXAudioProcessorEditorBase (VRXAudioProcessorBase* processor, String brand);
    ~VRXAudioProcessorEditorBase() override;

    /** Called on every tick; the base repaints the whole window. */
    virtual void updateEditor();

    /** Applies the scale of a size from guiSizes (an unknown id gives scale 1.0) and records the id in settings. */
    void setGuiSize (int id);

    void setupVRXSlider (VRXSlider& slider, Component* parent, LookAndFeel* sliderLookAndFeel, Slider::SliderStyle style);
    void setupVRXButton (VRXSimpleImageButton& button, Component* parent, Image& normal, Image& over, Image& down);

    /** The button's three images, as setupVRXButton gives them, and the recorded size of the normal one. */
    static void setVRXButtonImages (VRXSimpleImageButton& button, const Image& normal, const Image& over, const Image& down);

    /**
        Physical pixels per window pixel: the host's scale of the editor, the desktop's and the
        display's. Before the window is on screen, that of the main display.
    */
    float getDisplayScale() const;

    /** Opens manualFile with the system's default application, or warns that it is missing. */
    void openManual();

    /** The installed manual among the document folders of this platform; the first candidate when none exists. */
    static File findManualFile (const String& brand, const String& fileName);

    void paint (Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void visibilityChanged() override;

    VRXMainContainerComponent mainContainer;
    String brand;
    File manualFile;
    ValueTree settings { "settings" };
    ComboBox guiSizeBox;
    HashMap<int, GuiSize> guiSizes { 101 };
    VRX::PopupMenuLookAndFeel popupMenuLookAndFeel;
    float uiScale = -1.0f;
    TooltipWindow tooltipWindow;

private:
    static float getTransformScale (const Component& component);
    /** The whole pixels of this editor that a descendant's bounds cover. */
    Rectangle<int> getCoveredPixels (const Component& descendant) const;

    VRXAudioProcessorBase& vrxProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXAudioProcessorEditorBase)
};
} // namespace juce
