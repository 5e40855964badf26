#include "TarvokRenderStats.h"

TarvokRenderStats::TarvokRenderStats (int numInputChannels, int numOutputChannels, double sampleRate)
    : input (numInputChannels, sampleRate), output (numOutputChannels, sampleRate)
{
}

void TarvokRenderStats::addInput (const juce::AudioBuffer<float>& block)
{
    input.add (block);
}

void TarvokRenderStats::addOutput (const juce::AudioBuffer<float>& block)
{
    output.add (block);
}

void TarvokRenderStats::addLevels (float inputLevel, float outputLevel, int numSamples)
{
    inputLight.update (inputLevel, position, numSamples);
    outputLight.update (outputLevel, position, numSamples);
    position += numSamples;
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

TarvokRenderStats::Signal::Signal (int channels, double sampleRate)
    : numChannels (channels),
      loudness (std::make_unique<TarvokLoudnessMeter> (numChannels, sampleRate)),
      envelope (std::make_unique<TarvokLevelEnvelope> (numChannels, sampleRate))
{
}

void TarvokRenderStats::Signal::add (const juce::AudioBuffer<float>& block)
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = block.getReadPointer (channel);
        for (int index = 0; index < block.getNumSamples(); ++index)
        {
            peak = juce::jmax (peak, std::abs (samples[index]));
            sumOfSquares += (double) samples[index] * samples[index];
        }
    }

    numValues += (juce::int64) numChannels * block.getNumSamples();
    loudness->add (block, block.getNumSamples());
    envelope->add (block);
}

double TarvokRenderStats::Signal::rms() const
{
    return numValues > 0 ? std::sqrt (sumOfSquares / (double) numValues) : 0.0;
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
