#pragma once

namespace juce
{
/** The image button of the stage switches; right-button presses leave its state alone. */
class VRXSimpleImageButton : public ImageButton,
                             public VRXParametrizable
{
public:
    /** Binds the button to a parameter and tells the button which parameter that is. */
    class ButtonAttachment : public AudioProcessorValueTreeState::ButtonAttachment
    {
    public:
        ButtonAttachment (AudioProcessorValueTreeState& state, const String& parameterID, VRXSimpleImageButton& button);
    };

    using ImageButton::ImageButton;

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;

    int32 normalWidth = 0;
    int32 normalHeight = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXSimpleImageButton)
};
} // namespace juce
