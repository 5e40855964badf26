#pragma once

#include <vrx_framework/vrx_framework.h>

/** The "Punch" stage: one transient shaper per channel. */
class TarvokPunchProcessor : public juce::VRXProcessorBase
{
public:
    using juce::VRXProcessorBase::prepare;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;

    /** Audio thread: both shapers as if they had never heard a signal. */
    void clearEnvelopes() noexcept;

    /** Any thread: the same amount for both channels. */
    void setAttackAmount (float amount) noexcept;

    std::array<VRX::TransientShaperModelAProcessor, 2> shapers;
};
