#pragma once

#include <vrx_framework/vrx_framework.h>

#include <optional>

/** The "Punch" stage: one transient shaper per channel. */
class TarvokPunchProcessor : public juce::VRXProcessorBase
{
public:
    using juce::VRXProcessorBase::prepare;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;

    using Pair = VRX::TransientShaperModelAProcessor::Pair;

    /** For a stereo block with both shapers on: the pair that shapes it, or only follows it
        where that leaves it unchanged, to be run inside the next stage's pass and handed back
        with finishPair(). Nothing for any other block, which process() shapes on its own. */
    std::optional<Pair> pairFor (const float* const* channels, int numSamples, int numChannels) const noexcept;
    void finishPair (const Pair& pair) noexcept;

    /** Audio thread: both shapers as if they had never heard a signal. */
    void clearEnvelopes() noexcept;

    /** Any thread: the same amount for both channels. */
    void setAttackAmount (float amount) noexcept;

    std::array<VRX::TransientShaperModelAProcessor, 2> shapers;
};
