/*
 * Passes a target value from any thread to a linear ramp owned by the audio thread. The atomic is
 * the only shared state; startBlock moves its value into the smoother, after which applyAsGain or
 * the header's getters consume the ramp. prepare must set the ramp length first.
 */
namespace juce
{
VRXSmoothedTarget::VRXSmoothedTarget (float initialValue)
    : pendingTarget (initialValue), smoothed (initialValue)
{
}

void VRXSmoothedTarget::setTarget (float newTarget) noexcept
{
    pendingTarget.store (newTarget, std::memory_order_relaxed);
}

float VRXSmoothedTarget::getPendingTarget() const noexcept
{
    return pendingTarget.load (std::memory_order_relaxed);
}

void VRXSmoothedTarget::prepare (double sampleRate, float rampSeconds) noexcept
{
    // Goes before reset, which also jumps to the smoother's target, so playback starts at the
    // newest value without a ramp.
    smoothed.setCurrentAndTargetValue (getPendingTarget());
    // The ramp length is given in single precision, so 10 ms at 44.1 kHz is 440 samples.
    smoothed.reset (sampleRate, rampSeconds);
}

void VRXSmoothedTarget::pullTarget() noexcept
{
    // An equal target is ignored by the smoother, so pulling it every block does not restart a
    // running ramp.
    smoothed.setTargetValue (getPendingTarget());
}

bool VRXSmoothedTarget::startBlock (int numSamples, int numChannels) noexcept
{
    pullTarget();

    if (numSamples <= 0)
        return false;

    if (numChannels <= 0)
    {
        for (int i = 0; i < numSamples; ++i)
            smoothed.getNextValue();
        return false;
    }

    return true;
}

void VRXSmoothedTarget::applyAsGain (float* const* channels, int numSamples, int numChannels) noexcept
{
    // With 80 ramp steps left, 200 samples split into ramp runs of 64 and 64 (the last 48 values
    // already at the target) and a steady run of 72. All channels share each run's gains, so they
    // stay in step.
    forNextValues (numSamples,
                   [&] (int start, int count, float gain)
                   {
                       for (int channel = 0; channel < numChannels; ++channel)
                           FloatVectorOperations::multiply (channels[channel] + start, gain, count);
                   },
                   [&] (int start, int count, const float* gains)
                   {
                       for (int channel = 0; channel < numChannels; ++channel)
                           FloatVectorOperations::multiply (channels[channel] + start, gains, count);
                   });
}
} // namespace juce
