#pragma once

#include <juce_core/juce_core.h>

/**
    The synthesised instruments that drum signals are played on, each a pure function of the
    time since its hit (the noisy ones also of the sample's position, through the step
    pattern's hashed noise), so that a signal made of them gives the same bits on every
    render. Each signal tunes them with figures of its own and mixes them at its own levels.
*/
class TarvokDrumVoices
{
public:
    /** A decaying sine swept down from endHz + sweepHz to endHz: a kick's or a tom's body. */
    struct SweptSine
    {
        double endHz, sweepHz, sweepSeconds, decaySeconds;

        double at (double secondsSinceHit) const noexcept;
    };

    /** A swept sine with a short click on top, as a beater gives. */
    struct Kick
    {
        SweptSine body;
        double clickLevel, clickSeconds;

        double at (double secondsSinceHit) const noexcept;
    };

    /** A decaying sine: a snare's tone. */
    struct Tone
    {
        double hz, decaySeconds;

        double at (double secondsSinceHit) const noexcept;
    };

    /** Decaying noise, a noise of its own on each channel: a snare's width. */
    struct SnareNoise
    {
        double decaySeconds;

        double at (double secondsSinceHit, juce::int64 position, int channel) const noexcept;
    };

    /** Decaying noise with mostly the top octaves left: a hi-hat. */
    struct Hat
    {
        double decaySeconds;

        double at (double secondsSinceHit, juce::int64 position) const noexcept;
    };

    /** A bass note's level: a 4 ms rise, then a sustained part and a decaying part. */
    struct BassEnvelope
    {
        double sustainLevel, decayLevel, decaySeconds;

        double at (double secondsSinceNote) const noexcept;
    };

    struct BassNote
    {
        double frequency, secondsSinceNote;
    };

    /** The bass line: eighth notes on one root per beat, the line repeating every two bars. */
    static BassNote bassNoteAt (double seconds) noexcept;
};
