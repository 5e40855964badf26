#pragma once

#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

/** Helpers for driving the processor the way a host does. */
namespace ProcessorHarness
{
inline juce::AudioProcessor::BusesLayout layout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout result;
    result.inputBuses.add (in);
    result.outputBuses.add (out);
    return result;
}

inline juce::AudioProcessor::BusesLayout stereo() { return layout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()); }
inline juce::AudioProcessor::BusesLayout mono()   { return layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()); }
inline juce::AudioProcessor::BusesLayout monoToStereo() { return layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo()); }

/** Applies a layout and prepares, as a host does before playback. */
inline void prepare (juce::AudioProcessor& processor, const juce::AudioProcessor::BusesLayout& busesLayout,
                     double sampleRate, int maxBlock)
{
    const auto applied = processor.setBusesLayout (busesLayout);
    jassertquiet (applied);
    processor.setRateAndBufferSizeDetails (sampleRate, maxBlock);
    processor.prepareToPlay (sampleRate, maxBlock);
}

/** Sets a parameter by its plain value through its normalised value, as a host does. */
inline void setPlain (QuelmoraTarvokVeskAudioProcessor& processor, const char* id, float plain)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

/** Processes a buffer in blocks of blockSize (the last may be shorter). */
inline void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto n = std::min (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processor.processBlock (view, midi);
    }
}

/** A buffer of numChannels channels of seeded noise. */
inline juce::AudioBuffer<float> noiseBuffer (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

inline bool channelsEqual (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
{
    return a.getNumSamples() == b.getNumSamples()
        && std::equal (a.getReadPointer (channelA), a.getReadPointer (channelA) + a.getNumSamples(), b.getReadPointer (channelB));
}
}
