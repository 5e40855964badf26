/*
 * Passes each call on to classic and does nothing while classic is off: the buffers then stay as
 * they are, which in the in-place chain lets the signal through unchanged.
 */
#include "TarvokClipProcessor.h"

void TarvokClipProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    VRXProcessorBase::prepare (spec);
    classic.prepare (spec);
}

void TarvokClipProcessor::process (const float* const* inputs, float* const* outputs,
                                   int numSamples, int numInputChannels, int numOutputChannels)
{
    if (classic.isEnabled())
        classic.process (inputs, outputs, numSamples, numInputChannels, numOutputChannels);
}

void TarvokClipProcessor::processDry (const float* const* inputs, float* const* outputs,
                                      int numSamples, int numInputChannels, int numOutputChannels)
{
    if (classic.isEnabled())
        classic.processDry (inputs, outputs, numSamples, numInputChannels, numOutputChannels);
}

void TarvokClipProcessor::processWithDry (float* const* wet, float* const* dry, int numSamples, int numChannels,
                                          VRX::TransientShaperModelAProcessor::Pair* shaperFirst)
{
    // The pair runs only inside the clipper's pass, so with classic off its shaping would be
    // skipped; TarvokProcessor makes a pair only after clips() returned true.
    jassert (shaperFirst == nullptr || clips());
    if (classic.isEnabled())
        classic.processWithDry (wet, dry, numSamples, numChannels, shaperFirst);
}
