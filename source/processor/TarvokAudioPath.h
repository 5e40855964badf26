#pragma once

#include "../dsp/TarvokProcessor.h"

#include <optional>

/**
    The processor's audio path between the host's buffer and the effect chain, kept apart
    from the host interface so that it builds without one (the DSP tests cross-built for
    arm64 run it): denormals flushed for the call, extra output channels cleared, and the
    chain run in place on the host's first two channels (a mono input copied to both).
*/
class TarvokAudioPath
{
public:
    explicit TarvokAudioPath (TarvokProcessor& chainToRun) : chain (chainToRun) {}

    /** Prepares the chain for blocks of up to maximumBlockSize; longer ones go in pieces. */
    void prepare (double sampleRate, int maximumBlockSize);

    struct Levels
    {
        float input = 0.0f, output = 0.0f;
    };

    /** Audio thread: the chain as a first preparation leaves it; nothing while unprepared, as
        a failed preparation may have left its buffers short. */
    void startAfresh() noexcept;

    /** Runs one host block in place with ins input and outs output channels; returns the
        block's peak levels, or nothing when unprepared or without channels to work on. */
    std::optional<Levels> process (juce::AudioBuffer<float>& buffer, int ins, int outs) noexcept;

private:
    TarvokProcessor& chain;
    int maxChunk = 0;
};
