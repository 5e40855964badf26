/*
 * Applies a smoothed gain in place to the output buffers; the input pointers are ignored.
 * VRXSmoothedTarget decides through startBlock whether a block needs work, then hands out the gain
 * values. The measuring variant walks the same values itself, so it can save the unscaled samples
 * and track channel 0's peak along the way.
 */
namespace juce
{
void VRXGainProcessor::prepare (double newSampleRate, int newBlockSize)
{
    VRXProcessorBase::prepare (newSampleRate, newBlockSize);
    gain.prepare (sampleRate, rampSeconds);
}

void VRXGainProcessor::prepare (const dsp::ProcessSpec& spec)
{
    prepare (spec.sampleRate, (int) spec.maximumBlockSize);
}

void VRXGainProcessor::process (const float* const*, float* const* outputs,
                                int numSamples, int, int numOutputChannels)
{
    if (gain.startBlock (numSamples, numOutputChannels))
        gain.applyAsGain (outputs, numSamples, numOutputChannels);
}

float VRXGainProcessor::processMeasuringPeak (float* const* outputs, int numSamples, int numChannels,
                                              float* const* copiesBeforeGain)
{
    // Returning here leaves copiesBeforeGain unwritten. The callbacks below read outputs[0]
    // unchecked, so they depend on startBlock refusing a block without channels.
    if (! gain.startBlock (numSamples, numChannels))
        return 0.0f;

    auto peak = 0.0f;
    gain.forNextValues (numSamples,
                        [&] (int start, int count, float g)
                        {
                            const auto copyOf = [&] (int channel)
                            {
                                // Offsets only a real pointer, so that "no copy wanted" stays null
                                // for every start.
                                return copiesBeforeGain != nullptr ? copiesBeforeGain[channel] + start : nullptr;
                            };

                            peak = jmax (peak, VRXPeak::applyGain<true> (outputs[0] + start, copyOf (0), g, count));
                            for (int channel = 1; channel < numChannels; ++channel)
                                VRXPeak::applyGain<false> (outputs[channel] + start, copyOf (channel), g, count);
                        },
                        [&] (int start, int count, const float* gains)
                        {
                            for (int channel = 0; channel < numChannels; ++channel)
                            {
                                // The multiply works in place, so the copy has to come first.
                                if (copiesBeforeGain != nullptr)
                                    FloatVectorOperations::copy (copiesBeforeGain[channel] + start, outputs[channel] + start, count);
                                FloatVectorOperations::multiply (outputs[channel] + start, gains, count);
                            }
                            // Runs after the multiply, so the peak includes the ramp: a sample of
                            // 0.5 under a gain of 0.5 counts as 0.25. jmax keeps the peak of
                            // earlier runs.
                            peak = jmax (peak, VRXPeak::of (outputs[0] + start, count));
                        });
    return peak;
}
} // namespace juce
