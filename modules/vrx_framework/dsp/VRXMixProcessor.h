#pragma once

namespace juce
{
/**
    A dry/wet crossfade with a 50 ms linear ramp. The outputs hold the wet signal,
    the inputs the dry copy: output = wet * mix + dry * (1 - mix).
*/
class VRXMixProcessor : public VRXProcessorBase
{
public:
    static constexpr float rampSeconds = 0.05f;

    void prepare (double newSampleRate, int newBlockSize) override;
    void prepare (const dsp::ProcessSpec& spec) override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;

    /** Any thread: the wet fraction, 0 to 1. */
    void setMix (float wetFraction) noexcept { mix.setTarget (wetFraction); }

    VRXSmoothedTarget mix { 1.0f };
};
} // namespace juce
