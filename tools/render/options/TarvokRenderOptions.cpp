#include "TarvokRenderOptions.h"
#include "TarvokAutomation.h"
#include "TarvokDryMatch.h"
#include "TarvokRenderFailure.h"
#include "TarvokRenderPlot.h"
#include "processor/TarvokParameters.h"

namespace
{
    struct ValueOption
    {
        const char* name;
        const char* parameterId;
        const char* placeholder;
    };

    struct SwitchOption
    {
        const char* name;
        const char* parameterId;
        const char* value;
    };

    const ValueOption parameterOptions[] = {
        { "--input-gain",  TarvokParameters::input,    "DB" },
        { "--punch",       TarvokParameters::punch,    "PERCENT" },
        { "--clip",        TarvokParameters::clip,     "PERCENT" },
        { "--mode",        TarvokParameters::clipMode, "soft|hard" },
        { "--mix",         TarvokParameters::mix,      "PERCENT" },
        { "--output-gain", TarvokParameters::output,   "DB" },
    };

    const SwitchOption switchOptions[] = {
        { "--punch-on",  TarvokParameters::punchBypass, "1" },
        { "--punch-off", TarvokParameters::punchBypass, "0" },
        { "--clip-on",   TarvokParameters::clipBypass,  "1" },
        { "--clip-off",  TarvokParameters::clipBypass,  "0" },
    };

    const juce::StringArray valueOptionNames { "-o", "--output", "--bits", "--block", "--preset", "--state",
                                               "--save-state", "--demo-dry", "--set", "--automate", "--jobs", "--plot",
                                               "--plot-range" };

    bool needsValue (const juce::String& name)
    {
        if (valueOptionNames.contains (name))
            return true;

        for (const auto& option : parameterOptions)
            if (name == option.name)
                return true;

        return false;
    }

    /** Options that name one thing (a file, a preset, a number): a second would silently win.
        Parameters may repeat, as --set does: they apply in command-line order. */
    bool takesOneValue (const juce::String& name)
    {
        return valueOptionNames.contains (name) && name != "--set";
    }

    juce::String longNameOf (const juce::String& name)
    {
        return name == "-o" ? "--output" : name;
    }

    juce::String helpLine (const juce::String& left, const juce::String& right)
    {
        const auto column = 24;
        auto line = "  " + left;
        line << (line.length() < column - 1 ? juce::String::repeatedString (" ", column - line.length()) : "\n" + juce::String::repeatedString (" ", column));
        return line + right + "\n";
    }
}

TarvokRenderOptions TarvokRenderOptions::parse (const juce::StringArray& arguments)
{
    TarvokRenderOptions options;
    bool onlyInputsFollow = false;
    juce::StringArray valuesGiven;

    for (int index = 0; index < arguments.size(); ++index)
    {
        const auto& argument = arguments[index];

        if (onlyInputsFollow || ! argument.startsWith ("-") || argument == "-")
        {
            options.inputs.add (argument);
            continue;
        }

        if (argument == "--")
        {
            onlyInputsFollow = true;
            continue;
        }

        auto name = argument.upToFirstOccurrenceOf ("=", false, false);
        const auto hasInlineValue = argument.containsChar ('=');

        if (! needsValue (name))
        {
            if (hasInlineValue || ! options.takeFlag (name))
                throw TarvokRenderFailure::usage ("unknown option " + TarvokRenderFailure::excerpt (argument) + " (see --help)");
            continue;
        }

        if (takesOneValue (name))
        {
            if (valuesGiven.contains (longNameOf (name)))
                throw TarvokRenderFailure::usage (name + " is given twice; it takes one value (see --help)");
            valuesGiven.add (longNameOf (name));
        }

        if (! hasInlineValue && index + 1 >= arguments.size())
            throw TarvokRenderFailure::usage (name + " needs a value (see --help)");

        // An empty value (an unset shell variable) would otherwise leave the option out unnoticed.
        const auto value = hasInlineValue ? argument.fromFirstOccurrenceOf ("=", false, false) : arguments[++index];
        if (value.isEmpty())
            throw TarvokRenderFailure::usage (name + " needs a value, not an empty one (see --help)");
        options.takeValue (name, value);
    }

    return options;
}

bool TarvokRenderOptions::takeFlag (const juce::String& name)
{
    for (const auto& option : switchOptions)
    {
        if (name == option.name)
        {
            parameters.add (option.parameterId, option.value, name);
            return true;
        }
    }

    if (name == "-f" || name == "--force")      force = true;
    else if (name == "--stereo")                stereo = true;
    else if (name == "-q" || name == "--quiet") quiet = true;
    else if (name == "--demo")                  demo = true;
    else if (name == "--json")                  json = true;
    else if (name == "--match-dry")             matchDry = true;
    else if (name == "--no-meter")              noMeter = true;
    else if (name == "-h" || name == "--help")  showHelp = true;
    else if (name == "--version")               showVersion = true;
    else if (name == "--list-presets")          listPresets = true;
    else                                        return false;

    return true;
}

bool TarvokRenderOptions::takeValue (const juce::String& name, const juce::String& value)
{
    for (const auto& option : parameterOptions)
    {
        if (name == option.name)
        {
            parameters.add (option.parameterId, value, name);
            return true;
        }
    }

    if (name == "-o" || name == "--output")  output = value;
    else if (name == "--preset")             presetName = value;
    else if (name == "--state")              stateFile = value;
    else if (name == "--save-state")         saveStateFile = value;
    else if (name == "--demo-dry")           demoDryFile = value;
    else if (name == "--automate")           automationFile = value;
    else if (name == "--plot")               plotFile = value;
    else if (name == "--set")                takeParameterAssignment (value);
    else if (name == "--block")              blockSize = parseInteger (name, value, 1, maxBlockSize);
    else if (name == "--jobs")               jobs = parseInteger (name, value, 1, maxJobs);
    else if (name == "--bits")                bitDepth = parseBitDepth (value);
    else if (name == "--plot-range")          plotGainRange = parseInteger (name, value, 1, maxPlotGainRange);
    else
        return false;

    return true;
}

void TarvokRenderOptions::takeParameterAssignment (const juce::String& assignment)
{
    if (! assignment.containsChar ('='))
        throw TarvokRenderFailure::usage ("--set " + TarvokRenderFailure::excerpt (assignment) + ": expected PARAMETER=VALUE, e.g. --set Clip=40 or --set paramClip=40");

    const auto parameterId = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    parameters.add (parameterId, assignment.fromFirstOccurrenceOf ("=", false, false), "--set " + TarvokRenderFailure::excerpt (parameterId));
}

int TarvokRenderOptions::parseBitDepth (const juce::String& value)
{
    const auto trimmed = value.trim();
    for (const auto depth : { 16, 24, 32 })
        if (trimmed == juce::String (depth))
            return depth;

    throw TarvokRenderFailure::usage ("--bits " + TarvokRenderFailure::excerpt (value) + ": use 16, 24 or 32 (float)");
}

int TarvokRenderOptions::parseInteger (const juce::String& name, const juce::String& value, int minimum, int maximum)
{
    const auto trimmed = value.trim();
    const auto isInteger = trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789") && trimmed.length() <= 6;

    if (! isInteger || trimmed.getIntValue() < minimum || trimmed.getIntValue() > maximum)
        throw TarvokRenderFailure::usage (name + " " + TarvokRenderFailure::excerpt (value) + ": expected a whole number from "
                                          + juce::String (minimum) + " to " + juce::String (maximum));

    return trimmed.getIntValue();
}

juce::String TarvokRenderOptions::usage (juce::AudioProcessor& processor)
{
    auto defaultOf = [&processor] (const char* parameterId)
    {
        return "default " + TarvokParameterSettings::find (processor, parameterId)->getCurrentValueAsText().toLowerCase();
    };
    auto rangeOf = [&processor, &defaultOf] (const char* parameterId)
    {
        return TarvokParameterSettings::describeRange (*TarvokParameterSettings::find (processor, parameterId))
               + ", " + defaultOf (parameterId);
    };

    juce::String text;
    text << "Usage: tarvok-render [options] INPUT...\n"
         << "       tarvok-render --demo [-o OUTPUT] [options]\n\n"
         << "Renders WAV, AIFF or FLAC files through " << TARVOK_PRODUCT_NAME << " block by block, as a host\n"
         << "does: mono or stereo, at the file's own sample rate. The output format follows the\n"
         << "output's extension (.wav, .aif/.aiff, .flac).\n\n"
         << "Output:\n"
         << helpLine ("-o, --output PATH", "the output file, or a folder that takes the outputs under")
         << helpLine ("", "their inputs' names (needed for several inputs). Without")
         << helpLine ("", "-o: NAME-tarvok.EXT beside each input, no file for --demo")
         << helpLine ("-f, --force", "replace existing output files")
         << helpLine ("--bits 16|24|32", "output bit depth, 32 = float (WAV only); default: the")
         << helpLine ("", "input's (float stays float), 24 for --demo")
         << helpLine ("--stereo", "render a mono input to stereo")
         << helpLine ("--block N", "block size in samples, 1 to " + juce::String (maxBlockSize)
                                   + " (default " + juce::String (defaultBlockSize) + ")")
         << helpLine ("--jobs N", "threads to use, 1 to " + juce::String (maxJobs) + " (default: one per core, here "
                                  + juce::String (juce::SystemStats::getNumCpus()) + "):")
         << helpLine ("", "up to N files render at once, and the threads left over")
         << helpLine ("", "run each file's meters beside it; the outputs and figures")
         << helpLine ("", "are the same for any N")
         << "\nParameters (plain units, rounded to the parameter's step as the window does;\n"
         << "applied after --preset or --state):\n";

    for (const auto& option : parameterOptions)
        text << helpLine (juce::String (option.name) + " " + option.placeholder, rangeOf (option.parameterId));

    text << helpLine ("--punch-on, --punch-off", "switch the punch stage (" + defaultOf (TarvokParameters::punchBypass) + ")")
         << helpLine ("--clip-on, --clip-off", "switch the clip stage (" + defaultOf (TarvokParameters::clipBypass) + ")")
         << helpLine ("--set PARAMETER=VALUE", "any parameter by identifier or name (Clip, \"Clip - Mode\");")
         << helpLine ("", "switches 0/1/on/off, mode 0/1/soft/hard. Identifiers:");

    juce::StringArray ids;
    for (const auto* parameterId : TarvokParameters::allIds)
        ids.add (parameterId);
    text << helpLine ("", ids.joinIntoString (", ", 0, 4) + ",")
         << helpLine ("", ids.joinIntoString (", ", 4, 4))
         << helpLine ("--automate FILE", "automation, one point per line: TIME PARAMETER VALUE")
         << helpLine ("", "(seconds, identifier or name, plain units), separated by")
         << helpLine ("", "spaces or commas; # starts a comment. Linear between a")
         << helpLine ("", "parameter's points (switches and mode step); before its")
         << helpLine ("", "first point a parameter keeps its value from the state and")
         << helpLine ("", "the options above. Applied between blocks, which split at")
         << helpLine ("", "the points (never shorter than "
                              + juce::String (TarvokAutomation::minimumBlockLength) + " samples for a split)")
         << "\nPresets and state:\n"
         << helpLine ("--preset NAME", "start from a factory preset, as a host loads it")
         << helpLine ("--list-presets", "list the factory presets")
         << helpLine ("--state FILE", "load a state block saved by the plug-in")
         << helpLine ("--save-state FILE", "write the state in force, after the settings above")
         << "\nDemo:\n"
         << helpLine ("--demo", "render 8 s of built-in drums and bass (48 kHz stereo)")
         << helpLine ("--demo-dry FILE", "also write the unprocessed demo, for comparison")
         << "\nReports:\n"
         << helpLine ("--json", "the summary as one JSON object per file and line, keys:")
         << helpLine ("", "input_file, output_file, preset, output_format, output_bits,")
         << helpLine ("", "output_channels, sample_rate_hz, duration_s, render_time_s,")
         << helpLine ("", "realtime_factor, input and output {sample_peak_dbfs,")
         << helpLine ("", "true_peak_dbtp, clip_lights, integrated_lufs,")
         << helpLine ("", "loudness_range_lu, max_momentary_lufs, max_short_term_lufs}")
         << helpLine ("", "(the output as the file holds it), output_float (the same")
         << helpLine ("", "and the two changes before an integer file clamped it; null")
         << helpLine ("", "when it did not), rms_change_db, loudness_gain_lu,")
         << helpLine ("", "clipped_samples, dry_file, dry_gain_db, dry_match_lufs,")
         << helpLine ("", "output_trim_db, dry_peak_dbfs, dry_clipped_samples, parameters")
         << helpLine ("", "{identifier: value}, automated [identifiers], warnings;")
         << helpLine ("", "null where there is no value")
         << helpLine ("--plot FILE.png", "a " + juce::String (TarvokRenderPlot::width) + " x " + juce::String (TarvokRenderPlot::height)
                                         + " picture of the render: input and output")
         << helpLine ("", "RMS level over time, when the clip lights would have lit,")
         << helpLine ("", "and the gain over time. With several inputs, one picture")
         << helpLine ("", "per file beside its output: OUTPUTNAME-FILE.png")
         << helpLine ("--plot-range DB", "the gain axis spans -DB to +DB on every picture, so that")
         << helpLine ("", "pictures compare; 1 to " + juce::String (maxPlotGainRange) + " (default "
                              + juce::String (defaultPlotGainRange) + ")")
         << helpLine ("--no-meter", "skip loudness and true peak (the costly figures): peaks,")
         << helpLine ("", "RMS, clip lights and clipped samples are still counted")
         << helpLine ("--match-dry", "write the dry signal at the processed file's integrated")
         << helpLine ("", "loudness, for an A/B by character rather than level: the")
         << helpLine ("", "--demo-dry file, or NAME-dry.EXT beside each output. Where")
         << helpLine ("", "the dry copy would peak above " + juce::String ((int) TarvokDryMatch::ceilingDbtp)
                              + " dBTP there, or the output")
         << helpLine ("", "above 0 dBTP, both are matched lower and the output is")
         << helpLine ("", "rendered again at that level: neither copy clips")
         << "\nOther:\n"
         << helpLine ("-q, --quiet", "no progress bar and no text summary (--json still prints)")
         << helpLine ("-h, --help", "show this help")
         << helpLine ("--version", "show the version")
         << "\nThe summary (text or JSON) goes to stdout; the progress bar to stderr, on a\n"
         << "terminal only. Loudness per ITU-R BS.1770 / EBU R 128, measured by libebur128.\n"
         << "Levels and gains above 0 carry a +; the loudness range, a width, does not.\n"
         << "Warnings (a file shorter than its header claims, rounded values, clipped\n"
         << "integer outputs when no summary says so) go to stderr.\n"
         << "Exit status: 0 done, 1 file or processing error (also an existing output\n"
         << "without --force), 2 usage error, 130 interrupted.\n";
    return text;
}
