#pragma once

namespace juce
{
/**
    One step of a level that follows its target with two speeds: the rise weight while the
    target is not below the level, the fall weight while it is. A rise weight near 1 and a
    small fall weight open fast and close slowly, as meters and level-driven animations do.
*/
struct VRXLevelFollower
{
    static float step (float current, float target, float riseWeight, float fallWeight)
    {
        const auto weight = current <= target ? riseWeight : fallWeight;
        return (1.0f - weight) * current + weight * target;
    }
};
} // namespace juce
