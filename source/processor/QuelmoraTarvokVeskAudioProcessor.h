#pragma once

#include "../dsp/TarvokProcessor.h"
#include "TarvokChangeMessagePump.h"
#include "TarvokParameters.h"

class QuelmoraTarvokVeskAudioProcessor : public juce::VRXAudioProcessorBase,
                                         public juce::ChangeBroadcaster
{
public:
    QuelmoraTarvokVeskAudioProcessor();
    ~QuelmoraTarvokVeskAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void reset() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override;
    juce::Array<juce::VRXFactoryPreset> getFactoryPresets() const override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    virtual juce::String getStateTypeName() const { return TarvokParameters::stateType; }

    TarvokProcessor chain;

private:
    void fillWorkBuffer (const juce::AudioBuffer<float>& buffer, int start, int numSamples, int ins, int outs);
    void copyWorkBufferOut (juce::AudioBuffer<float>& buffer, int start, int numSamples, int outs) const;

    juce::AudioBuffer<float> work;
    TarvokChangeMessagePump changeMessages { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelmoraTarvokVeskAudioProcessor)
};
