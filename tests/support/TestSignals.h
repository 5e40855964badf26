#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>

/** Deterministic test signals and the reference oversampling path the clip stage must match. */
namespace TestSignals
{
inline std::vector<float> sine (int numSamples, float amplitude, double frequency, double sampleRate)
{
    std::vector<float> samples ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        samples[(size_t) i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
    return samples;
}

inline std::vector<float> noise (int numSamples, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) numSamples);
    for (auto& s : samples)
        s = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return samples;
}

inline std::vector<float> constant (int numSamples, float value)
{
    return std::vector<float> ((size_t) numSamples, value);
}

inline float peak (const std::vector<float>& samples)
{
    float result = 0.0f;
    for (auto s : samples)
        result = std::max (result, std::abs (s));
    return result;
}

/** The clip stage's filters on their own: one 2x half-band polyphase IIR oversampler, and an
    optional clamp applied in the oversampled domain and after down-sampling. */
class ReferenceOversampler
{
public:
    explicit ReferenceOversampler (int maxBlock)
    {
        oversampler.initProcessing ((size_t) maxBlock);
    }

    /** Runs one channel in place, block by block; clampLevel <= 0 clamps nothing. */
    void process (std::vector<float>& samples, int blockSize, float clampLevel = 0.0f)
    {
        for (size_t start = 0; start < samples.size(); start += (size_t) blockSize)
        {
            const auto n = std::min ((size_t) blockSize, samples.size() - start);
            float* channels[] = { samples.data() + start };
            juce::dsp::AudioBlock<float> block (channels, 1, n);
            auto up = oversampler.processSamplesUp (block).getSingleChannelBlock (0);
            if (clampLevel > 0.0f)
                juce::FloatVectorOperations::clip (up.getChannelPointer (0), up.getChannelPointer (0), -clampLevel, clampLevel, (int) up.getNumSamples());
            oversampler.processSamplesDown (block);
            if (clampLevel > 0.0f)
                juce::FloatVectorOperations::clip (channels[0], channels[0], -clampLevel, clampLevel, (int) n);
        }
    }

private:
    juce::dsp::Oversampling<float> oversampler { 2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false };
};
}
