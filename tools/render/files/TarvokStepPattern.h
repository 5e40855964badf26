#pragma once

#include <juce_core/juce_core.h>

/**
    The timing and the noise that the synthesised drums are made of: one bar of sixteenth
    notes at 120 BPM, written as a string with 'x' for a hit, and a noise that depends only
    on the sample's position, so that every render of the same material gives the same bits.
*/
class TarvokStepPattern
{
public:
    static constexpr double stepSeconds = 0.125;
    static constexpr int stepsPerBar = 16;

    /** Seconds since the latest hit of the pattern at or before `seconds`, or -1 if none. */
    static double secondsSinceHit (const char* pattern, double seconds) noexcept;

    /** A value in [-1, 1) that is a hash of the position; `salt` picks another noise. */
    static float hashedNoise (juce::int64 position, juce::uint32 salt) noexcept;
};
