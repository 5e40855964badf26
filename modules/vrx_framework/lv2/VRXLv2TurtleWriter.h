#pragma once

namespace juce
{
/**
    Writes the bundle's description: manifest.ttl (what the bundle holds), dsp.ttl (each
    plug-in's ports, made from the processor's parameters, and the window) and presets.ttl
    (the factory presets, for every plug-in of the bundle).
*/
class VRXLv2TurtleWriter
{
public:
    /** A factory preset as the bundle stores it: a value for each control port, in port
        order, and the state block that the plug-in's state interface stores. */
    struct Preset
    {
        String name, description;
        Array<float> controlValues;
        MemoryBlock state;
    };

    /** Writes the files into the bundle folder; fails with the first file that could not be
        written, or before writing when two presets would share a URI. */
    static Result writeBundle (const File& bundle, const Array<VRXLv2ControlPort>& controls, const Array<Preset>& presets);

    static String createManifest (const Array<Preset>& presets);
    static String createPluginDescriptions (const Array<VRXLv2ControlPort>& controls);
    static String createPresets (const Array<VRXLv2ControlPort>& controls, const Array<Preset>& presets);

    /** The preset's URI: the plug-in's, with a fragment made from the preset's name. */
    static String presetUri (const VRXLv2Bundle::Plugin& plugin, const Preset& preset);

private:
    static Result checkPresetUris (const Array<Preset>& presets);
    static String describePreset (const VRXLv2Bundle::Plugin& plugin, const Preset& preset, const Array<VRXLv2ControlPort>& controls);
    static String describePlugin (const VRXLv2Bundle::Plugin& plugin, const Array<VRXLv2ControlPort>& controls);
    static String describePortGroups (const VRXLv2Bundle::Plugin& plugin);
    static String describeControlPort (uint32 index, const VRXLv2ControlPort& control);
    /** The port's unit: the standard one, or for a stepped range one that shows its steps. */
    static String describeUnit (const VRXLv2ControlPort& control);
    /** The URI of a stepped range's own unit, or empty for a port without one. */
    static String steppedUnitUri (const VRXLv2ControlPort& control);
    /** The description of each stepped range's own unit, once for both plug-ins. */
    static String describeSteppedUnits (const Array<VRXLv2ControlPort>& controls);
    static String describeEnableAndLatencyPorts (const VRXLv2PortLayout& layout);
    static String describeAudioPort (uint32 index, const VRXLv2Bundle::Plugin& plugin, bool isInput, int channel);
    static String describeUi();
};
} // namespace juce
