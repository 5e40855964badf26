#pragma once

namespace VRX
{
/**
    Drive into a soft (tanh) or hard curve at twice the sample rate, then a safety clip
    at the ceiling. processDry() runs the dry copy through an identical pair of
    oversampling filters so that a dry/wet mix stays sample-aligned.
*/
class ClassicClipProcessor : public juce::VRXProcessorBase
{
public:
    enum Mode { soft = 0, hard = 1 };
    using Curve = float (*) (float);
    static constexpr float driveRampSeconds = 0.05f;
    static constexpr float curveInputLimit = 1.0e5f;

    ClassicClipProcessor();

    using juce::VRXProcessorBase::prepare;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;
    void processDry (const float* const* inputs, float* const* outputs,
                     int numSamples, int numInputChannels, int numOutputChannels) override;

    /** Any thread: linear gain before the curve. */
    void setDrive (float linearGain) noexcept { drive.setTarget (linearGain); }
    /** Any thread: 0 soft, 1 hard; any other value applies no curve. Read once per block. */
    void setMode (int newMode) noexcept       { mode.store (newMode, std::memory_order_relaxed); }
    int getMode() const noexcept              { return mode.load (std::memory_order_relaxed); }

    std::atomic<int> mode { hard };
    const float ceiling = 0.99f;
    juce::VRXSmoothedTarget drive { 1.0f };
    juce::dsp::Oversampling<float> oversampler;
    juce::dsp::Oversampling<float> dryOversampler;
    Curve curve;

private:
    void applyDrive (float* const* outputs, int numSamples, int numChannels) noexcept;
    void applyCurve (juce::dsp::AudioBlock<float>& block, int curveMode) noexcept;
    void clipToCeiling (float* const* outputs, int numSamples, int numChannels) const noexcept;
};
} // namespace VRX
