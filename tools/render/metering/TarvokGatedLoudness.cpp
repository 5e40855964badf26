/*
 * Feeds a signal to libebur128 and reads momentary and short-term loudness at fixed frame counts,
 * keeping the largest of each. add() cuts blocks at the reading points, and addFrames()
 * interleaves each piece for the library. Integrated loudness and range are worked out only when
 * asked for, from all frames added so far.
 */
#include "TarvokGatedLoudness.h"

TarvokGatedLoudness::TarvokGatedLoudness (int channels, double sampleRate)
    : numChannels (channels),
      framesPerReading (juce::jmax (1, juce::roundToInt (sampleRate * readingIntervalSeconds))),
      state (channels, sampleRate, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_M | EBUR128_MODE_S)
{
    interleaved.reserve ((size_t) (framesPerReading * numChannels));
}

void TarvokGatedLoudness::add (const juce::AudioBuffer<float>& block, int numFrames)
{
    for (int start = 0; start < numFrames;)
    {
        // At 48 kHz a reading is due every 4800 frames. After nine blocks of 512, 4608 are in, so
        // the tenth is split into 192 frames, a reading, and 320 more.
        const auto count = juce::jmin (numFrames - start, framesPerReading - framesSinceReading);
        addFrames (block, start, count);
        start += count;
        framesSinceReading += count;

        if (framesSinceReading == framesPerReading)
        {
            readMomentaryAndShortTerm();
            framesSinceReading = 0;
        }
    }
}

void TarvokGatedLoudness::addFrames (const juce::AudioBuffer<float>& block, int start, int numFrames)
{
    // A piece never exceeds framesPerReading, so the constructor's reserve suffices and nothing is
    // allocated here.
    interleaved.resize ((size_t) (numFrames * numChannels));
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = block.getReadPointer (channel, start);
        for (int frame = 0; frame < numFrames; ++frame)
            interleaved[(size_t) (frame * numChannels + channel)] = samples[frame];
    }

    ebur128_add_frames_float (state.get(), interleaved.data(), (size_t) numFrames);
}

void TarvokGatedLoudness::readMomentaryAndShortTerm()
{
    // If a call sets no value, -inf leaves the maximum as it was.
    double momentary = -HUGE_VAL, shortTerm = -HUGE_VAL;
    ebur128_loudness_momentary (state.get(), &momentary);
    ebur128_loudness_shortterm (state.get(), &shortTerm);
    maxMomentary = juce::jmax (maxMomentary, momentary);
    maxShortTerm = juce::jmax (maxShortTerm, shortTerm);
}

double TarvokGatedLoudness::integratedLufs() const
{
    double integrated = -HUGE_VAL;
    ebur128_loudness_global (state.get(), &integrated);
    return integrated;
}

double TarvokGatedLoudness::loudnessRangeLu() const
{
    // No range without gated short-term blocks: none rather than the library's 0.
    double range = 0.0;
    return ebur128_loudness_range (state.get(), &range) == EBUR128_SUCCESS && std::isfinite (integratedLufs()) ? range : -HUGE_VAL;
}
