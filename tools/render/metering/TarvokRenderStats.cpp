#include "TarvokRenderStats.h"

TarvokRenderStats::TarvokRenderStats (int numInputChannels, int numOutputChannels, double sampleRate, Measures measures)
    : input (numInputChannels, sampleRate, measures),
      output (numOutputChannels, sampleRate, measures),
      meters ({ numInputChannels, numOutputChannels }, metersOf (input, output), measures.meterThreads, measures.maxBlockSize)
{
}

std::vector<TarvokMeterThreads::Meter> TarvokRenderStats::metersOf (const Signal& in, const Signal& out)
{
    std::vector<TarvokMeterThreads::Meter> list;
    for (auto* meter : in.getMeters())
        list.push_back ({ meter, inputSignal });
    for (auto* meter : out.getMeters())
        list.push_back ({ meter, outputSignal });
    return list;
}

void TarvokRenderStats::addInput (const juce::AudioBuffer<float>& block)
{
    input.count (block);
    meters.write (inputSignal, block, block.getNumSamples());
}

void TarvokRenderStats::addOutput (const juce::AudioBuffer<float>& block)
{
    output.count (block);
    meters.write (outputSignal, block, block.getNumSamples());
    meters.advance (block.getNumSamples());
}

void TarvokRenderStats::addLevels (float inputLevel, float outputLevel, int numSamples)
{
    inputLight.update (inputLevel, position, numSamples);
    outputLight.update (outputLevel, position, numSamples);
    position += numSamples;
}

void TarvokRenderStats::finish()
{
    meters.finish();
}

juce::int64 TarvokRenderStats::countBeyondFullScale (const juce::AudioBuffer<float>& block, int numSamples)
{
    juce::int64 count = 0;
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        for (int index = 0; index < numSamples; ++index)
            count += isBeyondFullScale (block.getSample (channel, index)) ? 1 : 0;
    return count;
}

std::optional<double> TarvokRenderStats::getRmsChangeDecibels() const
{
    if (input.rms() <= 0.0 || output.rms() <= 0.0)
        return std::nullopt;

    return 20.0 * std::log10 (output.rms() / input.rms());
}

std::optional<double> TarvokRenderStats::getLoudnessGain() const
{
    const auto in = getInputLoudness().integratedLufs, out = getOutputLoudness().integratedLufs;
    if (! std::isfinite (in) || ! std::isfinite (out))
        return std::nullopt;

    return out - in;
}

TarvokRenderStats::Signal::Signal (int channels, double sampleRate, const Measures& measures)
    : numChannels (channels),
      loudness (measures.loudness ? std::make_unique<TarvokLoudnessMeter> (numChannels, sampleRate) : nullptr),
      envelope (measures.envelope ? std::make_unique<TarvokLevelEnvelope> (numChannels, sampleRate) : nullptr)
{
}

std::vector<TarvokChunkMeter*> TarvokRenderStats::Signal::getMeters() const
{
    std::vector<TarvokChunkMeter*> list;
    if (loudness != nullptr)
        list = loudness->getParts();
    if (envelope != nullptr)
        list.push_back (envelope.get());
    return list;
}

void TarvokRenderStats::Signal::count (const juce::AudioBuffer<float>& block)
{
    // Peak, energy and samples beyond full scale in one pass.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = block.getReadPointer (channel);
        for (int index = 0; index < block.getNumSamples(); ++index)
        {
            const auto magnitude = std::abs (samples[index]);
            peak = juce::jmax (peak, magnitude);
            sumOfSquares += (double) samples[index] * samples[index];
            beyondFullScale += isBeyondFullScale (magnitude) ? 1 : 0;
        }
    }

    numValues += (juce::int64) numChannels * block.getNumSamples();
}

double TarvokRenderStats::Signal::rms() const
{
    return numValues > 0 ? std::sqrt (sumOfSquares / (double) numValues) : 0.0;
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
    if (clipping && ! lit)
        litRanges.push_back ({ blockStart, blockStart });
    if (clipping)
        litRanges.back().second = blockStart + numSamples;
    lit = clipping;
}
