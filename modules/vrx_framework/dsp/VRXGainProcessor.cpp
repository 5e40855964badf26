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
} // namespace juce
