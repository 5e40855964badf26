/*
 * Applies a smoothed gain to the outputs in place, ignoring the inputs. process() and
 * processMeasuringPeak() both advance the same ramp and scale the samples, so a block goes through
 * one or the other.
 */
namespace juce
{
void VRXGainProcessor::prepare (double newSampleRate, int newBlockSize)
{
    VRXProcessorBase::prepare (newSampleRate, newBlockSize);
    // Follows the base call because it uses the sampleRate member, not the argument. At 48 kHz the
    // ramp is 480 samples long.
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

float VRXGainProcessor::processMeasuringPeak (float* const* outputs, int numSamples, int numChannels)
{
    // A false return leaves the outputs as they are.
    if (! gain.startBlock (numSamples, numChannels))
        return 0.0f;

    auto peak = 0.0f;
    gain.forNextValues (numSamples,
                        [&] (int start, int count, float g)
                        {
                            // Channel 0 is scaled and measured together, so the loop for the
                            // others starts at 1.
                            peak = jmax (peak, VRXPeak::multiplyAndMeasure (outputs[0] + start, g, count));
                            for (int channel = 1; channel < numChannels; ++channel)
                                FloatVectorOperations::multiply (outputs[channel] + start, g, count);
                        },
                        [&] (int start, int count, const float* gains)
                        {
                            for (int channel = 0; channel < numChannels; ++channel)
                                FloatVectorOperations::multiply (outputs[channel] + start, gains, count);
                            // Measured after the multiplication, so the peak includes the ramp.
                            peak = jmax (peak, VRXPeak::of (outputs[0] + start, count));
                        });
    return peak;
}
} // namespace juce
