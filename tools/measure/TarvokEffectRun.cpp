/*
 * Runs a signal through a newly made processor that is configured, given its settings and prepared
 * in that order, and returns the result at the input's length.
 */
#include "TarvokEffectRun.h"
#include "TarvokRenderer.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

juce::AudioBuffer<float> TarvokEffectRun::process (const Settings& settings, const juce::AudioBuffer<float>& input,
                                                   double sampleRate)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    TarvokRenderer::configure (processor, input.getNumChannels(), false, sampleRate, blockSize);
    juce::VRXFactoryPreset { {}, {}, settings }.applyTo (processor);
    processor.prepareToPlay (sampleRate, blockSize);

    auto output = input;
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // The block points into output's own samples, so processing writes there directly; 1300
        // samples go as 512, 512 and 276.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                        juce::jmin (blockSize, output.getNumSamples() - start));
        processor.processBlock (block, midi);
    }

    processor.releaseResources();
    return output;
}
