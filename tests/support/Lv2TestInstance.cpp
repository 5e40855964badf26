/*
 * Runs one LV2 plug-in instance through lilv, with buffers that this object owns. The constructor
 * collects the host features, instantiates the plug-in and connects its ports: audio ports to
 * `inputs` and `outputs`, the others to the slot of `controlValues` with the same port index.
 * Controls, processing and state all work on these buffers, so setting a control just writes the
 * float that the plug-in reads in its next run. An unknown URI or a failed instantiation leaves no
 * ports connected.
 */
#include "Lv2TestInstance.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/state/state.h>

// The announced length may differ from the buffers' real size: a maxLength of 512 with an
// announcedLength of 64 tells the plug-in 64 while the buffers hold 512 samples. Without
// announcedLength both are 512.
Lv2TestInstance::Lv2TestInstance (Lv2TestHost& hostToUse, const char* uri, double sampleRate, int maxLength,
                                  bool announceBlockLength, std::optional<int32_t> announcedLength)
    : host (hostToUse),
      plugin (host.findPlugin (uri)),
      maxBlockLength (maxLength),
      blockLength (announcedLength.value_or (maxLength)),
      mapFeature { LV2_URID__map, host.getMap() },
      unmapFeature { LV2_URID__unmap, host.getUnmap() },
      optionsFeature { LV2_OPTIONS__options, nullptr },
      boundedBlockLengthFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr }
{
    if (plugin == nullptr)
        return;

    features = { &mapFeature, &unmapFeature };

    if (announceBlockLength)
    {
        const auto intType = host.mapUri (LV2_ATOM__Int);
        // The option holds the address of blockLength, not its value, so it points at a member
        // rather than a local. The zeroed second entry ends the list.
        options = { { LV2_OPTIONS_INSTANCE, 0, host.mapUri (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &blockLength },
                    { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
        optionsFeature.data = options.data();
        features.push_back (&optionsFeature);
        features.push_back (&boundedBlockLengthFeature);
    }

    // LV2 feature lists end with a null pointer, so this comes after the optional features.
    // saveState and restoreState pass the same list again.
    features.push_back (nullptr);
    instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());

    if (instance != nullptr)
        createPorts();
}

Lv2TestInstance::~Lv2TestInstance()
{
    if (instance != nullptr)
        lilv_instance_free (instance);
}

void Lv2TestInstance::createPorts()
{
    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    LilvNode* audioClass = lilv_new_uri (host.getWorld(), LV2_CORE__AudioPort);
    LilvNode* inputClass = lilv_new_uri (host.getWorld(), LV2_CORE__InputPort);
    // Only the defaults are asked for; the two null arguments skip minimum and maximum.
    std::vector<float> defaults (numPorts);
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());

    // Every buffer exists before the first connection, so that none moves afterwards.
    controlValues.assign (numPorts, 0.0f);
    isControlInput.assign (numPorts, false);

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        const auto isInput = lilv_port_is_a (plugin, port, inputClass);

        if (lilv_port_is_a (plugin, port, audioClass))
            (isInput ? inputs : outputs).emplace_back ((size_t) maxBlockLength, 0.0f);
        else
            isControlInput[index] = isInput;

        // lilv reports NaN for a port without a default, and such a port starts at 0.
        controlValues[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
    }

    // Counts audio ports in the same order as the first pass created their buffers. With ports in,
    // in, control, out, the audio ports get inputs[0], inputs[1] and outputs[0], while the control
    // uses controlValues[2].
    size_t nextInput = 0, nextOutput = 0;

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);

        if (! lilv_port_is_a (plugin, port, audioClass))
            lilv_instance_connect_port (instance, index, &controlValues[index]);
        else if (lilv_port_is_a (plugin, port, inputClass))
            lilv_instance_connect_port (instance, index, inputs[nextInput++].data());
        else
            lilv_instance_connect_port (instance, index, outputs[nextOutput++].data());
    }

    // Nodes from lilv_new_uri belong to the caller.
    lilv_node_free (audioClass);
    lilv_node_free (inputClass);
}

int Lv2TestInstance::findPort (const char* symbol) const
{
    LilvNode* node = lilv_new_string (host.getWorld(), symbol);
    const auto* port = lilv_plugin_get_port_by_symbol (plugin, node);
    lilv_node_free (node);
    return port != nullptr ? (int) lilv_port_get_index (plugin, port) : -1;
}

// Gives -1 for audio ports and outputs as well as unknown symbols, so that no caller writes to a
// port the plug-in itself fills.
int Lv2TestInstance::findControlInput (const char* symbol) const
{
    const auto index = findPort (symbol);
    return index >= 0 && isControlInput[(size_t) index] ? index : -1;
}

bool Lv2TestInstance::setControl (const char* symbol, float value)
{
    auto* control = findControlValue (symbol);

    if (control != nullptr)
        *control = value;

    return control != nullptr;
}

float* Lv2TestInstance::findControlValue (const char* symbol)
{
    const auto index = findControlInput (symbol);
    return index >= 0 ? &controlValues[(size_t) index] : nullptr;
}

float Lv2TestInstance::getControl (const char* symbol) const
{
    const auto index = findPort (symbol);
    // Looks up any port, not just inputs, so values the plug-in writes to control outputs can be
    // read too. NaN for an unknown symbol equals nothing, so a comparison with it fails.
    return index >= 0 ? controlValues[(size_t) index] : std::numeric_limits<float>::quiet_NaN();
}

bool Lv2TestInstance::connectControl (const char* symbol, float* value)
{
    const auto index = findControlInput (symbol);

    // From here on the plug-in uses the caller's float, which must outlive the connection.
    // setControl and getControl still work on controlValues and no longer reach this port.
    if (index >= 0)
        lilv_instance_connect_port (instance, (uint32_t) index, value);

    return index >= 0;
}

void Lv2TestInstance::activate()
{
    lilv_instance_activate (instance);
}

void Lv2TestInstance::deactivate()
{
    lilv_instance_deactivate (instance);
}

// Feeds the input through in blocks: 1000 samples at a blockSize of 512 run as 512 and 488.
// blockSize must be positive and no larger than maxBlockLength, the size of the port buffers, and
// the input needs at least getNumChannels() channels.
juce::AudioBuffer<float> Lv2TestInstance::process (const juce::AudioBuffer<float>& input, int blockSize)
{
    juce::AudioBuffer<float> output (getNumChannels(), input.getNumSamples());

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, input.getNumSamples() - start);

        for (int channel = 0; channel < getNumChannels(); ++channel)
            std::copy_n (input.getReadPointer (channel, start), length, getInput (channel));

        run (length);

        for (int channel = 0; channel < getNumChannels(); ++channel)
            output.copyFrom (channel, start, getOutput (channel), length);
    }

    return output;
}

LilvState* Lv2TestInstance::saveState()
{
    // The control values are collected through getPortValue, and the plug-in's own state comes
    // from the instance. The caller owns the returned state and frees it with lilv_state_free.
    return lilv_state_new_from_instance (plugin, instance, host.getMap(), nullptr, nullptr, nullptr, nullptr,
                                         getPortValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
}

void Lv2TestInstance::restoreState (const LilvState& state)
{
    // lilv hands each saved port value to setPortValue, which writes it to controlValues; the
    // plug-in sees it at its next run.
    lilv_state_restore (&state, instance, setPortValue, this, 0, features.data());
}

// Called by lilv during saveState, with `self` being the pointer passed there. Size and type are
// set only when a value is returned.
const void* Lv2TestInstance::getPortValue (const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
    auto& test = *static_cast<Lv2TestInstance*> (self);
    const auto index = test.findControlInput (symbol);

    if (index < 0)
        return nullptr;

    *size = sizeof (float);
    *type = test.host.mapUri (LV2_ATOM__Float);
    return &test.controlValues[(size_t) index];
}

void Lv2TestInstance::setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
{
    auto& test = *static_cast<Lv2TestInstance*> (self);

    // Only a value that is a float by both size and type is read as one; any other is ignored, as
    // is a symbol that names no control input.
    if (size == sizeof (float) && type == test.host.mapUri (LV2_ATOM__Float))
        test.setControl (symbol, *static_cast<const float*> (value));
}
