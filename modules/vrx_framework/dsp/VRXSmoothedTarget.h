#pragma once

namespace juce
{
/**
    A linear SmoothedValue whose target may be written from any thread.

    setTarget() only stores into an atomic; the audio thread hands the newest target
    to the smoother with startBlock() at the start of each block, so the smoother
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

    float getNextValue() noexcept           { return smoothed.getNextValue(); }
    float getCurrentValue() const noexcept  { return smoothed.getCurrentValue(); }
    float getTargetValue() const noexcept   { return smoothed.getTargetValue(); }
    bool isSmoothing() const noexcept       { return smoothed.isSmoothing(); }

    /** Audio thread, at the start of a block: takes the newest target and, when there are
        no channels to apply it to, still advances the ramp so that it keeps its timing.
        Returns whether the block has samples and channels to work on. */
    bool startBlock (int numSamples, int numChannels) noexcept;

    /** Audio thread: takes the next numSamples values in consecutive runs, calling
        steady (start, count, value) for a run where the value holds still and
        ramp (start, count, values) with one value per sample where it moves. */
    template <typename Steady, typename Ramp>
    void forNextValues (int numSamples, Steady&& steady, Ramp&& ramp) noexcept
    {
        constexpr int maxRun = 64;

        for (int start = 0; start < numSamples;)
        {
            if (! smoothed.isSmoothing())
            {
                steady (start, numSamples - start, smoothed.getTargetValue());
                return;
            }

            float values[maxRun];
            const auto count = jmin (maxRun, numSamples - start);
            writeNextValues (values, count);
            ramp (start, count, values);
            start += count;
        }
    }

    /** Audio thread: the next numSamples values, one per sample, into values. */
    void writeNextValues (float* values, int numSamples) noexcept
    {
        auto local = smoothed; // a copy the compiler can keep in registers
        for (int i = 0; i < numSamples; ++i)
            values[i] = local.getNextValue();
        smoothed = local;
    }

    /** Audio thread: multiplies sample i of every channel by the next value, once per i. */
    void applyAsGain (float* const* channels, int numSamples, int numChannels) noexcept;

private:
    /** Starts a ramp towards the newest target if it changed. */
    void pullTarget() noexcept;

    std::atomic<float> pendingTarget;
    SmoothedValue<float, ValueSmoothingTypes::Linear> smoothed;
};
} // namespace juce
