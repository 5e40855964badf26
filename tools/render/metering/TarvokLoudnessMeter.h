#pragma once

#include "TarvokGatedLoudness.h"
#include "TarvokTruePeakMeter.h"

/**
    Loudness and true peak of one signal as BS.1770 and R 128 define them, measured by
    libebur128: the gated loudness of all channels and the true peak of each channel,
    which can be fed here or, as parts, on threads of their own.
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

    /** Feeds every part on this thread. */
    void add (const juce::AudioBuffer<float>& block, int numFrames);

    Reading read() const;

    /** The independent parts; each must be fed every block, in order. */
    std::vector<TarvokChunkConsumer*> getParts();

private:
    TarvokGatedLoudness loudness;
    std::vector<std::unique_ptr<TarvokTruePeakMeter>> truePeaks;

    JUCE_DECLARE_NON_COPYABLE (TarvokLoudnessMeter)
};
