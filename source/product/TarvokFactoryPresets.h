#pragma once

#include <optional>
#include <vrx_framework/vrx_framework.h>

/**
    The factory presets: one row per job, every parameter in plain units. The build writes
    the VST3 preset files and the LV2 bundle's presets from this table, and tarvok-render
    takes a preset by name, so every host and the renderer load the same settings.
*/
class TarvokFactoryPresets
{
public:
    static juce::Array<juce::VRXFactoryPreset> all();

    /** The preset of that name (letter case ignored), or nothing. */
    static std::optional<juce::VRXFactoryPreset> find (const juce::String& name);

private:
    struct Row
    {
        const char* name;
        const char* description;
        float input, punch;
        bool punchOn;
        float clip;
        int clipMode; // 0 soft, 1 hard
        bool clipOn;
        float mix, output;
    };

    static juce::VRXFactoryPreset fromRow (const Row& row);
    static const Row rows[];
};
