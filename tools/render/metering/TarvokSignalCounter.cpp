#include "TarvokSignalCounter.h"

// Keeps running totals that add() extends block by block, so blocks may differ in length. All
// channels share one sum.
TarvokSignalCounter::TarvokSignalCounter (int channels)
    : numChannels (channels)
{
}

void TarvokSignalCounter::add (const juce::AudioBuffer<float>& block, int numFrames)
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = block.getReadPointer (channel);
        for (int index = 0; index < numFrames; ++index)
        {
            peak = juce::jmax (peak, std::abs (samples[index]));
            // Squares in double, so that small samples still count in a large sum.
            sumOfSquares += (double) samples[index] * samples[index];
            beyondFullScale += isBeyondFullScale (samples[index]) ? 1 : 0;
        }
    }

    numValues += (juce::int64) numChannels * numFrames;
}

double TarvokSignalCounter::getRms() const
{
    // Without any samples the result is 0, not a division by zero.
    return numValues > 0 ? std::sqrt (sumOfSquares / (double) numValues) : 0.0;
}
