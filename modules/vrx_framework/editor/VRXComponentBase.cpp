/*
 * Spreads a scale down the tree, each child storing it before recursing; a child already at that
 * scale, or not scalable, ends its branch.
 */
namespace juce
{
void VRXComponentBase::setScale (float newScale)
{
    for (auto* child : getChildren())
    {
        if (auto* scalable = dynamic_cast<VRXComponentBase*> (child))
        {
            if (! approximatelyEqual (scalable->scale, newScale))
            {
                scalable->scale = newScale;
                scalable->setScale (newScale);
            }
        }
    }
}
} // namespace juce
