#include "TarvokAudioPath.h"

void TarvokAudioPath::prepare (double sampleRate, int maximumBlockSize)
{
    // However long the host's blocks, the chain takes them in bounded pieces. Without the
    // memory for its buffers, the path stays unprepared, and silent, rather than throw at the host.
    const auto maxBlock = juce::jlimit (1, juce::VRXProcessorBase::maxPreparedBlockSize, maximumBlockSize);

    try
    {
        chain.prepare ({ sampleRate, (juce::uint32) maxBlock, 2 });
        maxChunk = maxBlock;
    }
    catch (const std::bad_alloc&)
    {
        maxChunk = 0;
    }
}

void TarvokAudioPath::startAfresh() noexcept
{
    if (maxChunk > 0)
        chain.startAfresh();
}

std::optional<TarvokAudioPath::Levels> TarvokAudioPath::process (juce::AudioBuffer<float>& buffer, int ins, int outs) noexcept
{
    juce::VRXScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = juce::jmin (outs, 2);

    for (auto channel = juce::jmax (ins, numChannels); channel < outs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (maxChunk == 0)
    {
        buffer.clear(); // not prepared
        return std::nullopt;
    }

    if (ins < 1 || outs < 1)
        return std::nullopt; // no channels to work on

    // The chain works in place on the host's channels; a mono input feeds both.
    if (ins < numChannels)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    // Blocks longer than the prepared maximum are processed in pieces; every stage is
    // sample-continuous, so the result equals one long block.
    auto* const* channels = buffer.getArrayOfWritePointers();
    Levels levels;
    int start = 0;

    do
    {
        const auto chunk = juce::jmin (maxChunk, numSamples - start);
        float* pieces[] { channels[0] + start, numChannels > 1 ? channels[1] + start : nullptr };
        chain.process (pieces, pieces, chunk, numChannels, numChannels);
        levels.input = juce::jmax (levels.input, chain.inputLevel);
        levels.output = juce::jmax (levels.output, chain.outputLevel);
        start += chunk;
    }
    while (start < numSamples);

    return levels;
}
