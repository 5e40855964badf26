/*
 * Reads the command line into a TarvokRenderOptions and prints the help, both from one static
 * table. A row pairs its names with a function that writes into the options and one that yields
 * help text, so a new row reaches parse, optionNames and usage together. parse goes through the
 * arguments once, left to right, and throws a usage failure at the first one it cannot accept.
 * Parameter options merely record their text; whether a parameter exists and takes the value is
 * decided later, in TarvokParameterSettings::applyTo, which needs a processor.
 */
#include "TarvokRenderOptions.h"
#include "TarvokAutomation.h"
#include "TarvokDryMatch.h"
#include "TarvokRenderFailure.h"
#include "TarvokRenderPlot.h"
#include "processor/TarvokParameters.h"

namespace
{
    using Options = TarvokRenderOptions;

    enum class Takes
    {
        nothing,  // a flag
        oneValue, // names one thing (a file, a preset, a number): given twice, the second would silently win
        values    // parameters, which apply in command-line order and may repeat
    };

    /** One row of the command line: its names, what it takes, what it does and its help. */
    struct Option
    {
        juce::StringArray names; // the short one first: "-o", "--output"
        juce::String placeholder; // "PATH"; empty for a flag
        Takes takes;
        std::function<void (Options&, const juce::String& name, const juce::String& value)> apply;
        std::function<juce::String (juce::AudioProcessor&)> help; // lines after the first continue in the column
    };

    // Groups rows under a heading for the help. Parsing ignores the grouping, so a row can move
    // between sections without changing what the command line accepts.
    struct Section
    {
        juce::String heading;
        std::vector<Option> options;
    };

    std::function<juce::String (juce::AudioProcessor&)> text (const juce::String& help)
    {
        // Wraps fixed help in the same function type as help that reads the processor, so a row
        // can hold either. The string is captured by value because the returned function outlives
        // the argument.
        return [help] (juce::AudioProcessor&) { return help; };
    }

    int parseInteger (const juce::String& name, const juce::String& value, int minimum, int maximum)
    {
        const auto trimmed = value.trim();
        // Digits alone are accepted, so signs, decimals and inner spaces are refused. The limit of
        // six characters keeps the number at 999999 or less, well inside int, before getIntValue
        // runs. Leading zeros count towards it: "000512" gives 512, "0000512" is refused.
        const auto isInteger = trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789") && trimmed.length() <= 6;

        if (! isInteger || trimmed.getIntValue() < minimum || trimmed.getIntValue() > maximum)
            throw TarvokRenderFailure::usage (name + " " + TarvokRenderFailure::excerpt (value) + ": expected a whole number from "
                                              + juce::String (minimum) + " to " + juce::String (maximum));

        return trimmed.getIntValue();
    }

    int parseBitDepth (const juce::String& value)
    {
        const auto trimmed = value.trim();
        // The text itself is compared, not a number, so "024" and "24.0" are refused although
        // parseInteger would take the first.
        for (const auto depth : { 16, 24, 32 })
            if (trimmed == juce::String (depth))
                return depth;

        throw TarvokRenderFailure::usage ("--bits " + TarvokRenderFailure::excerpt (value) + ": use 16, 24 or 32 (float)");
    }

    void takeParameterAssignment (Options& options, const juce::String& assignment)
    {
        if (! assignment.containsChar ('='))
            throw TarvokRenderFailure::usage ("--set " + TarvokRenderFailure::excerpt (assignment)
                                              + ": expected PARAMETER=VALUE, e.g. --set Clip=40 or --set paramClip=40");

        // The split is at the first equals sign, so any later one stays in the value. For
        // --set=Clip=40, parse has already cut off "--set" and passes "Clip=40", which becomes
        // "Clip" and "40" here. Neither half is judged yet; the third argument, "--set Clip", lets
        // a later failure point back to this option.
        const auto parameterId = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
        options.parameters.add (parameterId, assignment.fromFirstOccurrenceOf ("=", false, false),
                                "--set " + TarvokRenderFailure::excerpt (parameterId));
    }

    juce::String defaultOf (juce::AudioProcessor& processor, const char* parameterId)
    {
        // This prints the current value, which is the default only as long as the processor's
        // parameters have not been changed, so usage should be given one in its initial state. The
        // identifier must belong to a ranged parameter of that processor, because the result of
        // find is dereferenced directly.
        return "default " + TarvokParameterSettings::find (processor, parameterId)->getCurrentValueAsText().toLowerCase();
    }

    Option flag (juce::StringArray names, bool Options::* field, const juce::String& help)
    {
        // The row stores a pointer to a member rather than to a variable, so the static table can
        // write into whichever options object parse hands it. A flag can only turn its field on,
        // so repeating it changes nothing.
        return { std::move (names), {}, Takes::nothing, [field] (Options& options, auto&, auto&) { options.*field = true; }, text (help) };
    }

    Option file (juce::StringArray names, const char* placeholder, juce::String Options::* field,
                 std::function<juce::String (juce::AudioProcessor&)> help)
    {
        // Stores the text exactly as given, without trimming it or looking at the disk. It serves
        // any option with one free-form text value, the preset name included.
        return { std::move (names), placeholder, Takes::oneValue,
                 [field] (Options& options, auto&, const juce::String& value) { options.*field = value; }, std::move (help) };
    }

    Option integer (const char* name, const char* placeholder, int Options::* field, int minimum, int maximum,
                    std::function<juce::String (juce::AudioProcessor&)> help)
    {
        // The limits are captured when the row is built and checked when the option is read. The
        // name passed on is the one the user typed, so the failure message quotes it.
        return { { name }, placeholder, Takes::oneValue,
                 [field, minimum, maximum] (Options& options, const juce::String& optionName, const juce::String& value)
                 { options.*field = parseInteger (optionName, value, minimum, maximum); },
                 std::move (help) };
    }

    /** A parameter in plain units; its help is its range and default. */
    Option parameter (const char* name, const char* parameterId, const char* placeholder)
    {
        // Takes::values lets the option repeat, and each use is recorded in order. The lambdas
        // keep parameterId as a bare pointer inside a static table, so it must point to text that
        // lasts as long as the program, as a string literal does.
        return { { name }, placeholder, Takes::values,
                 [parameterId] (Options& options, const juce::String& optionName, const juce::String& value)
                 { options.parameters.add (parameterId, value, optionName); },
                 [parameterId] (juce::AudioProcessor& processor)
                 {
                     return TarvokParameterSettings::describeRange (*TarvokParameterSettings::find (processor, parameterId))
                            + ", " + defaultOf (processor, parameterId);
                 } };
    }

    /** A stage's on and off switches. */
    Option stageSwitch (const char* on, const char* off, const char* parameterId, const char* stage)
    {
        // Both names share one row and one parameter, and the name typed selects "1" or "0".
        // Giving both is not refused: the two settings are recorded in order, and applyTo sets the
        // later one last. The name is captured as a bare pointer, so it too must outlast the
        // table.
        return { { on, off }, {}, Takes::nothing,
                 [parameterId, on] (Options& options, const juce::String& optionName, auto&)
                 { options.parameters.add (parameterId, optionName == on ? "1" : "0", optionName); },
                 [parameterId, stage] (juce::AudioProcessor& processor)
                 { return juce::String ("switch the ") + stage + " stage (" + defaultOf (processor, parameterId) + ")"; } };
    }

    juce::String identifierLines()
    {
        juce::StringArray ids;
        for (const auto* parameterId : TarvokParameters::allIds)
            ids.add (parameterId);
        // The arguments are a start index and a count, so the first line holds identifiers 0 to 3
        // and the second 4 to 7. A ninth identifier would be missing from the help until a further
        // line is joined here.
        return ids.joinIntoString (", ", 0, 4) + ",\n" + ids.joinIntoString (", ", 4, 4);
    }

    const std::vector<Section>& sections()
    {
        // Built on the first call and kept until the program ends, so pointers to its rows stay
        // valid; find returns such pointers and parse compares them. Rows appear in the help in
        // this order. Names must be unique across the sections, because find stops at the first
        // row that has the name.
        static const std::vector<Section> table {
            { "Output:", {
                file ({ "-o", "--output" }, "PATH", &Options::output,
                      text ("the output file, or a folder that takes the outputs under\n"
                            "their inputs' names (needed for several inputs). Without\n"
                            "-o: NAME-tarvok.EXT beside each input, no file for --demo")),
                flag ({ "-f", "--force" }, &Options::force, "replace existing output files"),
                { { "--bits" }, "16|24|32", Takes::oneValue,
                  [] (Options& options, auto&, const juce::String& value) { options.bitDepth = parseBitDepth (value); },
                  text ("output bit depth, 32 = float (WAV only); default: the\n"
                        "input's (float stays float), 24 for --demo") },
                flag ({ "--stereo" }, &Options::stereo, "render a mono input to stereo"),
                integer ("--block", "N", &Options::blockSize, 1, Options::maxBlockSize,
                         text ("block size in samples, 1 to " + juce::String (Options::maxBlockSize)
                               + " (default " + juce::String (Options::defaultBlockSize) + ")")),
                integer ("--jobs", "N", &Options::jobs, 1, Options::maxJobs,
                         [] (juce::AudioProcessor&)
                         {
                             // A lambda rather than text(), so the core count is read when the
                             // help is printed, not when the table is built.
                             return "threads to use, 1 to " + juce::String (Options::maxJobs) + " (default: one per core, here "
                                    + juce::String (juce::SystemStats::getNumCpus()) + "):\n"
                                    "up to N files render at once, and the threads left over\n"
                                    "run each file's meters beside it; the outputs and figures\n"
                                    "are the same for any N";
                         }) } },

            { "Parameters (plain units, rounded to the parameter's step as the window does;\n"
              "applied after --preset or --state):", {
                parameter ("--input-gain",  TarvokParameters::input,    "DB"),
                parameter ("--punch",       TarvokParameters::punch,    "PERCENT"),
                parameter ("--clip",        TarvokParameters::clip,     "PERCENT"),
                parameter ("--mode",        TarvokParameters::clipMode, "soft|hard"),
                parameter ("--mix",         TarvokParameters::mix,      "PERCENT"),
                parameter ("--output-gain", TarvokParameters::output,   "DB"),
                stageSwitch ("--punch-on", "--punch-off", TarvokParameters::punchBypass, "punch"),
                stageSwitch ("--clip-on", "--clip-off", TarvokParameters::clipBypass, "clip"),
                { { "--set" }, "PARAMETER=VALUE", Takes::values,
                  [] (Options& options, auto&, const juce::String& value) { takeParameterAssignment (options, value); },
                  text ("any parameter by identifier or name (Clip, \"Clip - Mode\");\n"
                        "switches 0/1/on/off, mode 0/1/soft/hard. Identifiers:\n" + identifierLines()) },
                file ({ "--automate" }, "FILE", &Options::automationFile,
                      text ("automation, one point per line: TIME PARAMETER VALUE\n"
                            "(seconds, identifier or name, plain units), separated by\n"
                            "spaces or commas; # starts a comment. Linear between a\n"
                            "parameter's points (switches and mode step); before its\n"
                            "first point a parameter keeps its value from the state and\n"
                            "the options above. Applied between blocks, which split at\n"
                            "the points (never shorter than " + juce::String (TarvokAutomation::minimumBlockLength)
                            + " samples for a split)")) } },

            { "Presets and state:", {
                file ({ "--preset" }, "NAME", &Options::presetName, text ("start from a factory preset, as a host loads it")),
                flag ({ "--list-presets" }, &Options::listPresets, "list the factory presets"),
                file ({ "--state" }, "FILE", &Options::stateFile, text ("load a state block saved by the plug-in")),
                file ({ "--save-state" }, "FILE", &Options::saveStateFile, text ("write the state in force, after the settings above")) } },

            { "Demo:", {
                flag ({ "--demo" }, &Options::demo, "render 8 s of built-in drums and bass (48 kHz stereo)"),
                file ({ "--demo-dry" }, "FILE", &Options::demoDryFile, text ("also write the unprocessed demo, for comparison")) } },

            { "Reports:", {
                flag ({ "--json" }, &Options::json,
                      "the summary as one JSON object per file and line, keys:\n"
                      "input_file, output_file, preset, output_format, output_bits,\n"
                      "output_channels, sample_rate_hz, duration_s, render_time_s,\n"
                      "realtime_factor, input and output {sample_peak_dbfs,\n"
                      "true_peak_dbtp, clip_lights, integrated_lufs,\n"
                      "loudness_range_lu, max_momentary_lufs, max_short_term_lufs}\n"
                      "(the output as the file holds it), output_float (the same\n"
                      "and the two changes before an integer file clamped it; null\n"
                      "when it did not), rms_change_db, loudness_gain_lu,\n"
                      "clipped_samples, dry_file, dry_gain_db, dry_match_lufs,\n"
                      "output_trim_db, dry_peak_dbfs, dry_clipped_samples, parameters\n"
                      "{identifier: value}, automated [identifiers], warnings;\n"
                      "null where there is no value"),
                file ({ "--plot" }, "FILE.png", &Options::plotFile,
                      text ("a " + juce::String (TarvokRenderPlot::width) + " x " + juce::String (TarvokRenderPlot::height)
                            + " picture of the render: input and output\n"
                            "RMS level over time, when the clip lights would have lit,\n"
                            "and the gain over time. With several inputs, one picture\n"
                            "per file beside its output: OUTPUTNAME-FILE.png")),
                integer ("--plot-range", "DB", &Options::plotGainRange, 1, Options::maxPlotGainRange,
                         text ("the gain axis spans -DB to +DB on every picture, so that\n"
                               "pictures compare; 1 to " + juce::String (Options::maxPlotGainRange) + " (default "
                               + juce::String (Options::defaultPlotGainRange) + ")")),
                flag ({ "--no-meter" }, &Options::noMeter,
                      "skip loudness and true peak (the costly figures): peaks,\n"
                      "RMS, clip lights and clipped samples are still counted"),
                flag ({ "--match-dry" }, &Options::matchDry,
                      "write the dry signal at the processed file's integrated\n"
                      "loudness, for an A/B by character rather than level: the\n"
                      "--demo-dry file, or NAME-dry.EXT beside each output. Where\n"
                      "the dry copy would peak above " + juce::String ((int) TarvokDryMatch::ceilingDbtp)
                      + " dBTP there, or the output\n"
                      "above 0 dBTP, both are matched lower and the output is\n"
                      "rendered again at that level: neither copy clips") } },

            { "Other:", {
                flag ({ "-q", "--quiet" }, &Options::quiet, "no progress bar and no text summary (--json still prints)"),
                flag ({ "-h", "--help" }, &Options::showHelp, "show this help"),
                flag ({ "--version" }, &Options::showVersion, "show the version") } },
        };
        return table;
    }

    const Option* find (const juce::String& name)
    {
        // Names must match in full, including letter case: a shortened form such as "--out" finds
        // nothing, and parse reports it as unknown.
        for (const auto& section : sections())
            for (const auto& option : section.options)
                if (option.names.contains (name))
                    return &option;
        return nullptr;
    }

    juce::String helpFor (const Option& option, juce::AudioProcessor& processor)
    {
        const auto column = 24;
        auto left = "  " + option.names.joinIntoString (", ") + (option.placeholder.isEmpty() ? "" : " " + option.placeholder);
        // Names that leave fewer than two spaces before the column get a line of their own. "  -o,
        // --output PATH" has 19 characters, so 5 spaces bring it to 24; "  --set PARAMETER=VALUE"
        // has 23, so its help starts on the next line.
        left << (left.length() < column - 1 ? juce::String::repeatedString (" ", column - left.length())
                                            : "\n" + juce::String::repeatedString (" ", column));

        juce::StringArray lines;
        // Help text is split at its line breaks so that each continuation line can be indented to
        // the same column as the first.
        lines.addLines (option.help (processor));
        return left + lines.joinIntoString ("\n" + juce::String::repeatedString (" ", column)) + "\n";
    }
}

TarvokRenderOptions TarvokRenderOptions::parse (const juce::StringArray& arguments)
{
    TarvokRenderOptions options;
    bool onlyInputsFollow = false;
    // Holds the rows that have already had their one value. Flags and repeatable options are never
    // entered.
    std::vector<const Option*> valuesGiven;

    for (int index = 0; index < arguments.size(); ++index)
    {
        const auto& argument = arguments[index];

        // A lone "-" counts as an input, and so does anything after "--", even if it starts with a
        // dash. Option values do not reach this test when they stand as separate arguments,
        // because the code below has already stepped past them; that is how "--input-gain -6"
        // works.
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

        // Without an equals sign this returns the whole argument, so "--mix" and "--mix=40" both
        // look up "--mix".
        const auto name = argument.upToFirstOccurrenceOf ("=", false, false);
        const auto hasInlineValue = argument.containsChar ('=');
        const auto* option = find (name);

        // A flag with a value attached, such as "--force=1", is refused as unknown rather than
        // having its value ignored.
        if (option == nullptr || (option->takes == Takes::nothing && hasInlineValue))
            throw TarvokRenderFailure::usage ("unknown option " + TarvokRenderFailure::excerpt (argument) + " (see --help)");

        if (option->takes == Takes::nothing)
        {
            option->apply (options, name, {});
            continue;
        }

        if (option->takes == Takes::oneValue)
        {
            // Rows are compared by address, not by the name typed, so "-o a --output b" is
            // recognised as the same option given twice.
            if (std::find (valuesGiven.begin(), valuesGiven.end(), option) != valuesGiven.end())
                throw TarvokRenderFailure::usage (name + " is given twice; it takes one value (see --help)");
            valuesGiven.push_back (option);
        }

        // This has to come before the value is fetched, since fetching it advances index to the
        // next argument.
        if (! hasInlineValue && index + 1 >= arguments.size())
            throw TarvokRenderFailure::usage (name + " needs a value (see --help)");

        // An empty value (an unset shell variable) would otherwise leave the option out unnoticed.
        const auto value = hasInlineValue ? argument.fromFirstOccurrenceOf ("=", false, false) : arguments[++index];
        // Only a value with no characters at all is refused here. One made of spaces goes on to
        // the option's own function, where parseInteger, for example, trims it and then rejects
        // it.
        if (value.isEmpty())
            throw TarvokRenderFailure::usage (name + " needs a value, not an empty one (see --help)");
        option->apply (options, name, value);
    }

    // Combinations are not checked: a command line with neither an input nor --demo comes back
    // with inputs empty, and the caller has to deal with it.
    return options;
}

juce::StringArray TarvokRenderOptions::optionNames()
{
    juce::StringArray names;
    // Names are collected as the table holds them, without placeholders, and both names of a row
    // are included.
    for (const auto& section : sections())
        for (const auto& option : section.options)
            names.addArray (option.names);
    return names;
}

juce::String TarvokRenderOptions::usage (juce::AudioProcessor& processor)
{
    juce::String help;
    help << "Usage: tarvok-render [options] INPUT...\n"
         << "       tarvok-render --demo [-o OUTPUT] [options]\n\n"
         << "Renders WAV, AIFF or FLAC files through " << TARVOK_PRODUCT_NAME << " block by block, as a host\n"
         << "does: mono or stereo, at the file's own sample rate. The output format follows the\n"
         << "output's extension (.wav, .aif/.aiff, .flac).\n";

    for (const auto& section : sections())
    {
        help << "\n" << section.heading << "\n";
        // The help functions run here, against the processor passed in, so the ranges shown are
        // those of its own parameters.
        for (const auto& option : section.options)
            help << helpFor (option, processor);
    }

    help << "\nThe summary (text or JSON) goes to stdout; the progress bar to stderr, on a\n"
         << "terminal only. Loudness per ITU-R BS.1770 / EBU R 128, measured by libebur128.\n"
         << "Levels and gains above 0 carry a +; the loudness range, a width, does not.\n"
         << "Warnings (a file shorter than its header claims, rounded values, clipped\n"
         << "integer outputs when no summary says so, a true peak above 0 dBTP) go to\n"
         << "stderr, and with --json into each file's warnings as well.\n"
         << "Exit status: 0 done, 1 file or processing error (also an existing output\n"
         << "without --force), 2 usage error, 130 interrupted.\n";
    return help;
}
