#include "TarvokProcessor.h"

void TarvokProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    VRXProcessorBase::prepare (spec);
    prepareStages (spec);
    dry.setSize (2, (int) spec.maximumBlockSize, false, true, false);
}

void TarvokProcessor::prepareStages (const juce::dsp::ProcessSpec& spec)
{
    inputGain.prepare (spec);
    outputGain.prepare (spec);
    mixer.prepare (spec);
    punch.prepare (spec);
    clip.prepare (spec);
}

void TarvokProcessor::startAfresh() noexcept
{
    // Preparing the stages again ends the ramps and clears the filters; only the punch
    // envelopes outlast a preparation.
    prepareStages ({ sampleRate, (juce::uint32) blockSize, 2 });
    punch.clearEnvelopes();
    inputLevel = outputLevel = 0.0f;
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

    // The chain works in place: the dry copy is taken in the input gain's pass.
    jassert (inputs == outputs);
    juce::ignoreUnused (inputs);
    auto* const* dryChannels = dry.getArrayOfWritePointers();
    const auto* const* dryInputs = dry.getArrayOfReadPointers();

    inputLevel = measuredGain (inputGain, outputs, numSamples, numOutputChannels, dryChannels);

    // With the clip stage on, a stereo punch runs inside its pass, where the envelopes'
    // recurrence overlaps the filters' work. Which stages are on is read once: another
    // thread may switch one at any moment.
    const auto punching = punch.isEnabled(), clipping = clip.clips();
    auto punchInClip = punching && clipping ? punch.pairFor (outputs, numSamples, numOutputChannels) : std::nullopt;
    if (punching)
    {
        if (! punchInClip)
            punch.process (outputs, outputs, numSamples, numInputChannels, numOutputChannels);
        punch.processDry (dryInputs, dryChannels, numSamples, numOutputChannels, numOutputChannels);
    }

    if (clipping)
        clip.processWithDry (outputs, dryChannels, numSamples, numOutputChannels, punchInClip ? &*punchInClip : nullptr);

    if (punchInClip)
        punch.finishPair (*punchInClip);

    if (mixer.isEnabled())
        mixer.process (dryInputs, outputs, numSamples, numOutputChannels, numOutputChannels);

    outputLevel = measuredGain (outputGain, outputs, numSamples, numOutputChannels, nullptr);
}

float TarvokProcessor::measuredGain (juce::VRXGainProcessor& gain, float* const* outputs,
                                    int numSamples, int numChannels, float* const* copiesBeforeGain)
{
    if (gain.isEnabled())
        return gain.processMeasuringPeak (outputs, numSamples, numChannels, copiesBeforeGain);

    for (int channel = 0; copiesBeforeGain != nullptr && channel < numChannels; ++channel)
        juce::FloatVectorOperations::copy (copiesBeforeGain[channel], outputs[channel], numSamples);

    return numChannels > 0 ? juce::VRXPeak::of (outputs[0], numSamples) : 0.0f;
}
