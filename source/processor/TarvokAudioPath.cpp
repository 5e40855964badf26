#include "TarvokAudioPath.h"

void TarvokAudioPath::prepare (double sampleRate, int maximumBlockSize)
{
    // However long the host's blocks, a bounded work buffer takes them in pieces. Without
    // the memory for it, the path stays unprepared, and silent, rather than throw at the host.
    const auto maxBlock = juce::jlimit (1, juce::VRXProcessorBase::maxPreparedBlockSize, maximumBlockSize);

    try
    {
        chain.prepare ({ sampleRate, (juce::uint32) maxBlock, 2 });
        work.setSize (2, maxBlock, false, true, false);
    }
    catch (const std::bad_alloc&)
    {
        work.setSize (0, 0);
    }
}

std::optional<TarvokAudioPath::Levels> TarvokAudioPath::process (juce::AudioBuffer<float>& buffer, int ins, int outs) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    const auto maxChunk = work.getNumSamples();

    for (auto channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (maxChunk == 0)
    {
        buffer.clear(); // not prepared
        return std::nullopt;
    }

    if (ins < 1 || outs < 1)
        return std::nullopt; // no channels to work on

    // Blocks longer than the prepared maximum are processed in pieces; every stage is
    // sample-continuous, so the result equals one long block.
    Levels levels;
    int start = 0;

    do
    {
        const auto chunk = juce::jmin (maxChunk, numSamples - start);
        fillWorkBuffer (buffer, start, chunk, ins, outs);
        chain.process (work.getArrayOfReadPointers(), work.getArrayOfWritePointers(), chunk, outs, outs);
        levels.input = juce::jmax (levels.input, chain.inputLevel);
        levels.output = juce::jmax (levels.output, chain.outputLevel);
        copyWorkBufferOut (buffer, start, chunk, outs);
        start += chunk;
    }
    while (start < numSamples);

    return levels;
}

void TarvokAudioPath::fillWorkBuffer (const juce::AudioBuffer<float>& buffer, int start, int numSamples, int ins, int outs)
{
    // A mono instance processes only work channel 0, so channel 1 needs no copy.
    for (int channel = 0; channel < juce::jmin (outs, 2); ++channel)
    {
        if (buffer.hasBeenCleared())
            work.clear (channel, 0, numSamples);
        else
            work.copyFrom (channel, 0, buffer, juce::jmin (channel, ins - 1), start, numSamples);
    }
}

void TarvokAudioPath::copyWorkBufferOut (juce::AudioBuffer<float>& buffer, int start, int numSamples, int outs) const
{
    for (int channel = 0; channel < juce::jmin (outs, 2); ++channel)
        buffer.copyFrom (channel, start, work, channel, 0, numSamples);
}
