#pragma once

#include "Lv2TestHost.h"

#include <lv2/options/options.h>
#include <optional>
#include <juce_audio_basics/juce_audio_basics.h>

/**
    One instance of an LV2 plug-in as a plain host runs it: every control port backed by a
    value the host sets by symbol, the audio ports by buffers of the longest block.
*/
class Lv2TestInstance
{
public:
    /** With announceBlockLength false the host offers neither the block-length options nor
        bufsz:boundedBlockLength, as lv2file and other plain hosts do. The announced length is
        maxBlockLength, the length of the buffers, unless announcedLength is given. */
    Lv2TestInstance (Lv2TestHost& host, const char* uri, double sampleRate, int maxBlockLength,
                     bool announceBlockLength = true, std::optional<int32_t> announcedLength = {});
    ~Lv2TestInstance();

    Lv2TestInstance (const Lv2TestInstance&) = delete;
    Lv2TestInstance& operator= (const Lv2TestInstance&) = delete;

    bool wasCreated() const noexcept                { return instance != nullptr; }
    /** What the instance-access feature hands a UI. */
    LV2_Handle getHandle() const                    { return lilv_instance_get_handle (instance); }
    const LilvPlugin* getPlugin() const noexcept    { return plugin; }
    int getNumChannels() const noexcept             { return (int) inputs.size(); }

    /** False if the plug-in has no control input with this symbol. */
    bool setControl (const char* symbol, float value);
    /** The value of a control input or output; NaN if there is none with this symbol. */
    float getControl (const char* symbol) const;
    /** The value a control input reads, to be set without a look-up; null if there is none. */
    float* findControlValue (const char* symbol);

    /** Connects a control input to a value of the caller's instead; false if there is none with this symbol. */
    bool connectControl (const char* symbol, float* value);

    void activate();
    void deactivate();

    /** Runs the whole of input through the plug-in in blocks of blockSize (the last one shorter). */
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, int blockSize);

    /** One block, from and into the instance's own buffers: no allocation on the caller's thread. */
    float* getInput (int channel) noexcept          { return inputs[(size_t) channel].data(); }
    const float* getOutput (int channel) const      { return outputs[(size_t) channel].data(); }
    void run (int numSamples) noexcept              { lilv_instance_run (instance, (uint32_t) numSamples); }

    /** A state as a host saves it, control port values included; free with lilv_state_free. */
    LilvState* saveState();
    /** Restores the plug-in's state and the control port values of a saved state. */
    void restoreState (const LilvState& state);

private:
    int findPort (const char* symbol) const;
    int findControlInput (const char* symbol) const;
    void createPorts();
    static const void* getPortValue (const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

    Lv2TestHost& host;
    const LilvPlugin* plugin;
    int maxBlockLength;
    std::vector<float> controlValues;
    std::vector<bool> isControlInput;
    std::vector<std::vector<float>> inputs, outputs;
    int32_t blockLength;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature, unmapFeature, optionsFeature, boundedBlockLengthFeature;
    std::vector<const LV2_Feature*> features;
    LilvInstance* instance = nullptr;
};
