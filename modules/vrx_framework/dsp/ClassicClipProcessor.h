#pragma once

namespace VRX
{
/**
    Drive into a soft (tanh) or hard curve at twice the sample rate, then a safety clip
    at the ceiling. The dry copy runs through an identical pair of oversampling filters so
    that a dry/wet mix stays sample-aligned. Wet and dry share one four-lane filter bank;
    processWithDry() runs both in one pass, process() and processDry() each on their own.
*/
class ClassicClipProcessor : public juce::VRXProcessorBase
{
public:
    enum Mode { soft = 0, hard = 1 };
    using Curve = float (*) (float);
    static constexpr float driveRampSeconds = 0.05f;
    static constexpr float curveInputLimit = 1.0e5f;
    static constexpr int maxChannels = 2;

    ClassicClipProcessor();

    using juce::VRXProcessorBase::prepare;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;
    void processDry (const float* const* inputs, float* const* outputs,
                     int numSamples, int numInputChannels, int numOutputChannels) override;

    /** process() on the wet channels and processDry() on the dry ones, in one pass: drive,
        shaping at 2x and safety clip on the wet channels, while the dry ones (null when there
        is no dry copy to filter) only pass through the filters. A transient shaper pair given
        for two wet channels runs on them first, within the same pass. */
    void processWithDry (float* const* wet, float* const* dry, int numSamples, int numChannels,
                         TransientShaperModelAProcessor::Pair* shaperFirst = nullptr);

    /** Any thread: linear gain before the curve. */
    void setDrive (float linearGain) noexcept { drive.setTarget (linearGain); }
    /** Any thread: 0 soft, 1 hard; any other value applies no curve. Read once per block. */
    void setMode (int newMode) noexcept       { mode.store (newMode, std::memory_order_relaxed); }
    int getMode() const noexcept              { return mode.load (std::memory_order_relaxed); }

    std::atomic<int> mode { hard };
    const float ceiling = 0.99f;
    juce::VRXSmoothedTarget drive { 1.0f };
    /** Lanes 0 and 1 filter the wet channels, lanes 2 and 3 the dry copy. */
    juce::VRXOversamplingBank filters;
    Curve curve;

private:
    /** A ramping drive's gains for the block, one per sample. */
    std::vector<float> driveGains;

    template <typename Run>
    void withCurve (int curveMode, Run&& run) const;
};
} // namespace VRX
