#pragma once

#include <ebur128.h>
#include <vrx_framework/vrx_framework.h>

/**
    Loudness and true peak of one signal as BS.1770 and R 128 define them, measured by
    libebur128. Momentary and short-term loudness are read every 100 ms of audio, as
    the standard's meters do, whatever the size of the blocks fed in; so the maxima
    do not depend on the render's block size.
*/
class TarvokLoudnessMeter
{
public:
    struct Reading
    {
        // -inf where the standard has no value: silence, or a signal too short to gate.
        double integratedLufs, loudnessRangeLu, maxMomentaryLufs, maxShortTermLufs, truePeakDbtp;
    };

    /** Throws a file failure if the library cannot measure at this rate and width. */
    TarvokLoudnessMeter (int numChannels, double sampleRate);
    ~TarvokLoudnessMeter();

    void add (const juce::AudioBuffer<float>& block, int numSamples);

    Reading read() const;

    static constexpr double readingIntervalSeconds = 0.1;

private:
    void addFrames (const juce::AudioBuffer<float>& block, int start, int numFrames);
    void readMomentaryAndShortTerm();

    const int numChannels;
    const int framesPerReading;
    ebur128_state* state = nullptr;
    std::vector<float> interleaved;
    int framesSinceReading = 0;
    double maxMomentary = -HUGE_VAL, maxShortTerm = -HUGE_VAL;

    JUCE_DECLARE_NON_COPYABLE (TarvokLoudnessMeter)
};
