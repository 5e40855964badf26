#pragma once

namespace juce
{
/** A gain with a 10 ms linear ramp towards each new target. */
class VRXGainProcessor : public VRXProcessorBase
{
public:
    static constexpr float rampSeconds = 0.01f;

    void prepare (double newSampleRate, int newBlockSize) override;
    void prepare (const dsp::ProcessSpec& spec) override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;

    /** process() on the outputs, returning the peak magnitude of channel 0 afterwards
        (0 for no samples or channels), measured in the same pass where the gain holds still.
        Given copiesBeforeGain (one per channel), the samples are copied there as they were
        before the gain, in that pass too. */
    float processMeasuringPeak (float* const* outputs, int numSamples, int numChannels,
                                float* const* copiesBeforeGain = nullptr);

    /** Any thread: a linear gain factor, never decibels. */
    void setGain (float linearGain) noexcept { gain.setTarget (linearGain); }

    VRXSmoothedTarget gain { 1.0f };
};
} // namespace juce
