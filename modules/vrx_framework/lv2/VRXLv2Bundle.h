#pragma once

namespace juce
{
/**
    What the LV2 bundle holds, as the build names it (the VRX_LV2_* definitions): one plug-in
    per channel layout around the product's processor, and the window they share. The window
    and the state key are named after the first, stereo, plug-in.
*/
struct VRXLv2Bundle
{
    struct Plugin
    {
        const char* uri;
        const char* name;
        int numChannels;
    };

    static const std::array<Plugin, 2> plugins;
    static const char* const uiUri;
    static const char* const binaryName;
    static const char* const makerName;
    static const char* const makerHomePage;
    /** The state property that holds the processor's state block. */
    static const char* const stateKey;

    /** The product's processor with the plug-in's channel layout on both buses. */
    static std::unique_ptr<VRXAudioProcessorBase> createProcessor (const Plugin& plugin);
};
} // namespace juce
