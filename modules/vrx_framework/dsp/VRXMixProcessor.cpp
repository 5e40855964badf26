namespace juce
{
namespace
{
    /** wet * m + dry * (1 - m) in place, in one pass: what FloatVectorOperations' multiply
        and then addWithMultiply give, sample for sample. */
    void crossfade (float* wet, const float* dry, float m, int numSamples) noexcept
    {
        const auto wetGain = VRXFloat4::broadcast (m), dryGain = VRXFloat4::broadcast (1.0f - m);
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
            (VRXFloat4::load (wet + i) * wetGain + VRXFloat4::load (dry + i) * dryGain).store (wet + i);
        for (const auto end = i + VRXFloat4::remainderOfGroups (numSamples); i < end; ++i)
            wet[i] = wet[i] * m + dry[i] * (1.0f - m);
    }
}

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

                           for (int channel = 0; channel < numOutputChannels; ++channel)
                               crossfade (outputs[channel] + start, inputs[channel] + start, m, count);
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
