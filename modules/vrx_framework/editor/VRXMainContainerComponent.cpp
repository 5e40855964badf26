/*
 * Sizes the view from design size and scale, not from its own bounds, so scale must be set before
 * resizing.
 */
namespace juce
{
VRXMainContainerComponent::VRXMainContainerComponent()
{
    addAndMakeVisible (viewContainer);
}

void VRXMainContainerComponent::resized()
{
    viewContainer.setBounds (0, 0, roundToInt ((float) designWidth * scale), roundToInt ((float) designHeight * scale));
}
} // namespace juce
