/*
 * Finds the built plug-in through JUCE's own format scanners and creates instances from the scan's
 * result. The constructor does all the scanning and leaves either a description or a text in
 * scanError. createInstance and getDescription dereference that description, so wasFound() must be
 * checked first.
 */
#include "HostedPlugin.h"

HostedPlugin::HostedPlugin (HostedFormat format)
{
    formats.addDefaultFormats();

    if (auto* pluginFormat = findFormat (format))
        scanError = format == HostedFormat::vst3 ? scanVst3Bundle (*pluginFormat) : scanLv2Bundle (*pluginFormat);
    else
        scanError = "this JUCE build hosts no " + getFormatName (format);

    // Points into `types`, which owns the descriptions; nothing changes that array after the
    // constructor.
    if (scanError.isEmpty())
        description = types.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::createInstance (double sampleRate, int blockSize, juce::String& error)
{
    return formats.createPluginInstance (*description, sampleRate, blockSize, error);
}

juce::String HostedPlugin::getFormatName (HostedFormat format)
{
    return format == HostedFormat::vst3 ? "VST3" : "LV2";
}

// Matches on the name that JUCE gives the format, so getFormatName must return exactly that
// spelling. Null means the format is not registered.
juce::AudioPluginFormat* HostedPlugin::findFormat (HostedFormat format) const
{
    for (auto* candidate : formats.getFormats())
        if (candidate->getName() == getFormatName (format))
            return candidate;

    return nullptr;
}

juce::String HostedPlugin::scanVst3Bundle (juce::AudioPluginFormat& format)
{
    format.findAllTypesForFile (types, TARVOK_HOST_VST3_BUNDLE);
    // Zero and several plug-ins both count as errors, so that getFirst() is never an arbitrary
    // choice.
    return types.size() == 1 ? juce::String() : "expected one plug-in in " TARVOK_HOST_VST3_BUNDLE;
}

juce::String HostedPlugin::scanLv2Bundle (juce::AudioPluginFormat& format)
{
    // Only the standard folders are known to the LV2 world until a search adds ours.
    const juce::FileSearchPath bundleFolder (juce::File (TARVOK_HOST_LV2_BUNDLE).getParentDirectory().getFullPathName());
    const auto identifiers = format.searchPathsForPlugins (bundleFolder, false, false);

    if (! identifiers.contains (TARVOK_HOST_LV2_URI))
        return "no plug-in " TARVOK_HOST_LV2_URI " next to " TARVOK_HOST_LV2_BUNDLE;

    // An LV2 plug-in is identified by its URI, not by a file path, so the URI is passed here.
    format.findAllTypesForFile (types, TARVOK_HOST_LV2_URI);
    return types.size() == 1 ? juce::String() : "expected one description of " TARVOK_HOST_LV2_URI;
}
