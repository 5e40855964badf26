#pragma once

#include "../dsp/TarvokProcessor.h"

#include <optional>

/**
    The processor's audio path between the host's buffer and the effect chain, kept apart
    from the host interface so that it builds without one (the DSP tests cross-built for
    arm64 run it): denormals flushed for the call, extra output channels cleared, the host's
    channels into a two-channel work buffer (a mono input to both), the chain, and back.
*/
class TarvokAudioPath
{
public:
    explicit TarvokAudioPath (TarvokProcessor& chainToRun) : chain (chainToRun) {}

    /** Prepares the chain and reserves the work buffer. */
    void prepare (double sampleRate, int maximumBlockSize);

    struct Levels
    {
        float input = 0.0f, output = 0.0f;
    };

    /** Runs one host block in place with ins input and outs output channels; returns the
        block's peak levels, or nothing when unprepared or without channels to work on. */
    std::optional<Levels> process (juce::AudioBuffer<float>& buffer, int ins, int outs) noexcept;

private:
    void fillWorkBuffer (const juce::AudioBuffer<float>& buffer, int start, int numSamples, int ins, int outs);
    void copyWorkBufferOut (juce::AudioBuffer<float>& buffer, int start, int numSamples, int outs) const;

    TarvokProcessor& chain;
    juce::AudioBuffer<float> work;
};
