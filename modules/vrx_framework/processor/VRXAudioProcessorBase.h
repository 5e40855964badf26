#pragma once

namespace juce
{
/**
    The maker's processor base: owns the parameter state and the small non-parameter
    state, saves and restores both, and answers the host's fixed questions.
*/
class VRXAudioProcessorBase : public AudioProcessor,
                              public AudioProcessorValueTreeState::Listener
{
public:
    VRXAudioProcessorBase (const Identifier& stateType,
                           AudioProcessorValueTreeState::ParameterLayout parameterLayout);

    const String getName() const override;
    void processBlockBypassed (AudioBuffer<float>& buffer, MidiBuffer& midi) override;
    using AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override            { return false; }
    bool producesMidi() const override           { return false; }
    bool hasEditor() const override              { return true; }

    /** One unnamed program, as VST3 and AU hosts expect one. The factory presets reach the
        hosts' preset lists as files instead (see getFactoryPresets). */
    int getNumPrograms() override                             { return 1; }
    int getCurrentProgram() override                          { return 0; }
    void setCurrentProgram (int) override                     {}
    const String getProgramName (int) override                { return {}; }
    void changeProgramName (int, const String&) override      {}

    void getStateInformation (MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The presets the build writes as VST3 preset files and into the LV2 bundle. */
    virtual Array<VRXFactoryPreset> getFactoryPresets() const { return {}; }

    virtual void writeAdditionalData (ValueTree& node);
    virtual void readAdditionalData (ValueTree& node);
    void parameterChanged (const String& parameterID, float newValue) override;
    virtual void setInputMode (int newInputMode);
    /** Message thread: the editor was shown or hidden. Sets editorVisible. */
    virtual void setEditorVisible (bool visible);

    /** Real-time safe: forgets the signal's history and ends every running ramp at its
        target, so that the next block sounds as the first one of an instance freshly
        prepared with the present settings. For host interfaces whose rules ask for that
        (LV2's activate); preparing again keeps the history. */
    virtual void startAfresh() noexcept {}

    /** Finds the first child whose "id" is nodeId, appending one when there is none. */
    static ValueTree getOrCreateParamNode (ValueTree& tree, const String& nodeId);

    /** Peak levels of the most recent block: written by the audio thread, read by the editor. */
    std::atomic<float> lastInputLevel { 0.0f }, lastOutputLevel { 0.0f };
    /** Written by the editor on the message thread (setEditorVisible), read by the audio thread. */
    std::atomic<bool> editorVisible { false };
    double lastSampleRate = 44100.0;
    int32 lastBlockSize = 1024;
    AudioProcessorValueTreeState parameters;
    bool presetChanged = false;
    int32 lastGuiView = -1;
    int32 inputMode = 1;

protected:
    static BusesProperties stereoBuses();

private:
    void replaceParameterState (const XmlElement& xml);
    void announceParameterValues();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXAudioProcessorBase)
};
} // namespace juce
