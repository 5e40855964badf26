#pragma once

#include "ChildProgram.h"

#include <juce_core/juce_core.h>

/**
    Debian's Ardour 7 run headless (its Lua session tool, ardour7-lua) in a home folder of
    its own, where it finds the built plug-ins and nothing else the user has installed:
    ~/.lv2 links the LV2 bundle, ~/.vst3 the VST3 bundle with Ardour's own scan of it in
    its cache (headless Ardour scans no VST3 itself) and the VST3 preset folder under
    presets/MAKER, and Ardour's configuration holds the test's Lua processors. The folder goes when the object does.
*/
class ArdourHost
{
public:
    struct Run
    {
        ChildExit exit;
        juce::String output; // stdout and stderr together
    };

    /** Why Ardour cannot run here, or empty text when its Lua session tool is installed. */
    static juce::String findMissingTool();

    /** vst3Presets is the folder of the VST3 preset files, named after the plug-in inside a
        folder named after its maker, as hosts look for them. */
    ArdourHost (const juce::File& vst3Bundle, const juce::File& vst3Presets, const juce::File& lv2Bundle, const juce::File& scriptFolder);
    ~ArdourHost();

    /** Empty when the home folder is ready, else what went wrong (with the scanner's output). */
    const juce::String& getSetupError() const noexcept { return setupError; }

    /** Runs a Lua script of the script folder with arguments, killed after `timeoutSeconds`. */
    Run runScript (const juce::String& scriptName, const juce::StringArray& arguments, int timeoutSeconds) const;

private:
    juce::String installPlugins (const juce::File& vst3Bundle, const juce::File& vst3Presets, const juce::File& lv2Bundle) const;
    juce::String installConfiguration (const juce::File& scriptFolder) const;
    /** Runs `command` (its program given by its path) in the home folder's environment. */
    Run runTool (const juce::StringArray& command, int timeoutSeconds, const juce::StringArray& extraEnvironment = {}) const;

    const juce::File home;
    const juce::File scriptFolder;
    juce::String setupError;
};
