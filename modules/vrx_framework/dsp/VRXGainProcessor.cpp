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
    if (! gain.startBlock (numSamples, numOutputChannels))
        return;

    if (! gain.isSmoothing())
    {
        const auto g = gain.getTargetValue();
        for (int channel = 0; channel < numOutputChannels; ++channel)
            FloatVectorOperations::multiply (outputs[channel], g, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto g = gain.getNextValue();
        for (int channel = 0; channel < numOutputChannels; ++channel)
            outputs[channel][i] *= g;
    }
}
} // namespace juce
