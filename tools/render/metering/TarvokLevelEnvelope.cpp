/*
 * Sums the squares of all channels frame by frame and stores a mean for each full slice, from
 * which rmsDecibels() averages a span of time. The pending sum carries over from block to block.
 * Frames at the end that do not fill a slice count towards the length but not towards a level.
 */
#include "TarvokLevelEnvelope.h"

TarvokLevelEnvelope::TarvokLevelEnvelope (int channels, double rate)
    : numChannels (channels), sampleRate (rate), framesPerSlice (juce::jmax (1, juce::roundToInt (rate * sliceSeconds)))
{
}

void TarvokLevelEnvelope::add (const juce::AudioBuffer<float>& block, int numFramesToAdd)
{
    const auto* const* channels = block.getArrayOfReadPointers();
    for (int frame = 0; frame < numFramesToAdd; ++frame)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            pendingSum += (double) channels[channel][frame] * channels[channel][frame];

        if (++pendingFrames == framesPerSlice)
        {
            sliceMeanSquares.push_back (pendingSum / (framesPerSlice * numChannels));
            pendingSum = 0.0;
            pendingFrames = 0;
        }
    }

    numFrames += numFramesToAdd;
}

double TarvokLevelEnvelope::rmsDecibels (double startSeconds, double endSeconds) const
{
    const auto first = (size_t) juce::jmax (0.0, std::floor (startSeconds / sliceSeconds));
    // From 0.024 to 0.051 s this takes slices 2 to 5; an empty span still takes one.
    const auto last = juce::jmax (first + 1, (size_t) std::ceil (endSeconds / sliceSeconds));

    auto sum = 0.0;
    size_t count = 0;
    for (auto slice = first; slice < last && slice < sliceMeanSquares.size(); ++slice, ++count)
        sum += sliceMeanSquares[slice];

    return count > 0 && sum > 0.0 ? 10.0 * std::log10 (sum / (double) count) : -HUGE_VAL;
}
