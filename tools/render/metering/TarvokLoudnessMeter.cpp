#include "TarvokLoudnessMeter.h"
#include "TarvokRenderFailure.h"

namespace
{
    constexpr int allMeasures = EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK;
}

TarvokLoudnessMeter::TarvokLoudnessMeter (int channels, double sampleRate)
    : numChannels (channels),
      framesPerReading (juce::jmax (1, juce::roundToInt (sampleRate * readingIntervalSeconds))),
      state (ebur128_init ((unsigned int) channels, (unsigned long) juce::roundToInt (sampleRate), allMeasures))
{
    if (state == nullptr)
        throw TarvokRenderFailure::file ("loudness cannot be measured at " + juce::String (sampleRate) + " Hz");
}

TarvokLoudnessMeter::~TarvokLoudnessMeter()
{
    ebur128_destroy (&state);
}

void TarvokLoudnessMeter::add (const juce::AudioBuffer<float>& block, int numSamples)
{
    for (int start = 0; start < numSamples;)
    {
        const auto numFrames = juce::jmin (numSamples - start, framesPerReading - framesSinceReading);
        addFrames (block, start, numFrames);
        start += numFrames;
        framesSinceReading += numFrames;

        if (framesSinceReading == framesPerReading)
        {
            readMomentaryAndShortTerm();
            framesSinceReading = 0;
        }
    }
}

void TarvokLoudnessMeter::addFrames (const juce::AudioBuffer<float>& block, int start, int numFrames)
{
    interleaved.resize ((size_t) (numFrames * numChannels));
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = block.getReadPointer (channel, start);
        for (int frame = 0; frame < numFrames; ++frame)
            interleaved[(size_t) (frame * numChannels + channel)] = samples[frame];
    }

    ebur128_add_frames_float (state, interleaved.data(), (size_t) numFrames);
}

void TarvokLoudnessMeter::readMomentaryAndShortTerm()
{
    double momentary = -HUGE_VAL, shortTerm = -HUGE_VAL;
    ebur128_loudness_momentary (state, &momentary);
    ebur128_loudness_shortterm (state, &shortTerm);
    maxMomentary = juce::jmax (maxMomentary, momentary);
    maxShortTerm = juce::jmax (maxShortTerm, shortTerm);
}

TarvokLoudnessMeter::Reading TarvokLoudnessMeter::read() const
{
    Reading reading { -HUGE_VAL, -HUGE_VAL, maxMomentary, maxShortTerm, -HUGE_VAL };
    ebur128_loudness_global (state, &reading.integratedLufs);

    // No range without gated short-term blocks: report none rather than the library's 0.
    double range = 0.0;
    if (ebur128_loudness_range (state, &range) == EBUR128_SUCCESS && std::isfinite (reading.integratedLufs))
        reading.loudnessRangeLu = range;

    double peak = 0.0;
    for (int channel = 0; channel < numChannels; ++channel)
    {
        double channelPeak = 0.0;
        ebur128_true_peak (state, (unsigned int) channel, &channelPeak);
        peak = juce::jmax (peak, channelPeak);
    }
    reading.truePeakDbtp = peak > 0.0 ? 20.0 * std::log10 (peak) : -HUGE_VAL;
    return reading;
}
