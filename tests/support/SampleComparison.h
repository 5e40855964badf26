#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstring>

/** Samples whose bit patterns differ between two buffers; every sample of the larger shape when
    the shapes differ. `first`, when given, describes the first difference. */
inline int countDifferingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                                  juce::String* first = nullptr)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
    {
        if (first != nullptr)
            *first = "the shapes differ";
        return std::max (a.getNumSamples(), b.getNumSamples()) * std::max (a.getNumChannels(), b.getNumChannels());
    }

    auto count = 0;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const auto x = a.getSample (channel, i), y = b.getSample (channel, i);
            if (std::memcmp (&x, &y, sizeof (float)) != 0 && count++ == 0 && first != nullptr)
                *first = "channel " + juce::String (channel) + " sample " + juce::String (i) + ": "
                       + juce::String (x, 9) + " instead of " + juce::String (y, 9);
        }
    }

    return count;
}
