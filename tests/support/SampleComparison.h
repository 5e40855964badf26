#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Samples that differ between two buffers; every sample of the larger shape when the shapes differ. */
inline int countDifferingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return std::max (a.getNumSamples(), b.getNumSamples()) * std::max (a.getNumChannels(), b.getNumChannels());

    auto count = 0;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            count += a.getSample (channel, i) != b.getSample (channel, i) ? 1 : 0;

    return count;
}
