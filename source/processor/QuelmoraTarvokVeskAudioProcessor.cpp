#include "QuelmoraTarvokVeskAudioProcessor.h"
#include "../product/QuelmoraTarvokVeskAudioProcessorEditor.h"
#include "../product/TarvokFactoryPresets.h"

namespace
{
    float decibelsToGain (float decibels) { return juce::Decibels::decibelsToGain (decibels); }
}

QuelmoraTarvokVeskAudioProcessor::QuelmoraTarvokVeskAudioProcessor()
    : VRXAudioProcessorBase (TarvokParameters::stateType, TarvokParameters::createLayout())
{
    // The chain is built with the parameters' defaults, so no notification is needed now.
    for (const auto* id : TarvokParameters::allIds)
        parameters.addParameterListener (id, this);
}

QuelmoraTarvokVeskAudioProcessor::~QuelmoraTarvokVeskAudioProcessor()
{
    for (const auto* id : TarvokParameters::allIds)
        parameters.removeParameterListener (id, this);
}

void QuelmoraTarvokVeskAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    lastSampleRate = sampleRate;
    lastBlockSize = maximumExpectedSamplesPerBlock;

    const auto maxBlock = juce::jmax (1, maximumExpectedSamplesPerBlock);
    chain.prepare ({ sampleRate, (juce::uint32) maxBlock, 2 });
    work.setSize (2, maxBlock, false, true, false);
}

void QuelmoraTarvokVeskAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const auto ins = getTotalNumInputChannels();
    const auto outs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    const auto numSamples = buffer.getNumSamples();
    const auto maxChunk = work.getNumSamples();

    for (auto channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (maxChunk == 0 || ins < 1 || outs < 1)
        return; // not prepared, or no channels to work on

    // Blocks longer than the prepared maximum are processed in pieces; every stage is
    // sample-continuous, so the result equals one long block.
    float inputPeak = 0.0f, outputPeak = 0.0f;
    int start = 0;

    do
    {
        const auto chunk = juce::jmin (maxChunk, numSamples - start);
        fillWorkBuffer (buffer, start, chunk, ins, outs);
        chain.process (work.getArrayOfReadPointers(), work.getArrayOfWritePointers(), chunk, outs, outs);
        inputPeak = juce::jmax (inputPeak, chain.inputLevel);
        outputPeak = juce::jmax (outputPeak, chain.outputLevel);
        copyWorkBufferOut (buffer, start, chunk, outs);
        start += chunk;
    }
    while (start < numSamples);

    lastInputLevel.store (inputPeak, std::memory_order_relaxed);
    lastOutputLevel.store (outputPeak, std::memory_order_relaxed);

    if (editorVisible.load (std::memory_order_relaxed))
        changeMessages.requestChangeMessage();
}

void QuelmoraTarvokVeskAudioProcessor::fillWorkBuffer (const juce::AudioBuffer<float>& buffer,
                                                       int start, int numSamples, int ins, int outs)
{
    // A mono instance processes only work channel 0, so channel 1 needs no copy.
    for (int channel = 0; channel < juce::jmin (outs, 2); ++channel)
    {
        if (buffer.hasBeenCleared())
            work.clear (channel, 0, numSamples);
        else
            work.copyFrom (channel, 0, buffer, juce::jmin (channel, ins - 1), start, numSamples);
    }
}

void QuelmoraTarvokVeskAudioProcessor::copyWorkBufferOut (juce::AudioBuffer<float>& buffer,
                                                          int start, int numSamples, int outs) const
{
    for (int channel = 0; channel < juce::jmin (outs, 2); ++channel)
        buffer.copyFrom (channel, start, work, channel, 0, numSamples);
}

void QuelmoraTarvokVeskAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    namespace ids = TarvokParameters;

    if (parameterID == ids::input)             chain.inputGain.setGain (decibelsToGain (newValue));
    else if (parameterID == ids::output)       chain.outputGain.setGain (decibelsToGain (newValue));
    else if (parameterID == ids::mix)          chain.mixer.setMix (newValue / 100.0f);
    else if (parameterID == ids::punch)        chain.punch.setAttackAmount (newValue * 4.5f / 100.0f);
    else if (parameterID == ids::punchBypass)  chain.punch.setEnabled (newValue != 0.0f);
    else if (parameterID == ids::clip)         chain.clip.classic.setDrive (decibelsToGain (newValue * 12.0f / 100.0f));
    else if (parameterID == ids::clipMode)     chain.clip.classic.setMode ((int) newValue);
    else if (parameterID == ids::clipBypass)   chain.clip.setEnabled (newValue != 0.0f);
}

juce::AudioProcessorEditor* QuelmoraTarvokVeskAudioProcessor::createEditor()
{
    return new QuelmoraTarvokVeskAudioProcessorEditor (*this, parameters);
}

juce::Array<juce::VRXFactoryPreset> QuelmoraTarvokVeskAudioProcessor::getFactoryPresets() const
{
    return TarvokFactoryPresets::all();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuelmoraTarvokVeskAudioProcessor();
}
