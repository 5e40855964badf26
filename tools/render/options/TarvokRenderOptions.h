#pragma once

#include "TarvokParameterSettings.h"

/** What the command line asks for, checked for form (not yet against files). The options,
    how each is read and its help stand in one table. */
class TarvokRenderOptions
{
public:
    /** Throws a usage failure for an unknown option, a missing or malformed value. */
    static TarvokRenderOptions parse (const juce::StringArray& arguments);

    /** The help text; parameter ranges are read from the processor's parameters. */
    static juce::String usage (juce::AudioProcessor& processor);

    /** Every name the options go by, short and long ("-o", "--output"), as parse takes them. */
    static juce::StringArray optionNames();

    static constexpr int defaultBlockSize = 512;
    static constexpr int maxBlockSize = 65536;
    static constexpr int maxJobs = 256;
    static constexpr int defaultPlotGainRange = 12, maxPlotGainRange = 48;

    juce::StringArray inputs;
    juce::String output, presetName, stateFile, saveStateFile, demoDryFile, automationFile, plotFile;
    TarvokParameterSettings parameters;
    int bitDepth = 0; // 0: chosen from the input
    int blockSize = defaultBlockSize;
    int jobs = 0; // 0: one per core
    int plotGainRange = defaultPlotGainRange; // dB above and below 0 on the picture's gain axis
    bool demo = false, force = false, stereo = false, quiet = false, json = false, matchDry = false, noMeter = false;
    bool showHelp = false, showVersion = false, listPresets = false;
};
