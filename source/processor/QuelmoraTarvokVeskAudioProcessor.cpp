/*
 * Joins the host to the effect chain. Audio blocks run through audioPath, which returns peak
 * levels; these are kept in atomics, and a change message is requested while the editor is
 * visible. Parameter changes take another way: each is converted from the parameter's unit to the
 * stage's and set on the chain directly, without passing through audioPath. prepareToPlay() has to
 * come before the first block, because an unprepared path outputs silence.
 */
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
    // The parameters hold plain pointers to this listener, so every id registered in the
    // constructor has to be taken off again here.
    for (const auto* id : TarvokParameters::allIds)
        parameters.removeParameterListener (id, this);
}

void QuelmoraTarvokVeskAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    lastSampleRate = sampleRate;
    lastBlockSize = maximumExpectedSamplesPerBlock;
    audioPath.prepare (sampleRate, maximumExpectedSamplesPerBlock);
}

void QuelmoraTarvokVeskAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // A buffer may hold fewer channels than the layout names: 2 outputs with a 1-channel buffer
    // give 1, so the path touches no channel the buffer lacks.
    const auto outs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    const auto levels = audioPath.process (buffer, getTotalNumInputChannels(), outs);
    // Without levels the last stored ones stay as they are, and no message is requested.
    if (! levels)
        return;

    // Relaxed order is enough because no other data is published through these values; a reader
    // may briefly pair a new input level with the old output level.
    lastInputLevel.store (levels->input, std::memory_order_relaxed);
    lastOutputLevel.store (levels->output, std::memory_order_relaxed);

    if (editorVisible.load (std::memory_order_relaxed))
        changeMessages.requestChangeMessage();
}

void QuelmoraTarvokVeskAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    namespace ids = TarvokParameters;

    // Worked values: input 6 dB gives a gain of about 2, mix 50 gives 0.5, punch 70 gives 3.15,
    // and clip 30 gives 3.6 dB, a drive of about 1.51. For both bypass ids a non-zero value
    // switches the stage on, not off.
    if (parameterID == ids::input)             chain.inputGain.setGain (decibelsToGain (newValue));
    else if (parameterID == ids::output)       chain.outputGain.setGain (decibelsToGain (newValue));
    else if (parameterID == ids::mix)          chain.mixer.setMix (newValue / 100.0f);
    else if (parameterID == ids::punch)        chain.punch.setAttackAmount (newValue * 4.5f / 100.0f);
    else if (parameterID == ids::punchBypass)  chain.punch.setEnabled (newValue != 0.0f);
    else if (parameterID == ids::clip)         chain.clip.classic.setDrive (decibelsToGain (newValue * 12.0f / 100.0f));
    else if (parameterID == ids::clipMode)     chain.clip.classic.setMode ((int) newValue);
    else if (parameterID == ids::clipBypass)   chain.clip.setEnabled (newValue != 0.0f);
}

void QuelmoraTarvokVeskAudioProcessor::setEditorVisible (bool visible)
{
    VRXAudioProcessorBase::setEditorVisible (visible);
    // Stopping the pump also sends a message still pending.
    changeMessages.setRunning (visible);
}

juce::AudioProcessorEditor* QuelmoraTarvokVeskAudioProcessor::createEditor()
{
    // The caller takes ownership of the editor.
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
