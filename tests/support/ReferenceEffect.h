#pragma once

#include "processor/QuelmoraTarvokVeskAudioProcessor.h"
#include "ReferenceClipStage.h"

/**
    The whole effect computed the plain way, the oracle of the product's chain and the
    benchmark's "old path": a processor's parameter settings, but gains and mix ramped
    sample by sample with their own smoothers, the punch stage one channel at a time, the
    clip stage on two juce::dsp::Oversampling objects and the peaks from
    FloatVectorOperations. Blocks of up to two channels go through the same steps as the
    product's processBlock and chain.
*/
class ReferenceEffect
{
public:
    explicit ReferenceEffect (QuelmoraTarvokVeskAudioProcessor& processorWithSettings)
        : processor (processorWithSettings)
    {
    }

    /** Prepares the processor too. */
    void prepare (double sampleRate, int maxBlock)
    {
        processor.prepareToPlay (sampleRate, maxBlock);
        // Every ramp starts at its target, as the product's do.
        takeClipSettings();
        clip.prepare (sampleRate, maxBlock);
        inputGain.prepare (sampleRate, 0.01f, processor.chain.inputGain.gain.getPendingTarget());
        outputGain.prepare (sampleRate, 0.01f, processor.chain.outputGain.gain.getPendingTarget());
        mix.prepare (sampleRate, 0.05f, processor.chain.mixer.mix.getPendingTarget());
        work.setSize (2, maxBlock);
        dry.setSize (2, maxBlock);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::ScopedNoDenormals noDenormals;
        const auto numSamples = buffer.getNumSamples();
        const auto numChannels = juce::jmin (2, buffer.getNumChannels());

        for (int channel = 0; channel < numChannels; ++channel)
            work.copyFrom (channel, 0, buffer, channel, 0, numSamples);

        runChain (numSamples, numChannels);

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.copyFrom (channel, 0, work, channel, 0, numSamples);
    }

    float inputLevel = 0.0f, outputLevel = 0.0f;

private:
    void runChain (int numSamples, int numChannels)
    {
        auto& chain = processor.chain;
        auto* const* wet = work.getArrayOfWritePointers();
        auto* const* dryChannels = dry.getArrayOfWritePointers();

        for (int channel = 0; channel < numChannels; ++channel)
            dry.copyFrom (channel, 0, work, channel, 0, numSamples);

        inputGain.applyAsGain (chain.inputGain.gain.getPendingTarget(), wet, numSamples, numChannels);
        inputLevel = peakOf (wet[0], numSamples);

        if (chain.punch.isEnabled())
            for (int channel = 0; channel < numChannels; ++channel)
                chain.punch.shapers[(size_t) channel].process (wet + channel, wet + channel, numSamples, 1, 1);

        if (chain.clip.isEnabled())
        {
            takeClipSettings();
            clip.process (wet, numSamples, numChannels);
            clip.processDry (dryChannels, numSamples, numChannels);
        }

        mix.applyAsMix (chain.mixer.mix.getPendingTarget(), dry.getArrayOfReadPointers(), wet, numSamples, numChannels);
        outputGain.applyAsGain (chain.outputGain.gain.getPendingTarget(), wet, numSamples, numChannels);
        outputLevel = peakOf (wet[0], numSamples);
    }

    void takeClipSettings()
    {
        clip.setDrive (processor.chain.clip.classic.drive.getPendingTarget());
        clip.setMode (processor.chain.clip.classic.getMode());
    }

    static float peakOf (const float* channel, int numSamples)
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (channel, numSamples);
        return juce::jmax (-range.getStart(), range.getEnd());
    }

    /** A linear ramp that takes its target at the start of each block, applied sample by sample. */
    struct PlainRamp
    {
        void prepare (double sampleRate, float seconds, float target)
        {
            value.setCurrentAndTargetValue (target);
            value.reset (sampleRate, seconds);
        }

        void applyAsGain (float target, float* const* channels, int numSamples, int numChannels)
        {
            value.setTargetValue (target);
            for (int i = 0; i < numSamples; ++i)
            {
                const auto g = value.getNextValue();
                for (int channel = 0; channel < numChannels; ++channel)
                    channels[channel][i] *= g;
            }
        }

        void applyAsMix (float target, const float* const* dryChannels, float* const* wet, int numSamples, int numChannels)
        {
            value.setTargetValue (target);
            if (! value.isSmoothing() && value.getTargetValue() == 1.0f)
                return; // the product skips a block that stays fully wet

            for (int i = 0; i < numSamples; ++i)
            {
                const auto m = value.getNextValue();
                for (int channel = 0; channel < numChannels; ++channel)
                    wet[channel][i] = wet[channel][i] * m + dryChannels[channel][i] * (1.0f - m);
            }
        }

        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> value;
    };

    QuelmoraTarvokVeskAudioProcessor& processor;
    PlainRamp inputGain, outputGain, mix;
    ReferenceClipStage clip;
    juce::AudioBuffer<float> work, dry;
};
