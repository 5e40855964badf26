#pragma once

#include <vrx_framework/vrx_framework.h>

/** A factory preset named on the command line, as the state block a host loads for it. */
struct TarvokPresetChoice
{
    juce::String name;
    juce::MemoryBlock state;

    /** The preset of that name (letter case ignored); throws a usage failure that lists the
        presets for any other name. */
    static TarvokPresetChoice find (const juce::String& name);

    /** What --list-presets prints: one line per preset, its name and what it is for. */
    static juce::String listing();
};
