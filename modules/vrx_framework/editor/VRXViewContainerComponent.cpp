/*
 * Refits the scalable children whenever the view's size changes; one added later waits for the
 * next resize.
 */
namespace juce
{
void VRXViewContainerComponent::resized()
{
    for (auto* child : getChildren())
        if (dynamic_cast<VRXComponentBase*> (child) != nullptr)
            child->setBounds (getLocalBounds());
}
} // namespace juce
