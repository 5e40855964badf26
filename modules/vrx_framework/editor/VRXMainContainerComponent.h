#pragma once

namespace juce
{
/** Root of an editor's component tree: sizes its view container to the design size at the current scale. */
class VRXMainContainerComponent : public VRXComponentBase
{
public:
    VRXMainContainerComponent();

    void resized() override;

    int designWidth = 0, designHeight = 0;
    VRXViewContainerComponent viewContainer;

private:
    JUCE_LEAK_DETECTOR (VRXMainContainerComponent)
};
} // namespace juce
