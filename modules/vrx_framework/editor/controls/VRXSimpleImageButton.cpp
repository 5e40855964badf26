/*
 * Forwards mouse events to ImageButton only while the right button is not among those held, so a
 * left press made with the right button down is ignored too.
 */
namespace juce
{
VRXSimpleImageButton::ButtonAttachment::ButtonAttachment (AudioProcessorValueTreeState& state, const String& parameterID,
                                                          VRXSimpleImageButton& button)
    : AudioProcessorValueTreeState::ButtonAttachment (state, parameterID, button)
{
    // The base attachment syncs the value; this only records the parameter, null for an unknown
    // ID.
    button.setParameter (state.getParameter (parameterID));
}

void VRXSimpleImageButton::mouseDown (const MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        ImageButton::mouseDown (e);
}

void VRXSimpleImageButton::mouseDrag (const MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        ImageButton::mouseDrag (e);
}

void VRXSimpleImageButton::mouseUp (const MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        ImageButton::mouseUp (e);
}
} // namespace juce
