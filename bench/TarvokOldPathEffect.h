#pragma once

#include "processor/QuelmoraTarvokVeskAudioProcessor.h"
#include "ReferenceClipStage.h"

/**
    The effect as it ran before the vector filter bank, kept only to be measured against:
    the product processor's parameters and units, but the punch stage one channel at a time
    and the clip stage computed with two juce::dsp::Oversampling objects. Blocks go through
    the same steps as the product's processBlock and chain.
*/
class TarvokOldPathEffect
{
public:
    explicit TarvokOldPathEffect (QuelmoraTarvokVeskAudioProcessor& processorWithSettings);

    /** Prepares the processor too. */
    void prepare (double sampleRate, int maxBlock);
    void process (juce::AudioBuffer<float>& buffer);

    float inputLevel = 0.0f, outputLevel = 0.0f;

private:
    void runChain (int numSamples, int numChannels);
    static float peakOf (const float* channel, int numSamples);

    QuelmoraTarvokVeskAudioProcessor& processor;
    ReferenceClipStage clip;
    juce::AudioBuffer<float> work, dry;
};
