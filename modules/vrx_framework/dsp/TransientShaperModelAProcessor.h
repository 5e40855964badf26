#pragma once

namespace VRX
{
/**
    One channel of transient emphasis: a fast and a slow envelope of |x|; while the fast
    one runs ahead (the start of a hit) the signal is multiplied by 1 + difference * attack.
    Steady material settles with the slow envelope on top and passes at unity.
*/
class TransientShaperModelAProcessor : public juce::VRXProcessorBase
{
public:
    static constexpr float fastWeight = 2.0f;
    static constexpr float slowWeight = 3.0f;

    using juce::VRXProcessorBase::prepare;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;

    /** Shapes two channels, each with its own shaper, in one pass: the four envelopes run
        side by side in one vector register and compute exactly what process() computes. */
    static void processPair (TransientShaperModelAProcessor& left, TransientShaperModelAProcessor& right,
                             float* leftSamples, float* rightSamples, int numSamples) noexcept;

    /** Any thread: 0 leaves the signal untouched; the product uses 0 to 4.5. */
    void setAttackAmount (float amount) noexcept { attackAmount.store (amount, std::memory_order_relaxed); }
    float getAttackAmount() const noexcept       { return attackAmount.load (std::memory_order_relaxed); }

    std::atomic<float> attackAmount { 0.0f };
    const float fastCoefficient = 0.8991f;
    float fastEnvelope = 0.0f;
    const float slowCoefficient = 0.9991f;
    float slowEnvelope = 0.0f;

private:
    void clearEnvelopesIfNotFinite() noexcept;
};
} // namespace VRX
