/*
 * Blends the dry inputs into the wet outputs in place, with a smoothed mix. Each stretch of a
 * block arrives in one of two callbacks, one for a constant mix and one for a value per sample.
 */
namespace juce
{
void VRXMixProcessor::prepare (double newSampleRate, int newBlockSize)
{
    VRXProcessorBase::prepare (newSampleRate, newBlockSize);
    // Uses the sampleRate member, so it follows the base call. At 48 kHz the ramp takes 2400
    // samples.
    mix.prepare (sampleRate, rampSeconds);
}

void VRXMixProcessor::prepare (const dsp::ProcessSpec& spec)
{
    prepare (spec.sampleRate, (int) spec.maximumBlockSize);
}

void VRXMixProcessor::process (const float* const* inputs, float* const* outputs,
                               int numSamples, int, int numOutputChannels)
{
    if (! mix.startBlock (numSamples, numOutputChannels))
        return;

    mix.forNextValues (numSamples,
                       [&] (int start, int count, float m)
                       {
                           // wet * 1 + dry * 0 is the wet signal itself; a block that began with a
                           // ramp applies the formula throughout, as it always has.
                           if (m == 1.0f && start == 0)
                               return;

                           // Inputs are indexed by output channel, so there must be a dry channel
                           // for each output.
                           for (int channel = 0; channel < numOutputChannels; ++channel)
                           {
                               // Scaling comes before adding, so the dry buffer must not be the
                               // output buffer, or it would be scaled too. With m = 0.25, wet 0.8
                               // and dry 0.4 give 0.2 + 0.3 = 0.5.
                               FloatVectorOperations::multiply (outputs[channel] + start, m, count);
                               FloatVectorOperations::addWithMultiply (outputs[channel] + start, inputs[channel] + start, 1.0f - m, count);
                           }
                       },
                       [&] (int start, int count, const float* m)
                       {
                           for (int channel = 0; channel < numOutputChannels; ++channel)
                           {
                               auto* wet = outputs[channel] + start;
                               const auto* dry = inputs[channel] + start;
                               for (int i = 0; i < count; ++i)
                                   wet[i] = wet[i] * m[i] + dry[i] * (1.0f - m[i]);
                           }
                       });
}
} // namespace juce
