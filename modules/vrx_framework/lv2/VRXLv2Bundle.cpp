/*
 * Names the bundle's plug-ins from the build's definitions and creates the processor behind either
 * one, with the same channel set on its input and output bus.
 */
#include "VRXLv2.h"

namespace juce
{
const std::array<VRXLv2Bundle::Plugin, 2> VRXLv2Bundle::plugins {{
    { VRX_LV2_URI, VRX_LV2_NAME, 2 },
    { VRX_LV2_MONO_URI, VRX_LV2_NAME " Mono", 1 },
}};

const char* const VRXLv2Bundle::uiUri = VRX_LV2_URI "#ui";
const char* const VRXLv2Bundle::binaryName = VRX_LV2_BINARY;
const char* const VRXLv2Bundle::makerName = VRX_LV2_MAKER_NAME;
const char* const VRXLv2Bundle::makerHomePage = VRX_LV2_MAKER_HOME_PAGE;
const char* const VRXLv2Bundle::stateKey = VRX_LV2_URI "#state";

std::unique_ptr<VRXAudioProcessorBase> VRXLv2Bundle::createProcessor (const Plugin& plugin)
{
    // The processor then knows it is an LV2, as JUCE's own clients tell theirs.
    auto created = createPluginFilterOfType (AudioProcessor::wrapperType_LV2);
    std::unique_ptr<VRXAudioProcessorBase> processor (dynamic_cast<VRXAudioProcessorBase*> (created.get()));

    if (processor == nullptr)
        return nullptr;

    // The cast pointer owns the object from here, so the first owner lets go of it; after a failed
    // cast it still owned the object and deleted it on return.
    created.release();
    const auto channels = plugin.numChannels == 1 ? AudioChannelSet::mono() : AudioChannelSet::stereo();
    AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channels);
    layout.outputBuses.add (channels);
    // A refused layout gives null, and the processor is deleted with its owner.
    return processor->setBusesLayout (layout) ? std::move (processor) : nullptr;
}
} // namespace juce
