#pragma once

#include "TarvokChunkConsumer.h"
#include "TarvokEbur128State.h"

/**
    The true peak of one channel, measured by libebur128 (oversampled as BS.1770 asks).
    The channels of a signal are measured apart so that they can run on threads of their
    own: the library treats every channel alone, so the figures are the same.
*/
class TarvokTruePeakMeter : public TarvokChunkConsumer
{
public:
    TarvokTruePeakMeter (int channel, double sampleRate);

    void add (const juce::AudioBuffer<float>& block, int numFrames) override;

    /** The largest magnitude between and on the samples, as a gain; 0 for silence. */
    double truePeak() const;

private:
    const int channel;
    TarvokEbur128State state;
};
