/*
 * Holds a unit's playback settings and passes its blocks on while it is enabled. processIfEnabled
 * forwards to processHook, which is empty here like processDry and processSample, so a subclass
 * overrides what it needs. processSamples is the per-sample route, working in place.
 */
namespace juce
{
void VRXProcessorBase::prepare (double newSampleRate, int newBlockSize)
{
    prepared = true;
    sampleRate = newSampleRate;
    // The rate must not be zero; 48000 Hz gives about 20.8 microseconds.
    samplePeriod = 1.0 / newSampleRate;
    blockSize = newBlockSize;
}

void VRXProcessorBase::prepare (const dsp::ProcessSpec& spec)
{
    // The qualified name makes this a direct call, so a subclass's override of the two-argument
    // form is not reached from here.
    VRXProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);
}

void VRXProcessorBase::setBlockSize (int newBlockSize)   { blockSize = newBlockSize; }
void VRXProcessorBase::setTempo (double bpm)             { tempo = bpm; }
void VRXProcessorBase::setEnabled (bool shouldBeEnabled) { enabled.store (shouldBeEnabled, std::memory_order_relaxed); }

void VRXProcessorBase::processIfEnabled (const float* const* inputs, float* const* outputs,
                                         int numSamples, int numInputChannels, int numOutputChannels)
{
    // Read once per block, so a switch takes effect at a block boundary; a disabled unit leaves
    // outputs untouched.
    if (isEnabled())
        processHook (inputs, outputs, numSamples, numInputChannels, numOutputChannels);
}

void VRXProcessorBase::processDry (const float* const*, float* const*, int, int, int) {}
void VRXProcessorBase::processHook (const float* const*, float* const*, int, int, int) {}
void VRXProcessorBase::processSample (float&, int) {}

void VRXProcessorBase::processSamples (float* const* data, int numSamples, int, int numOutputChannels)
{
    if (numOutputChannels <= 0 || numSamples <= 0)
        return;

    for (int channel = 0; channel < numOutputChannels; ++channel)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // One channel is finished before the next starts, so any state processSample keeps
            // between samples must be held per channel.
            auto sample = data[channel][i];
            processSample (sample, channel);
            data[channel][i] = sample;
        }
    }
}
} // namespace juce
