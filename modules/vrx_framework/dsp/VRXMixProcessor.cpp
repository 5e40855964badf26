namespace juce
{
void VRXMixProcessor::prepare (double newSampleRate, int newBlockSize)
{
    VRXProcessorBase::prepare (newSampleRate, newBlockSize);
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

    if (! mix.isSmoothing())
    {
        const auto m = mix.getTargetValue();
        if (m == 1.0f)
            return; // wet * 1 + dry * 0 is the wet signal itself

        for (int channel = 0; channel < numOutputChannels; ++channel)
        {
            FloatVectorOperations::multiply (outputs[channel], m, numSamples);
            FloatVectorOperations::addWithMultiply (outputs[channel], inputs[channel], 1.0f - m, numSamples);
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto m = mix.getNextValue();
        for (int channel = 0; channel < numOutputChannels; ++channel)
            outputs[channel][i] = outputs[channel][i] * m + inputs[channel][i] * (1.0f - m);
    }
}
} // namespace juce
