/*
 * Finds how long ago a step pattern last hit and hashes a sample position into noise, keeping no
 * state, so calls may come in any order.
 */
#include "TarvokStepPattern.h"

double TarvokStepPattern::secondsSinceHit (const char* pattern, double seconds) noexcept
{
    const auto step = (int) std::floor (seconds / stepSeconds);

    // The pattern repeats every bar, so a bar back reaches any hit it has.
    for (int back = 0; back < stepsPerBar; ++back)
    {
        const auto candidate = step - back;
        // Nothing sounds before time zero: with the first hit on step 4, 0.3 s (step 2) gives -1.
        if (candidate < 0)
            break;
        if (pattern[candidate % stepsPerBar] == 'x')
            return seconds - candidate * stepSeconds;
    }

    return -1.0;
}

float TarvokStepPattern::hashedNoise (juce::int64 position, juce::uint32 salt) noexcept
{
    auto x = (juce::uint32) position * 0x9e3779b9u ^ salt;
    x ^= x >> 16; x *= 0x7feb352du;
    x ^= x >> 15; x *= 0x846ca68bu;
    x ^= x >> 16;
    return (float) x / 2147483648.0f - 1.0f;
}
