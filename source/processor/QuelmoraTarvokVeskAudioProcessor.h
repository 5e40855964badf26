/*
 * Ties together the chain, the audio path that runs it and the pump that announces new levels. The
 * path and the pump keep references to the chain and to this object, so the order of the members
 * matters.
 */
#pragma once

#include "TarvokAudioPath.h"
#include "TarvokChangeMessagePump.h"
#include "TarvokParameters.h"

class QuelmoraTarvokVeskAudioProcessor : public juce::VRXAudioProcessorBase,
                                         public juce::ChangeBroadcaster
{
public:
    QuelmoraTarvokVeskAudioProcessor();
    ~QuelmoraTarvokVeskAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    /* Nothing is released, so the path stays prepared after the host stops. */
    void releaseResources() override {}
    void reset() override {}
    void startAfresh() noexcept override { audioPath.startAfresh(); }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override;
    juce::Array<juce::VRXFactoryPreset> getFactoryPresets() const override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void setEditorVisible (bool visible) override;
    virtual juce::String getStateTypeName() const { return TarvokParameters::stateType; }

    TarvokProcessor chain;

private:
    /* Declared after chain, whose reference it keeps, so it is built later and destroyed earlier. */
    TarvokAudioPath audioPath { chain };
    /* As a member it is destroyed before the ChangeBroadcaster base, so its timer has stopped
       while the broadcaster still exists. */
    TarvokChangeMessagePump changeMessages { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelmoraTarvokVeskAudioProcessor)
};
