#include "TarvokTruePeakMeter.h"

// Feeds one channel of each block to a mono libebur128 state and reads back its peak.
TarvokTruePeakMeter::TarvokTruePeakMeter (int channelToMeasure, double sampleRate)
    : channel (channelToMeasure), state (1, sampleRate, EBUR128_MODE_TRUE_PEAK)
{
}

void TarvokTruePeakMeter::add (const juce::AudioBuffer<float>& block, int numFrames)
{
    // One channel is its own interleaved stream.
    ebur128_add_frames_float (state.get(), block.getReadPointer (channel), (size_t) numFrames);
}

double TarvokTruePeakMeter::truePeak() const
{
    double peak = 0.0;
    // Index 0 whichever channel is measured, because the state holds just one.
    ebur128_true_peak (state.get(), 0, &peak);
    return peak;
}
