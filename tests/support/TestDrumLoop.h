#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/**
    One bar of drums at 120 BPM, 48 kHz, stereo, made the same way on every run: a kick on
    beats one and three (a falling sine), a snare on two and four (a tone under a noise
    burst), closed hi-hats on every eighth, the hi-hat and snare a little off centre. It
    peaks near -2 dBFS, as a mixed drum track does, so the presets meet it at a real level.
*/
namespace TestDrumLoop
{
constexpr double sampleRate = 48000.0;
constexpr int numSamples = 96000;
constexpr int samplesPerBeat = 24000;

inline float kick (int sinceHit)
{
    const auto t = (float) sinceHit / (float) sampleRate;
    const auto phase = juce::MathConstants<float>::twoPi * (45.0f * t + 1.8f * (1.0f - std::exp (-t / 0.02f)));
    return 0.75f * std::exp (-t / 0.12f) * std::sin (phase);
}

inline float snare (int sinceHit, float noiseValue)
{
    const auto t = (float) sinceHit / (float) sampleRate;
    return 0.3f * std::exp (-t / 0.06f) * std::sin (juce::MathConstants<float>::twoPi * 190.0f * t)
         + 0.35f * std::exp (-t / 0.09f) * noiseValue;
}

inline float hat (int sinceHit, float noiseValue)
{
    const auto t = (float) sinceHit / (float) sampleRate;
    return 0.12f * std::exp (-t / 0.015f) * noiseValue;
}

inline juce::AudioBuffer<float> make (int numChannels = 2)
{
    juce::AudioBuffer<float> loop (numChannels, numSamples);
    juce::Random random (2323);
    float previousNoise = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto beat = i / samplesPerBeat;
        const auto sinceBeat = i % samplesPerBeat;
        const auto sinceEighth = i % (samplesPerBeat / 2);
        const auto noiseValue = 2.0f * random.nextFloat() - 1.0f;
        const auto brightNoise = noiseValue - previousNoise; // a first difference tilts it towards the top
        previousNoise = noiseValue;

        const auto centre = kick ((beat % 2 == 0) ? sinceBeat : sinceBeat + samplesPerBeat);
        const auto snareHit = beat % 2 == 1 ? snare (sinceBeat, noiseValue) : 0.0f;
        const auto hatHit = hat (sinceEighth, 0.5f * brightNoise);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto side = numChannels == 1 ? 1.0f : (channel == 0 ? 1.1f : 0.9f);
            loop.setSample (channel, i, centre + side * snareHit + (2.0f - side) * hatHit);
        }
    }

    return loop;
}
}
