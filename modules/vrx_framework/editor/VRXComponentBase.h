#pragma once

namespace juce
{
/**
    A component that knows the scale its design is shown at, so that nested containers
    can pass a new scale down to every scalable descendant.
*/
class VRXComponentBase : public Component
{
public:
    /** Passes newScale to every direct scalable child; the caller sets this component's own scale. */
    virtual void setScale (float newScale);

    float scale = 1.0f;

private:
    JUCE_LEAK_DETECTOR (VRXComponentBase)
};
} // namespace juce
