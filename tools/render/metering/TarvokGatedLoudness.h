#pragma once

#include "TarvokChunkConsumer.h"
#include "TarvokEbur128State.h"

/**
    Integrated loudness, loudness range and the largest momentary and short-term
    loudness of a signal as BS.1770 and R 128 define them, measured by libebur128.
    Momentary and short-term loudness are read every 100 ms of audio, as the standard's
    meters do, whatever the size of the blocks fed in; so the maxima do not depend on
    the render's block size.
*/
class TarvokGatedLoudness : public TarvokChunkConsumer
{
public:
    TarvokGatedLoudness (int numChannels, double sampleRate);

    void add (const juce::AudioBuffer<float>& block, int numFrames) override;

    // -inf where the standard has no value: silence, or a signal too short to gate.
    double integratedLufs() const;
    double loudnessRangeLu() const;
    double maxMomentaryLufs() const noexcept  { return maxMomentary; }
    double maxShortTermLufs() const noexcept  { return maxShortTerm; }

    static constexpr double readingIntervalSeconds = 0.1;

private:
    void addFrames (const juce::AudioBuffer<float>& block, int start, int numFrames);
    void readMomentaryAndShortTerm();

    const int numChannels;
    const int framesPerReading;
    TarvokEbur128State state;
    std::vector<float> interleaved;
    int framesSinceReading = 0;
    double maxMomentary = -HUGE_VAL, maxShortTerm = -HUGE_VAL;
};
