/*
 * Gathers running totals block by block, so the figures for a whole render need none of its audio
 * kept. Peaks, sums of squares and value counts build up separately for input and output, and the
 * ratios are worked out only when asked for.
 */
#include "TarvokRenderStats.h"

void TarvokRenderStats::addInput (const juce::AudioBuffer<float>& block, int numChannels)
{
    input.add (block, numChannels);
}

void TarvokRenderStats::addOutput (const juce::AudioBuffer<float>& block, int numChannels)
{
    output.add (block, numChannels);
}

void TarvokRenderStats::addLevels (float inputLevel, float outputLevel)
{
    inputLight.update (inputLevel);
    outputLight.update (outputLevel);
}

std::optional<double> TarvokRenderStats::getRmsChangeDecibels() const
{
    // Silence would mean dividing by zero or taking the logarithm of zero. Otherwise 0.25 in and
    // 0.5 out give +6.0 dB.
    if (input.rms() <= 0.0 || output.rms() <= 0.0)
        return std::nullopt;

    return 20.0 * std::log10 (output.rms() / input.rms());
}

void TarvokRenderStats::Signal::add (const juce::AudioBuffer<float>& block, int numChannels)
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

    // Counted over the channels together: a stereo block of 512 samples adds 1024 values.
    numValues += (juce::int64) numChannels * block.getNumSamples();
}

double TarvokRenderStats::Signal::rms() const
{
    return numValues > 0 ? std::sqrt (sumOfSquares / (double) numValues) : 0.0;
}

void TarvokRenderStats::ClipLight::update (float level)
{
    // The editor's lights react to a block that reaches full scale.
    const auto clipping = level >= 1.0f;
    // Only the step from unlit to lit counts: levels 1.0, 1.2, 0.5, 1.0 make two.
    if (clipping && ! lit)
        ++count;
    lit = clipping;
}
