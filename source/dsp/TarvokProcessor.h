#pragma once

#include "TarvokClipProcessor.h"
#include "TarvokPunchProcessor.h"

/**
    The effect chain: input gain, punch, clip, dry/wet mix against a dry copy taken
    before the input gain, output gain; with peak levels before and after.
    process() works in place (inputs == outputs) and takes at most the block size it was
    prepared with.
*/
class TarvokProcessor : public juce::VRXProcessorBase
{
public:
    using juce::VRXProcessorBase::prepare;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;
    /** Real-time safe, once prepared: clears the envelopes, the filters and the levels and
        ends every ramp at its target, as a first preparation leaves the chain. */
    void startAfresh() noexcept;

    float inputLevel = 0.0f;
    float outputLevel = 0.0f;
    juce::VRXGainProcessor inputGain;
    juce::VRXGainProcessor outputGain;
    juce::VRXMixProcessor mixer;
    TarvokPunchProcessor punch;
    TarvokClipProcessor clip;

private:
    /** Prepares every stage; reserves nothing. */
    void prepareStages (const juce::dsp::ProcessSpec& spec);
    /** Applies a gain stage if it is enabled; returns the peak of channel 0 afterwards.
        Given copiesBeforeGain, copies the samples there as they were before the gain. */
    static float measuredGain (juce::VRXGainProcessor& gain, float* const* outputs, int numSamples,
                               int numChannels, float* const* copiesBeforeGain);

    juce::AudioBuffer<float> dry;
};
