#include "TarvokProcessor.h"

void TarvokProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    VRXProcessorBase::prepare (spec);
    inputGain.prepare (spec);
    outputGain.prepare (spec);
    mixer.prepare (spec);
    punch.prepare (spec);
    clip.prepare (spec);
    dry.setSize (2, (int) spec.maximumBlockSize, false, true, false);
}

void TarvokProcessor::process (const float* const* inputs, float* const* outputs,
                               int numSamples, int numInputChannels, int numOutputChannels)
{
    jassert (numSamples <= dry.getNumSamples() && numOutputChannels <= dry.getNumChannels());
    numSamples = juce::jmax (0, juce::jmin (numSamples, dry.getNumSamples()));
    numOutputChannels = juce::jmin (numOutputChannels, dry.getNumChannels());

    if (numSamples == 0)
    {
        inputLevel = outputLevel = 0.0f;
        return;
    }

    for (int channel = 0; channel < numOutputChannels; ++channel)
        dry.copyFrom (channel, 0, inputs[channel], numSamples);

    auto* const* dryChannels = dry.getArrayOfWritePointers();
    const auto* const* dryInputs = dry.getArrayOfReadPointers();

    if (inputGain.isEnabled())
        inputGain.process (outputs, outputs, numSamples, numInputChannels, numOutputChannels);

    inputLevel = numOutputChannels > 0 ? peakOf (outputs[0], numSamples) : 0.0f;

    if (punch.isEnabled())
    {
        punch.process (outputs, outputs, numSamples, numInputChannels, numOutputChannels);
        punch.processDry (dryInputs, dryChannels, numSamples, numOutputChannels, numOutputChannels);
    }

    if (clip.isEnabled())
    {
        clip.processWithDry (outputs, dryChannels, numSamples, numOutputChannels);
    }

    if (mixer.isEnabled())
        mixer.process (dryInputs, outputs, numSamples, numOutputChannels, numOutputChannels);

    if (outputGain.isEnabled())
        outputGain.process (outputs, outputs, numSamples, numInputChannels, numOutputChannels);

    outputLevel = numOutputChannels > 0 ? peakOf (outputs[0], numSamples) : 0.0f;
}

float TarvokProcessor::peakOf (const float* channel, int numSamples) noexcept
{
    // The largest magnitude, which for finite samples is exactly max (-min, max).
    auto peaks = juce::VRXFloat4::zero();
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
        peaks = juce::VRXFloat4::max (peaks, juce::VRXFloat4::abs (juce::VRXFloat4::load (channel + i)));

    auto peak = 0.0f;
    for (auto lane : peaks.toArray())
        peak = juce::jmax (peak, lane);
    for (; i < numSamples; ++i)
        peak = juce::jmax (peak, std::abs (channel[i]));
    return peak;
}
