#pragma once

namespace juce
{
/**
    One instance of an LV2 plug-in of the bundle: the product's processor behind control,
    enable, latency and audio ports, and the LV2 state interface.

    A control port's value reaches its parameter in the first run() that sees it changed:
    run() stores the value in the parameter and hands it to the processor's parameter
    listener, which sets the chain. Both are plain stores, so nothing in run() allocates,
    locks or waits. Telling the parameter's other listeners (the parameter state, the window)
    takes locks, so that is left to deliverParameterChanges() on the host's main or UI thread.
*/
class VRXLv2PluginInstance
{
public:
    VRXLv2PluginInstance (const VRXLv2Bundle::Plugin& plugin, double sampleRate, const LV2_Feature* const* features);
    ~VRXLv2PluginInstance();

    bool wasCreated() const noexcept     { return processor != nullptr; }

    void connectPort (uint32 port, void* data) noexcept;
    void activate();
    void run (uint32 numSamples) noexcept;
    void deactivate();

    LV2_State_Status store (LV2_State_Store_Function storeValue, LV2_State_Handle handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieveValue, LV2_State_Handle handle);

    /** Tells every listener of a parameter about the values that run() gave it. Not on the audio thread. */
    void deliverParameterChanges();

    VRXAudioProcessorBase& getProcessor() noexcept                  { return *processor; }
    const Array<RangedAudioParameter*>& getParameters() const noexcept { return parameters; }
    /** The value run() last read from a parameter's control port (NaN before the first). */
    float getLastPortValue (int parameterIndex) const noexcept     { return controls[(size_t) parameterIndex].lastValue.load(); }

    static constexpr int fallbackBlockSize = 4096;

private:
    struct Control
    {
        const float* port = nullptr;
        std::atomic<float> lastValue { std::numeric_limits<float>::quiet_NaN() };
        /** run() changed the parameter; its listeners have not heard yet. */
        std::atomic<bool> listenersPending { false };
        /** The listeners heard; run() hands the parameter's value to the chain once more, since
            the processor's own listener may have set the chain from an older value meanwhile. */
        std::atomic<bool> chainRefreshPending { false };
    };

    void readFeatures (const LV2_Feature* const* features);
    void applyControlPorts() noexcept;
    void applyToParameter (int index, float plainValue) noexcept;
    bool audioPortsConnected() const noexcept;

    ScopedJuceInitialiser_GUI juceInitialiser;
    SharedResourcePointer<MessageThread> messageThread;
    std::unique_ptr<VRXAudioProcessorBase> processor;
    Array<RangedAudioParameter*> parameters;
    std::unique_ptr<Control[]> controls;
    VRXLv2PortLayout layout;
    const float* enablePort = nullptr;
    float* latencyPort = nullptr;
    std::array<const float*, 2> inputs {};
    std::array<float*, 2> outputs {};
    AudioBuffer<float> hostBlock;
    MidiBuffer noMidi;
    double sampleRate;
    int maxBlockSize = fallbackBlockSize;
    LV2_URID stateKey = 0, chunkType = 0;

    JUCE_DECLARE_NON_COPYABLE (VRXLv2PluginInstance)
};
} // namespace juce
