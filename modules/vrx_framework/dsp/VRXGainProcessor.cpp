namespace juce
{
namespace
{
    /** FloatVectorOperations::multiply by a constant, the same operation per sample, inlined:
        the call and its checks cost more than a short block's work. */
    void multiplyInPlace (float* samples, float gain, int numSamples) noexcept
    {
        const auto gains = VRXFloat4::broadcast (gain);
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
            (VRXFloat4::load (samples + i) * gains).store (samples + i);
        for (; i < numSamples; ++i)
            samples[i] *= gain;
    }

    /** multiplyInPlace() after copying the samples to copy, in the same pass. */
    void copyAndMultiply (float* samples, float* copy, float gain, int numSamples) noexcept
    {
        const auto gains = VRXFloat4::broadcast (gain);
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
        {
            const auto x = VRXFloat4::load (samples + i);
            x.store (copy + i);
            (x * gains).store (samples + i);
        }
        for (; i < numSamples; ++i)
        {
            copy[i] = samples[i];
            samples[i] *= gain;
        }
    }
}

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
    if (! gain.startBlock (numSamples, numChannels))
        return 0.0f;

    auto peak = 0.0f;
    gain.forNextValues (numSamples,
                        [&] (int start, int count, float g)
                        {
                            if (copiesBeforeGain == nullptr)
                            {
                                peak = jmax (peak, VRXPeak::multiplyAndMeasure (outputs[0] + start, g, count));
                                for (int channel = 1; channel < numChannels; ++channel)
                                    multiplyInPlace (outputs[channel] + start, g, count);
                                return;
                            }

                            peak = jmax (peak, VRXPeak::copyMultiplyAndMeasure (outputs[0] + start, copiesBeforeGain[0] + start, g, count));
                            for (int channel = 1; channel < numChannels; ++channel)
                                copyAndMultiply (outputs[channel] + start, copiesBeforeGain[channel] + start, g, count);
                        },
                        [&] (int start, int count, const float* gains)
                        {
                            for (int channel = 0; channel < numChannels; ++channel)
                            {
                                if (copiesBeforeGain != nullptr)
                                    FloatVectorOperations::copy (copiesBeforeGain[channel] + start, outputs[channel] + start, count);
                                FloatVectorOperations::multiply (outputs[channel] + start, gains, count);
                            }
                            peak = jmax (peak, VRXPeak::of (outputs[0] + start, count));
                        });
    return peak;
}
} // namespace juce
