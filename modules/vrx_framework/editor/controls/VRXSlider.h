#pragma once

namespace juce
{
/**
    A rotary filmstrip knob: its own hover and press value popup, a small text box
    for typing a value, reset to the default on a Control-click, a fine mode (Shift-drag
    moves the value at a fifth of the speed) and a step-on-click mode for switches.
*/
class VRXSlider : public Slider,
                  public TextEditor::Listener,
                  public FocusChangeListener,
                  public VRXParametrizable
{
public:
    /** The value bubble shown while hovering or pressing; removed by its own timer. */
    class PopupDisplayComponent : public BubbleComponent,
                                  public Timer
    {
    public:
        explicit PopupDisplayComponent (VRXSlider& ownerSlider);

        void updatePosition (const String& newText, Rectangle<int> target);
        void paintContent (Graphics& g, int width, int height) override;
        void getContentSize (int& width, int& height) override;
        void timerCallback() override;

        VRXSlider& owner;
        Font font;
        String text;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDisplayComponent)
    };

    /**
        Binds the slider to a parameter and leaves resetting to the slider's own
        Control-click rule: JUCE's double-click reset is off and its single-click
        reset moves to Alt, which the slider does not use.
    */
    class SliderAttachment : public AudioProcessorValueTreeState::SliderAttachment
    {
    public:
        SliderAttachment (AudioProcessorValueTreeState& state, const String& parameterID, VRXSlider& slider);
    };

    VRXSlider();
    ~VRXSlider() override;

    void setParameter (AudioProcessorParameter* newParameter) override;

    void showPopup();
    void updatePopup();
    void hidePopup();

    void mouseMove (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;
    void stoppedDragging() override;
    void valueChanged() override;
    bool hitTest (int x, int y) override;

    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;
    void globalFocusChanged (Component* focusedComponent) override;

    bool stepOnClick = false;
    bool useInsetHitArea = false;
    int32 hitInsetX = 0;
    int32 hitInsetY = 0;
    std::unique_ptr<TextEditor> valueEditor;
    bool textEntryOnDoubleClick = true;
    int32 popupPlacement = BubbleComponent::above;
    Point<int32> popupInset;
    bool popupEnabled = false;
    std::unique_ptr<PopupDisplayComponent> popup;
    Component* popupParent = nullptr;
    int32 popupHoverTimeout = 2000;
    double lastPopupDismissal = 0.0;
    /** Milliseconds on a steady clock, on which the pause after a dismissal is measured. */
    std::function<double()> clock = [] { return Time::getMillisecondCounterHiRes(); };

private:
    Rectangle<int> getPopupTarget() const;
    void showValueEditor();
    void hideValueEditor();

    // Set by a Control-click so that the rest of that press does not drag the value away from the default.
    bool ignoreDragUntilNextPress = false;

    // Shift-drag: the pointer's last position, and the position JUCE's drag handling is shown.
    static constexpr float fineDragFactor = 0.2f;
    Point<float> lastMousePosition, dragPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXSlider)
};
} // namespace juce
