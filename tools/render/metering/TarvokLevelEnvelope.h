#pragma once

#include "TarvokChunkConsumer.h"
#include <vector>

/**
    The level of a signal over time, for the picture of a render: the mean square of all
    channels in consecutive slices of sliceSeconds, counted from the start of the signal
    whatever the blocks it arrives in.
*/
class TarvokLevelEnvelope : public TarvokChunkConsumer
{
public:
    TarvokLevelEnvelope (int numChannels, double sampleRate);

    void add (const juce::AudioBuffer<float>& block, int numFrames) override;

    /** RMS in dBFS of the slices from `startSeconds` up to `endSeconds` (at least one slice);
        -inf for silence or beyond the end. */
    double rmsDecibels (double startSeconds, double endSeconds) const;

    double getLengthSeconds() const noexcept { return (double) numFrames / sampleRate; }

    static constexpr double sliceSeconds = 0.01;

private:
    const int numChannels;
    const double sampleRate;
    const int framesPerSlice;
    std::vector<double> sliceMeanSquares; // the last one may be still filling
    double pendingSum = 0.0;
    int pendingFrames = 0;
    juce::int64 numFrames = 0;
};
