#pragma once

namespace juce
{
/** The product's canvas: scalable children fill it, every other child keeps the bounds the product gives it. */
class VRXViewContainerComponent : public VRXComponentBase
{
public:
    void resized() override;

private:
    JUCE_LEAK_DETECTOR (VRXViewContainerComponent)
};
} // namespace juce
