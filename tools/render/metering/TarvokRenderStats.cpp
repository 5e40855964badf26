/*
 * Collects the figures of a render's input and output. getFeeds() hands out the counters and
 * meters that take the audio itself, while addLevels() takes the processor's per-block levels for
 * the clip lights. measureStoredSignal() adds a third signal, and from then on the output figures
 * that go through file() come from that one.
 */
#include "TarvokRenderStats.h"

TarvokRenderStats::TarvokRenderStats (int numInputChannels, int numOutputChannels, double sampleRate, Measures measures)
    : input (numInputChannels, sampleRate, measures), output (numOutputChannels, sampleRate, measures)
{
}

// The feeds point into this object, so it has to stay alive and in place while they are used.
std::vector<TarvokChunkThreads::Feed> TarvokRenderStats::getFeeds()
{
    std::vector<TarvokChunkThreads::Feed> feeds;
    input.addFeeds (feeds, inputSignal);
    output.addFeeds (feeds, outputSignal);
    return feeds;
}

// Another call replaces the stored signal, so feeds from an earlier one must no longer be in use.
std::vector<TarvokChunkThreads::Feed> TarvokRenderStats::measureStoredSignal (int numChannels, double sampleRate)
{
    // The picture shows the processor's output; the file's level over time is not drawn.
    stored = std::make_unique<Signal> (numChannels, sampleRate, Measures { measuresLoudness(), false });
    std::vector<TarvokChunkThreads::Feed> feeds;
    stored->addFeeds (feeds, 0);
    return feeds;
}

void TarvokRenderStats::addLevels (float inputLevel, float outputLevel, int numSamples)
{
    inputLight.update (inputLevel, position, numSamples);
    outputLight.update (outputLevel, position, numSamples);
    position += numSamples;
}

std::optional<double> TarvokRenderStats::rmsChange (const Signal& result) const
{
    const auto in = input.counter.getRms(), out = result.counter.getRms();
    if (in <= 0.0 || out <= 0.0)
        return std::nullopt;

    return 20.0 * std::log10 (out / in);
}

std::optional<double> TarvokRenderStats::loudnessGain (const Signal& result) const
{
    const auto in = input.readLoudness().integratedLufs, out = result.readLoudness().integratedLufs;
    // Silence, a signal too short to gate and unmeasured loudness all read as -inf, and -inf minus
    // -inf would be NaN.
    if (! std::isfinite (in) || ! std::isfinite (out))
        return std::nullopt;

    return out - in;
}

TarvokRenderStats::Signal::Signal (int numChannels, double sampleRate, const Measures& measures)
    : counter (numChannels),
      loudness (measures.loudness ? std::make_unique<TarvokLoudnessMeter> (numChannels, sampleRate) : nullptr),
      envelope (measures.envelope ? std::make_unique<TarvokLevelEnvelope> (numChannels, sampleRate) : nullptr)
{
}

void TarvokRenderStats::Signal::addFeeds (std::vector<TarvokChunkThreads::Feed>& feeds, int signal)
{
    feeds.push_back ({ &counter, signal });
    if (loudness != nullptr)
        for (auto* part : loudness->getParts())
            feeds.push_back ({ part, signal });
    if (envelope != nullptr)
        feeds.push_back ({ envelope.get(), signal });
}

TarvokLoudnessMeter::Reading TarvokRenderStats::Signal::readLoudness() const
{
    if (loudness == nullptr)
        return { -HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL };

    return loudness->read();
}

void TarvokRenderStats::ClipLight::update (float level, juce::int64 blockStart, int numSamples)
{
    // The window's lights react to a block that reaches full scale.
    const auto clipping = VRX::isClipLevel (level);
    // Only a rising edge opens a range. With blocks of 512 samples that clip, clip, stay below and
    // clip, the ranges are [0, 1024) and [1536, 2048), a count of two.
    if (clipping && ! lit)
        litRanges.push_back ({ blockStart, blockStart });
    // A range exists here: it was added just above, or by the earlier block that set lit.
    if (clipping)
        litRanges.back().second = blockStart + numSamples;
    lit = clipping;
}
