#pragma once

#include "VRXLv2MessageThread.h"

namespace juce
{
/**
    One instance of an LV2 plug-in of the bundle: the product's processor behind control,
    enable, latency and audio ports, and the LV2 state interface.

    The control ports are the one way a value reaches the processing: run() reads them and,
    for each that changed, stores the value in its parameter (without telling anyone, which
    would take locks) and hands it to the processor's parameter callback, which sets the
    chain. The processor stops listening to its parameters, so a value set on a parameter
    elsewhere (the window, a restored state) reaches the sound only through its port.
    deliverParameterChanges() tells the parameters' listeners on the host's main or UI thread.

    activate() prepares; the first run() after it starts the processing afresh with the
    ports' values of that moment, so that an instance activated again, or whose ports were
    connected or set after activate(), sounds as a fresh one.
*/
class VRXLv2PluginInstance
{
public:
    VRXLv2PluginInstance (const VRXLv2Bundle::Plugin& plugin, double sampleRate, const LV2_Feature* const* features);
    ~VRXLv2PluginInstance();

    bool wasCreated() const noexcept     { return processor != nullptr; }

    void connectPort (uint32 port, void* data) noexcept;
    /** Silent until the next activate() when the preparation fails. */
    void activate() noexcept;
    void run (uint32 numSamples) noexcept;
    void deactivate();

    LV2_State_Status store (LV2_State_Store_Function storeValue, LV2_State_Handle handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieveValue, LV2_State_Handle handle);

    /** Tells every listener of a parameter about the values that run() gave it. Not on the audio thread. */
    void deliverParameterChanges();

    VRXAudioProcessorBase& getProcessor() noexcept                  { return *processor; }
    const Array<RangedAudioParameter*>& getParameters() const noexcept { return parameters; }
    /** The value run() last took from a parameter's control port (NaN before the first). */
    float getLastPortValue (int parameterIndex) const noexcept     { return controls[(size_t) parameterIndex].lastValue.load(); }

    /** The block length prepared for when the host announces none; longer blocks come in pieces. */
    static constexpr int fallbackBlockSize = 4096;
    /** How long the switch between the processed and the bypassed signal crossfades. */
    static constexpr double bypassFadeSeconds = 0.01;

private:
    struct Control
    {
        const float* port = nullptr;
        std::atomic<float> lastValue { std::numeric_limits<float>::quiet_NaN() };
        /** run() changed the parameter; its listeners have not heard yet. */
        std::atomic<bool> listenersPending { false };
    };

    void readFeatures (const LV2_Feature* const* features);
    void stopListeningToParameters();
    void prepare();
    void applyControlPorts() noexcept;
    void applyToParameter (int index, float plainValue) noexcept;
    void forgetPortValues() noexcept;
    bool audioPortsConnected() const noexcept;
    bool enablePortSaysProcess() const noexcept;
    void startBlock() noexcept;
    void processPiece (int start, int numSamples) noexcept;
    void crossfadeWithBypassed (int numSamples) noexcept;
    void clearOutputs (uint32 numSamples) noexcept;

    ScopedJuceInitialiser_GUI juceInitialiser;
    SharedResourcePointer<VRXLv2MessageThread> messageThread;
    std::unique_ptr<VRXAudioProcessorBase> processor;
    Array<RangedAudioParameter*> parameters;
    std::unique_ptr<Control[]> controls;
    VRXLv2PortLayout layout;
    const float* enablePort = nullptr;
    float* latencyPort = nullptr;
    std::array<const float*, 2> inputs {};
    std::array<float*, 2> outputs {};
    AudioBuffer<float> hostBlock, bypassed, bypassedBlock;
    MidiBuffer noMidi;
    /** 1 processes, 0 bypasses; in between, the crossfade from one to the other. */
    SmoothedValue<float> processedShare;
    double sampleRate;
    int maxBlockSize = fallbackBlockSize;
    /** Only activate() and run() touch these, and never at the same time. */
    bool prepared = false, startPending = false;
    LV2_URID stateKey = 0, chunkType = 0;

    JUCE_DECLARE_NON_COPYABLE (VRXLv2PluginInstance)
};
} // namespace juce
