#pragma once

#include "TarvokChunkConsumer.h"

/** The cheap figures of a signal, in one pass over its samples: peak, energy and the
    samples beyond full scale, over all channels. */
class TarvokSignalCounter : public TarvokChunkConsumer
{
public:
    explicit TarvokSignalCounter (int numChannels);

    void add (const juce::AudioBuffer<float>& block, int numFrames) override;

    float getPeak() const noexcept                        { return peak; }
    double getRms() const;
    /** Samples an integer file stores as full scale. */
    juce::int64 getSamplesBeyondFullScale() const noexcept { return beyondFullScale; }

    static bool isBeyondFullScale (float sample) noexcept { return std::abs (sample) > 1.0f; }

private:
    const int numChannels;
    float peak = 0.0f;
    double sumOfSquares = 0.0;
    juce::int64 numValues = 0, beyondFullScale = 0;
};
