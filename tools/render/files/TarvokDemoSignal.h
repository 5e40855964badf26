#pragma once

#include <vrx_framework/vrx_framework.h>

/**
    A built-in test loop, read like an audio file: four bars of kick, snare, hats and
    bass at 120 BPM, 48 kHz stereo. Every sample is a pure function of its position
    (the noise is hashed, not drawn), so the signal is the same for any block size,
    on every machine and every run.
*/
class TarvokDemoSignal : public juce::AudioFormatReader
{
public:
    static constexpr double demoSampleRate = 48000.0;
    static constexpr double durationSeconds = 8.0;
    static constexpr int defaultBitDepth = 24;

    TarvokDemoSignal();

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    struct Frame
    {
        float left, right;
    };

    Frame frameAt (juce::int64 position) const noexcept;
};
