#include "VRXLv2.h"
#include "VRXLv2PluginInstance.h"

namespace juce
{
namespace
{
    /** The longest block the host announces, or 0 when it announces none. */
    int findBlockLength (const LV2_Options_Option* options, const LV2_URID_Map& map)
    {
        const auto mapUri = [&map] (const char* uri) { return map.map (map.handle, uri); };
        const auto intType = mapUri (LV2_ATOM__Int);

        // The outer loop sets the preference: a maximum length wins over a nominal one wherever
        // the two stand in the host's list. The list ends at key 0, and a negative length counts
        // as 0.
        for (const auto* keyUri : { LV2_BUF_SIZE__maxBlockLength, LV2_BUF_SIZE__nominalBlockLength })
            for (auto* option = options; option != nullptr && option->key != 0; ++option)
                if (option->key == mapUri (keyUri) && option->type == intType && option->value != nullptr)
                    return jmax (0, *static_cast<const int32_t*> (option->value));

        return 0;
    }
}

VRXLv2PluginInstance::VRXLv2PluginInstance (const VRXLv2Bundle::Plugin& plugin, double rate, const LV2_Feature* const* features)
    : processor (VRXLv2Bundle::createProcessor (plugin)),
      layout { 0, (uint32) plugin.numChannels },
      sampleRate (rate)
{
    if (processor == nullptr)
        return;

    parameters = VRXLv2ControlPort::findParameters (*processor);
    layout.numControls = (uint32) parameters.size();
    controls = std::make_unique<Control[]> ((size_t) parameters.size());
    stopListeningToParameters();
    readFeatures (features);
}

VRXLv2PluginInstance::~VRXLv2PluginInstance() = default;

void VRXLv2PluginInstance::readFeatures (const LV2_Feature* const* features)
{
    const auto* map = static_cast<const LV2_URID_Map*> (VRXLv2Feature::find (features, LV2_URID__map));
    const auto* options = static_cast<const LV2_Options_Option*> (VRXLv2Feature::find (features, LV2_OPTIONS__options));

    if (map == nullptr)
        return; // no state without URIDs; everything else works

    stateKey = map->map (map->handle, VRXLv2Bundle::stateKey);
    chunkType = map->map (map->handle, LV2_ATOM__Chunk);

    // However long the announced blocks, the processor prepares for a bounded one and takes
    // longer blocks in pieces; without an announcement too.
    if (const auto length = findBlockLength (options, *map); length > 0)
        maxBlockSize = jmin (length, VRXProcessorBase::maxPreparedBlockSize);
}

void VRXLv2PluginInstance::stopListeningToParameters()
{
    for (auto* parameter : parameters)
        processor->parameters.removeParameterListener (parameter->paramID, processor.get());
}

// The tests run in port order, so each subtraction starts from a port at or above its base. With
// 10 controls in mono, 10 is enable, 11 latency, 12 the input and 13 the output; 14 and above are
// ignored.
void VRXLv2PluginInstance::connectPort (uint32 port, void* data) noexcept
{
    if (port < layout.numControls)
        controls[port].port = static_cast<const float*> (data);
    else if (port == layout.getEnablePort())
        enablePort = static_cast<const float*> (data);
    else if (port == layout.getLatencyPort())
        latencyPort = static_cast<float*> (data);
    else if (port < layout.getAudioOutputPort (0))
        inputs[port - layout.getAudioInputPort (0)] = static_cast<const float*> (data);
    else if (port < layout.getNumPorts())
        outputs[port - layout.getAudioOutputPort (0)] = static_cast<float*> (data);
}

void VRXLv2PluginInstance::activate() noexcept
{
    prepared = false;

    try
    {
        prepare();
        prepared = startPending = true;
    }
    catch (...)
    {
        // The host keeps running; run() stays silent until an activate() succeeds.
    }
}

void VRXLv2PluginInstance::prepare()
{
    // Values the host has already set count from the start, as a host's settings before
    // playback do, rather than ramping in from the defaults.
    applyControlPorts();
    processor->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    processor->prepareToPlay (sampleRate, maxBlockSize);
    bypassed.setSize ((int) layout.numChannels, maxBlockSize);
    processedShare.reset (sampleRate, bypassFadeSeconds);
}

void VRXLv2PluginInstance::deactivate()
{
    processor->releaseResources();
}

bool VRXLv2PluginInstance::audioPortsConnected() const noexcept
{
    for (uint32 channel = 0; channel < layout.numChannels; ++channel)
        if (inputs[channel] == nullptr || outputs[channel] == nullptr)
            return false;

    return true;
}

bool VRXLv2PluginInstance::enablePortSaysProcess() const noexcept
{
    // Above zero processes; zero, below and NaN bypass.
    return enablePort == nullptr || *enablePort > 0.0f;
}

void VRXLv2PluginInstance::run (uint32 numSamples) noexcept
{
    applyControlPorts();

    if (! audioPortsConnected())
        return;

    if (! prepared)
    {
        clearOutputs (numSamples);
        return;
    }

    startBlock();

    // The processor works in place on the output buffers; an input may be the same buffer.
    for (uint32 channel = 0; channel < layout.numChannels; ++channel)
        if (inputs[channel] != outputs[channel])
            std::copy (inputs[channel], inputs[channel] + numSamples, outputs[channel]);

    // Whole, as the processor splits a long block itself and meters all of it; in pieces only
    // while a fade runs, which the bypassed copy's buffer bounds.
    const auto piece = processedShare.isSmoothing() ? maxBlockSize : (int) numSamples;
    for (int start = 0; start < (int) numSamples; start += piece)
        processPiece (start, jmin (piece, (int) numSamples - start));

    if (latencyPort != nullptr)
        *latencyPort = (float) processor->getLatencySamples();
}

void VRXLv2PluginInstance::startBlock() noexcept
{
    const auto target = enablePortSaysProcess() ? 1.0f : 0.0f;

    if (! startPending)
    {
        processedShare.setTargetValue (target);
        return;
    }

    // The first block since activate(): nothing of an earlier activation, and no ramp
    // towards values set after activate(), is heard.
    processor->startAfresh();
    processedShare.setCurrentAndTargetValue (target);
    startPending = false;
}

void VRXLv2PluginInstance::processPiece (int start, int numSamples) noexcept
{
    std::array<float*, 2> channels { outputs[0] + start, outputs[1] != nullptr ? outputs[1] + start : nullptr };
    hostBlock.setDataToReferTo (channels.data(), (int) layout.numChannels, numSamples);

    if (! processedShare.isSmoothing())
    {
        if (processedShare.getTargetValue() > 0.0f)
            processor->processBlock (hostBlock, noMidi);
        else
            processor->processBlockBypassed (hostBlock, noMidi);

        return;
    }

    bypassedBlock.setDataToReferTo (bypassed.getArrayOfWritePointers(), (int) layout.numChannels, numSamples);

    for (int channel = 0; channel < (int) layout.numChannels; ++channel)
        bypassedBlock.copyFrom (channel, 0, hostBlock, channel, 0, numSamples);

    processor->processBlockBypassed (bypassedBlock, noMidi);
    processor->processBlock (hostBlock, noMidi);
    crossfadeWithBypassed (numSamples);
}

void VRXLv2PluginInstance::crossfadeWithBypassed (int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // At either end of the fade one of the two signals is taken exactly.
        const auto share = processedShare.getNextValue();

        for (int channel = 0; channel < (int) layout.numChannels; ++channel)
        {
            auto& sample = hostBlock.getWritePointer (channel)[i];
            sample = sample * share + bypassedBlock.getSample (channel, i) * (1.0f - share);
        }
    }
}

void VRXLv2PluginInstance::clearOutputs (uint32 numSamples) noexcept
{
    for (uint32 channel = 0; channel < layout.numChannels; ++channel)
        std::fill (outputs[channel], outputs[channel] + numSamples, 0.0f);
}

void VRXLv2PluginInstance::applyControlPorts() noexcept
{
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto& control = controls[(size_t) i];

        if (control.port == nullptr)
            continue;

        const auto value = *control.port;

        // A NaN lastValue differs from every value, so the first one always applies.
        if (std::isfinite (value) && value != control.lastValue.load (std::memory_order_relaxed))
        {
            // The parameter first: a window that sees the new port value finds it there.
            applyToParameter (i, value);
            control.lastValue.store (value);
        }
    }
}

// The listener gets the value converted back from its normalised form, so it sees what the
// parameter really holds. On a range of 0 to 10 in steps of 1, a port value of 12 becomes 1.0 and
// reaches the chain as 10.
void VRXLv2PluginInstance::applyToParameter (int index, float plainValue) noexcept
{
    auto& parameter = *parameters.getUnchecked (index);
    const auto normalised = parameter.convertTo0to1 (plainValue);
    parameter.setValue (normalised);
    processor->parameterChanged (parameter.paramID, parameter.convertFrom0to1 (normalised));
    // Raised after the new value is in place, so whoever takes the flag reads that value or a
    // newer one.
    controls[(size_t) index].listenersPending.store (true);
}

void VRXLv2PluginInstance::forgetPortValues() noexcept
{
    for (int i = 0; i < parameters.size(); ++i)
        controls[(size_t) i].lastValue.store (std::numeric_limits<float>::quiet_NaN());
}

void VRXLv2PluginInstance::deliverParameterChanges()
{
    for (int i = 0; i < parameters.size(); ++i)
    {
        if (controls[(size_t) i].listenersPending.exchange (false))
        {
            auto& parameter = *parameters.getUnchecked (i);
            parameter.sendValueChangedMessageToListeners (parameter.getValue());
        }
    }
}

LV2_State_Status VRXLv2PluginInstance::store (LV2_State_Store_Function storeValue, LV2_State_Handle handle)
{
    if (stateKey == 0)
        return LV2_STATE_ERR_NO_FEATURE;

    // The parameter state writes a value into the saved tree only once it has heard of it.
    deliverParameterChanges();
    MemoryBlock block;
    processor->getStateInformation (block);
    return storeValue (handle, stateKey, block.getData(), block.getSize(), chunkType,
                       LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status VRXLv2PluginInstance::restore (LV2_State_Retrieve_Function retrieveValue, LV2_State_Handle handle)
{
    if (stateKey == 0)
        return LV2_STATE_ERR_NO_FEATURE;

    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const auto* data = retrieveValue (handle, stateKey, &size, &type, &flags);

    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;

    if (type != chunkType || size > (size_t) std::numeric_limits<int>::max())
        return LV2_STATE_ERR_BAD_TYPE;

    processor->setStateInformation (data, (int) size);
    // The ports hold the values the host restores with the state; the next run() applies
    // them again over what the state block set.
    forgetPortValues();
    return LV2_STATE_SUCCESS;
}
} // namespace juce
