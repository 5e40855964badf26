#pragma once

#include "../processor/QuelmoraTarvokVeskAudioProcessor.h"
#include "TarvokArtLayout.h"
#include "TarvokArtworkScale.h"
#include "TarvokSoftwareOpenGL.h"

/**
    The product's window: a 1786 x 1225 picture with five filmstrip knobs, the clip mode
    switch, two stage switches, level meters with latching clip lights, a background
    animation and glow that follow the output level, a help line and four action buttons,
    shown at one of three sizes.
*/
class QuelmoraTarvokVeskAudioProcessorEditor : public juce::VRXAudioProcessorEditorBase,
                                               public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int designWidth = TarvokArtLayout::windowWidth;
    static constexpr int designHeight = TarvokArtLayout::windowHeight;

    QuelmoraTarvokVeskAudioProcessorEditor (QuelmoraTarvokVeskAudioProcessor& processor,
                                            juce::AudioProcessorValueTreeState& state);
    ~QuelmoraTarvokVeskAudioProcessorEditor() override;

    void resized() override;
    void updateEditor() override;
    void parameterChanged (const juce::String&, float) override {}
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** Where every editor of this product keeps its window size. */
    static juce::File getSettingsFile();


    juce::OpenGLContext openGLContext;
    QuelmoraTarvokVeskAudioProcessor& tarvokProcessor;
    juce::AudioProcessorValueTreeState& state;

    juce::VRXImageComponent background;
    float animationPhase = 0.0f, lavaLevel = 0.0f, glowLevel = 0.0f;
    juce::PopupMenu settingsMenu;
    juce::VRXLabel helpLabel;

    std::unique_ptr<juce::VRXLookAndFeel> bigKnobLookAndFeel, smallKnobLookAndFeel, meterLookAndFeel,
                                          switchLookAndFeel, lavaLookAndFeel;

    VRX::ClippingIndicatorComponent inputClipIndicator, outputClipIndicator;
    juce::VRXSlider inputKnob, outputKnob, mixKnob, punchKnob, clipKnob, clipModeSwitch;
    juce::VRXSimpleImageButton punchBypassButton, clipBypassButton;
    juce::VRXImageButton makerLogoButton, sizeButton, settingsButton, productLogoButton;
    juce::VRXImageComponent glowOverlay;
    std::unique_ptr<VRX::FilmstripComponent> lavaAnimation, inputMeter, outputMeter;

    std::unique_ptr<juce::VRXSlider::SliderAttachment> inputAttachment, outputAttachment, mixAttachment,
                                                       punchAttachment, clipAttachment, clipModeAttachment;
    std::unique_ptr<juce::VRXSimpleImageButton::ButtonAttachment> punchBypassAttachment, clipBypassAttachment;

private:
    // Leaves openGLContext unattached where OpenGL would be drawn in software.
    TarvokSoftwareOpenGL softwareOpenGL { openGLContext };
    TarvokArtworkScale artworkScale;

    /** The scale of the design the images are decoded for: window scale times display scale. */
    float getArtworkScaleFor (float windowScale) const;
    /** Decodes and shows the images for this scale; false when they are shown already. */
    bool useArtworkScale (float scale);
    void showArtwork();

    /** The help line's text for a hovered control; empty for components without help. */
    juce::String getHelpText (const juce::Component* component) const;

    void initializeComponents();
    void addGuiSizes();
    void buildSettingsMenu();
    void makeLookAndFeels();
    void setUpActionButton (juce::VRXImageButton& button, std::function<void()> action);
    void setUpKnobs();
    void setUpBypassButtons();
    void setUpDisplays();
    void setUpClipIndicator (VRX::ClippingIndicatorComponent& indicator);
    void attachParameters();

    /** Reads the settings file into settings; gives the id of the size to open at. */
    int readSettings();
    void applyGuiSize (int id);
    void toggleSizeList();

    void layOutKnob (juce::VRXSlider& knob, const juce::VRXLookAndFeel& filmstrip, juce::Point<int> topLeft, float hitInset, float popupInsetY);
    juce::Rectangle<int> scaled (juce::Rectangle<int> designArea) const;
    void updateLava (float outputLevel);
    void updateGlow (float outputLevel);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelmoraTarvokVeskAudioProcessorEditor)
};
