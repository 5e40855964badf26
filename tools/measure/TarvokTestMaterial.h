#pragma once

#include <vrx_framework/vrx_framework.h>

/**
    The pieces the factory presets are made and measured on: single kick, snare and bass
    stems, a drum loop, a dense drum bus and a drums-and-bass mix, eight seconds each at
    48 kHz stereo and at the peak levels of a tracked session. Every sample is a pure
    function of its position (the noise is hashed, not drawn), so the pieces are the same on
    every machine and every run.
*/
class TarvokTestMaterial
{
public:
    enum Piece { kick, snare, bass, loop, bus, mix };
    static constexpr Piece allPieces[] { kick, snare, bass, loop, bus, mix };

    static constexpr double sampleRate = 48000.0;
    static constexpr double durationSeconds = 8.0;

    static juce::String nameOf (Piece piece);

    /** The sample peak the piece is scaled to, in dBFS. */
    static float peakDecibelsOf (Piece piece);

    static juce::AudioBuffer<float> make (Piece piece);

private:
    struct Voices;
    static void scaleToPeak (juce::AudioBuffer<float>& buffer, float decibels);
};
