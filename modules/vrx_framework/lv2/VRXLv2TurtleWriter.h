#pragma once

namespace juce
{
/**
    Writes the bundle's description: manifest.ttl (what the bundle holds), dsp.ttl (each
    plug-in's ports, made from the processor's parameters) and ui.ttl (the window).
*/
class VRXLv2TurtleWriter
{
public:
    /** Writes the three files into the bundle folder; fails with the first file that could not be written. */
    static Result writeBundle (const File& bundle, const Array<VRXLv2ControlPort>& controls);

    static String createManifest();
    static String createPluginDescriptions (const Array<VRXLv2ControlPort>& controls);
    static String createUiDescription();

private:
    static String describePlugin (const VRXLv2Bundle::Plugin& plugin, const Array<VRXLv2ControlPort>& controls);
    static String describePortGroups (const VRXLv2Bundle::Plugin& plugin);
    static String describeControlPort (uint32 index, const VRXLv2ControlPort& control);
    static String describeEnableAndLatencyPorts (const VRXLv2PortLayout& layout);
    static String describeAudioPort (uint32 index, const VRXLv2Bundle::Plugin& plugin, bool isInput, int channel);
};
} // namespace juce
