#pragma once

namespace juce
{
/**
    A linear SmoothedValue whose target may be written from any thread.

    setTarget() only stores into an atomic; the audio thread hands the newest target
    to the smoother with pullTarget() at the start of each block, so the smoother
    itself is touched by one thread only.
*/
class VRXSmoothedTarget
{
public:
    explicit VRXSmoothedTarget (float initialValue);

    /** Any thread: the value the smoother should move to. */
    void setTarget (float newTarget) noexcept;
    float getPendingTarget() const noexcept;

    /** Sets the ramp length and ends any running ramp at the newest target. */
    void prepare (double sampleRate, float rampSeconds) noexcept;

    /** Audio thread: starts a ramp towards the newest target if it changed. */
    void pullTarget() noexcept;

    float getNextValue() noexcept           { return smoothed.getNextValue(); }
    float getCurrentValue() const noexcept  { return smoothed.getCurrentValue(); }
    float getTargetValue() const noexcept   { return smoothed.getTargetValue(); }
    bool isSmoothing() const noexcept       { return smoothed.isSmoothing(); }

    /** Advances the smoother as if numSamples values had been taken one by one. */
    void advance (int numSamples) noexcept;

private:
    std::atomic<float> pendingTarget;
    SmoothedValue<float, ValueSmoothingTypes::Linear> smoothed;
};
} // namespace juce
