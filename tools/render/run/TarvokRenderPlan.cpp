/*
 * Turns the parsed options into a list of jobs with their paths worked out, the state and
 * automation to render with, and the warnings to pass on. The constructor works in stages, each
 * building on the jobs and members filled before it. A problem that must stop the run leaves it as
 * a TarvokRenderFailure. Afterwards the const methods applySettings, openSource and bitDepthFor
 * give a render the same choices that were checked here.
 */
#include "TarvokRenderPlan.h"
#include "TarvokDemoSignal.h"
#include "TarvokPlatform.h"
#include "TarvokPresetChoice.h"
#include "TarvokRenderFailure.h"
#include "TarvokStateFile.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

namespace
{
    const juce::String demoName = "tarvok-demo.wav";

    /** By name, or as one file on disk reached by another name (a symbolic or hard link). */
    bool areSameFile (const juce::File& first, const juce::File& second)
    {
        return first == second || TarvokPlatform::areSameFile (first, second);
    }
}

TarvokRenderPlan::TarvokRenderPlan (const TarvokRenderOptions& options)
    : settings (settingsOf (options)),
      parameters (options.parameters),
      requestedBitDepth (options.bitDepth == 0 && options.demo ? TarvokDemoSignal::defaultBitDepth : options.bitDepth),
      replacesOutputs (options.force)
{
    // The order matters: plots and dry copies are named after each job's output, the distinctness
    // check needs all of these paths, and checkJob needs the automation that prepareState loads.
    jobs = planJobs (options);
    planPlots (options);
    planDryCopies (options);
    checkOutputsAreDistinct();
    prepareState (options);

    for (auto& job : jobs)
        checkJob (job);

    if (options.saveStateFile.isNotEmpty())
    {
        stateOutput = resolve (options.saveStateFile);
        checkIsFree (stateOutput);
    }
}

TarvokRenderPlan::Settings TarvokRenderPlan::settingsOf (const TarvokRenderOptions& options)
{
    Settings resolved;
    resolved.blockSize = options.blockSize;
    // Zero or less means one thread for each CPU the system reports, so 0 on a machine with 8
    // gives a budget of 8.
    resolved.threadBudget = options.jobs > 0 ? options.jobs : juce::SystemStats::getNumCpus();
    resolved.plotGainRange = options.plotGainRange;
    resolved.stereo = options.stereo;
    resolved.measuresLoudness = ! options.noMeter;
    resolved.matchesDry = options.matchDry;
    resolved.printsJson = options.json; // even with --quiet
    resolved.printsSummary = ! options.json && ! options.quiet;
    resolved.showsProgress = ! options.quiet;
    return resolved;
}

// A relative path starts from the working directory, an absolute one stays as it is. An empty
// string would give the working directory itself, so optional paths are tested for being empty
// first.
juce::File TarvokRenderPlan::resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

std::vector<TarvokRenderPlan::Job> TarvokRenderPlan::planJobs (const TarvokRenderOptions& options)
{
    if (options.demo && ! options.inputs.isEmpty())
        throw TarvokRenderFailure::usage ("--demo renders the built-in signal and takes no input files");
    if (! options.demo && options.demoDryFile.isNotEmpty())
        throw TarvokRenderFailure::usage ("--demo-dry needs --demo");

    // Unlike a file, the demo has no default output, as its empty input offers no name to derive
    // one from.
    if (options.demo)
        return { { {}, options.output.isEmpty() ? juce::File() : outputFor (options, {}, demoName), {}, {}, 0.0, {} } };

    if (options.inputs.isEmpty())
    {
        if (options.saveStateFile.isNotEmpty())
            return {}; // only the state file is wanted
        throw TarvokRenderFailure::usage ("no input files; name one or more, or try --demo (see --help)");
    }

    // "-o renders/" names a folder, even one that is not there.
    if (options.output.endsWithChar (juce::File::getSeparatorChar()) && ! resolve (options.output).isDirectory())
        throw TarvokRenderFailure::file ("-o " + options.output + ": no such folder");
    if (options.inputs.size() > 1 && options.output.isNotEmpty() && ! resolve (options.output).isDirectory())
        throw TarvokRenderFailure::usage ("-o " + options.output + ": with several inputs, -o must name an existing folder");

    std::vector<Job> planned;
    for (const auto& path : options.inputs)
    {
        const auto input = resolve (path);
        planned.push_back ({ input, outputFor (options, input, input.getFileName()), {}, {}, 0.0, {} });
    }

    return planned;
}

// Without -o, take.wav becomes take-tarvok.wav beside the input. If -o is an existing folder, the
// result is nameInFolder inside it; any other -o is the output file itself.
juce::File TarvokRenderPlan::outputFor (const TarvokRenderOptions& options, const juce::File& input, const juce::String& nameInFolder)
{
    if (options.output.isEmpty())
        return input.getSiblingFile (input.getFileNameWithoutExtension() + "-tarvok" + input.getFileExtension());

    const auto output = resolve (options.output);
    return output.isDirectory() ? output.getChildFile (nameInFolder) : output;
}

void TarvokRenderPlan::planPlots (const TarvokRenderOptions& options)
{
    if (options.plotFile.isEmpty())
        return;

    // With several inputs only the file name of --plot counts, not its folder: an output
    // out/take.wav and --plot pics/curve.png give out/take-curve.png.
    const auto plot = resolve (options.plotFile);
    if (! plot.hasFileExtension ("png"))
        throw TarvokRenderFailure::usage ("--plot " + options.plotFile + ": the picture is a PNG; name it NAME.png");
    if (jobs.empty())
        throw TarvokRenderFailure::usage ("--plot needs something to render");

    // One picture: where it was asked for. Several: each beside its output, under the output's name.
    for (auto& job : jobs)
        job.plot = jobs.size() == 1 ? plot
                                    : job.output.getSiblingFile (job.output.getFileNameWithoutExtension() + "-" + plot.getFileName());
}

void TarvokRenderPlan::planDryCopies (const TarvokRenderOptions& options)
{
    if (options.demo && options.demoDryFile.isNotEmpty())
        jobs.front().dry = resolve (options.demoDryFile);

    if (! options.matchDry)
        return;
    if (options.noMeter)
        throw TarvokRenderFailure::usage ("--match-dry matches loudness, which --no-meter does not measure");
    // The demo may have no output to name a dry copy after, so its file must be given.
    if (options.demo && options.demoDryFile.isEmpty())
        throw TarvokRenderFailure::usage ("--match-dry with --demo needs --demo-dry FILE, the dry file to match");
    if (jobs.empty())
        throw TarvokRenderFailure::usage ("--match-dry needs something to render");

    // A file's dry copy goes beside its output: NAME-dry.EXT.
    for (auto& job : jobs)
        if (job.dry == juce::File())
            job.dry = job.output.getSiblingFile (job.output.getFileNameWithoutExtension() + "-dry" + job.output.getFileExtension());
}

// Keeps two rules that --force does not lift: no file to be written may be an input of the run,
// and no two may be the same file.
void TarvokRenderPlan::checkOutputsAreDistinct() const
{
    struct Target
    {
        juce::File file;
        juce::String owner;
    };

    std::vector<Target> targets;
    for (const auto& job : jobs)
    {
        const auto owner = job.input == juce::File() ? juce::String ("the demo") : job.input.getFileName();
        for (const auto& file : { job.output, job.plot, job.dry })
            if (file != juce::File())
                targets.push_back ({ file, owner });
    }

    for (size_t index = 0; index < targets.size(); ++index)
    {
        // Compared with the inputs of all jobs, not just the target's own, as one job could
        // otherwise overwrite what another has still to read.
        for (const auto& job : jobs)
            if (job.input != juce::File() && areSameFile (targets[index].file, job.input))
                throw TarvokRenderFailure::usage (job.input.getFullPathName() + ": the output would replace the input");

        // Looks only at earlier targets, so a pair is compared once. With mix.wav and mix-dry.wav
        // rendered to out/ under --match-dry, the first one's dry copy and the second one's output
        // are both out/mix-dry.wav. An input listed twice is caught here too, as writing two
        // files.
        for (size_t other = 0; other < index; ++other)
            if (areSameFile (targets[other].file, targets[index].file))
                throw TarvokRenderFailure::usage ((targets[other].owner == targets[index].owner
                                                       ? targets[index].owner + " would write two files"
                                                       : targets[other].owner + " and " + targets[index].owner + " would both be written")
                                                  + " to " + targets[index].file.getFullPathName());
    }
}

void TarvokRenderPlan::prepareState (const TarvokRenderOptions& options)
{
    // Settings are checked on a processor of their own first, so that a mistyped value is
    // reported as such even when the state file has a problem too.
    {
        // The warnings are collected here, once; applySettings drops them when it applies the same
        // values again.
        QuelmoraTarvokVeskAudioProcessor processor;
        warnings.addArray (parameters.applyTo (processor));
    }

    if (options.presetName.isNotEmpty() && options.stateFile.isNotEmpty())
        throw TarvokRenderFailure::usage ("--preset and --state both set every parameter; give one of them");

    // A fresh processor, so that the values tried out above cannot show through the loaded state.
    QuelmoraTarvokVeskAudioProcessor processor;
    if (options.stateFile.isNotEmpty())
        loadedState = TarvokStateFile::load (resolve (options.stateFile), processor.getStateTypeName());

    if (options.presetName.isNotEmpty())
    {
        auto preset = TarvokPresetChoice::find (options.presetName);
        presetName = preset.name;
        loadedState = std::move (preset.state);
    }

    // stateInForce is read back from the processor, so it holds the loaded state with the command
    // line's values on top, but nothing from the automation.
    applySettings (processor);
    processor.getStateInformation (stateInForce);

    if (options.automationFile.isNotEmpty())
    {
        automation = TarvokAutomation::load (resolve (options.automationFile));
        warnings.addArray (automation.resolve (processor));
    }
}

// The state comes first because setting it later would overwrite the single values, which are
// meant to win. With no loaded state, a new processor keeps its defaults beneath them.
void TarvokRenderPlan::applySettings (juce::AudioProcessor& processor) const
{
    if (! loadedState.isEmpty())
        processor.setStateInformation (loadedState.getData(), (int) loadedState.getSize());

    parameters.applyTo (processor);
}

void TarvokRenderPlan::checkJob (Job& job)
{
    const auto source = openSource (job, files, &job.warnings);
    // The length decides which automation points come too late: 480000 samples at 48000 make 10
    // seconds.
    job.seconds = (double) source->lengthInSamples / source->sampleRate;
    job.warnings.addArray (automation.pointsPast (job.seconds, job.input == juce::File() ? juce::String ("the demo")
                                                                                         : job.input.getFileName()));

    if (job.output != juce::File())
    {
        bitDepthFor (*source, files.formatFor (job.output), job.output); // refuses a depth the format cannot store
        checkIsFree (job.output);
    }

    if (job.plot != juce::File())
        checkIsFree (job.plot);

    if (job.dry != juce::File())
    {
        bitDepthFor (*source, files.formatFor (job.dry), job.dry);
        checkIsFree (job.dry);
    }
}

// A folder is refused even with --force, which only covers existing files. The parent folder must
// be there already, as it is not created here.
void TarvokRenderPlan::checkIsFree (const juce::File& output) const
{
    if (output.isDirectory())
        throw TarvokRenderFailure::file (output.getFullPathName() + ": is a folder");
    if (output.exists() && ! replacesOutputs)
        throw TarvokRenderFailure::file (output.getFullPathName() + ": already exists (use --force to replace it)");
    if (! output.getParentDirectory().isDirectory())
        throw TarvokRenderFailure::file (output.getFullPathName() + ": no such folder");
}

// Each call gives a new reader, owned by the caller. checkJob passes shortfalls to collect the
// warning; with null the input opens the same way and nothing is reported.
std::unique_ptr<juce::AudioFormatReader> TarvokRenderPlan::openSource (const Job& job, TarvokAudioFiles& formats,
                                                                        juce::StringArray* shortfalls) const
{
    if (job.input == juce::File())
        return std::make_unique<TarvokDemoSignal>();

    auto input = formats.openInput (job.input);
    if (input.isShort() && shortfalls != nullptr)
        shortfalls->add (TarvokAudioFiles::describeShortfall (job.input, input));
    // The reader is a member of a local object, which a return does not move by itself.
    return std::move (input.reader);
}

// When no depth was asked for, the demo brings the default set in the constructor, while a file
// input passes 0 on to chooseBitDepth.
int TarvokRenderPlan::bitDepthFor (const juce::AudioFormatReader& source, juce::AudioFormat& format,
                                   const juce::File& output) const
{
    return TarvokAudioFiles::chooseBitDepth (requestedBitDepth, source, format, output);
}
