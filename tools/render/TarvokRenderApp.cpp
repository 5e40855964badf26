/*
 * Runs the command-line renderer: it turns options into jobs, checks them all, renders them in
 * parallel and reports them in input order. A job is filled in stages, with paths from the plan
 * methods and its length from checkJob, so the order inside execute() matters. An empty juce::File
 * in a job means there is none; an empty input stands for the demo signal. Settings and automation
 * are fixed before the renders start and only read by them, each render having its own processor
 * and reader. Problems travel as TarvokRenderFailure up to run(), which turns them into a message
 * and an exit code.
 */
#include "TarvokRenderApp.h"
#include "TarvokDemoSignal.h"
#include "TarvokInterruptFlag.h"
#include "TarvokParallelJobs.h"
#include "TarvokPresetChoice.h"
#include "TarvokRenderFailure.h"
#include "TarvokRenderJson.h"
#include "TarvokRenderPlot.h"
#include "TarvokRenderProgress.h"
#include "TarvokRenderSummary.h"
#include "TarvokRenderer.h"
#include "TarvokSafeOutputFile.h"
#include "TarvokStateFile.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"
#include <ostream>

namespace
{
    const juce::String demoName = "tarvok-demo.wav";

    juce::File resolve (const juce::String& path)
    {
        // getChildFile returns an absolute path as it is and joins only a relative one to the
        // working directory.
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
}

int TarvokRenderApp::run (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    try
    {
        // Parsing is inside the try block too, so a TarvokRenderFailure from a bad option ends the
        // same way as one from a render.
        TarvokRenderApp (TarvokRenderOptions::parse (arguments), out).execute();
        return 0;
    }
    catch (const TarvokRenderFailure& failure)
    {
        err << "tarvok-render: " << failure.what() << std::endl;
        return failure.exitCode;
    }
}

TarvokRenderApp::TarvokRenderApp (TarvokRenderOptions parsedOptions, std::ostream& outputStream)
    : options (std::move (parsedOptions)), out (outputStream)
{
}

void TarvokRenderApp::execute()
{
    // Help, version and the preset list return before any planning, so they work without input
    // files. If several are given, the first one tested here wins.
    if (options.showHelp)
    {
        QuelmoraTarvokVeskAudioProcessor processor;
        out << TarvokRenderOptions::usage (processor);
        return;
    }

    if (options.showVersion)
    {
        out << "tarvok-render " << TARVOK_VERSION_STRING << " (" << TARVOK_PRODUCT_NAME << ")" << std::endl;
        return;
    }

    if (options.listPresets)
    {
        out << TarvokPresetChoice::listing();
        return;
    }

    // Everything that could stop the run is checked before the first file is written.
    auto jobs = planJobs();
    // The plot and dry names are derived from job.output, so planJobs must have run. The check for
    // clashes needs all three paths, so it comes after both planners.
    planPlots (jobs);
    planDryCopies (jobs);
    checkOutputsAreDistinct (jobs);
    prepareState();

    // Takes each job by reference because checkJob also stores its length, which renderAll needs
    // for the progress display.
    for (auto& job : jobs)
        checkJob (job);

    if (options.saveStateFile.isNotEmpty())
        checkIsFree (resolve (options.saveStateFile));

    renderAll (jobs);

    // With no inputs and --save-state alone, jobs is empty and this is the only file written.
    if (options.saveStateFile.isNotEmpty())
        writeStateFile();
}

std::vector<TarvokRenderApp::Job> TarvokRenderApp::planJobs() const
{
    if (options.demo && ! options.inputs.isEmpty())
        throw TarvokRenderFailure::usage ("--demo renders the built-in signal and takes no input files");
    if (! options.demo && options.demoDryFile.isNotEmpty())
        throw TarvokRenderFailure::usage ("--demo-dry needs --demo");

    // Without -o the demo has no output file: it is still rendered and measured, but nothing is
    // written. demoName matters only when -o names a folder.
    if (options.demo)
        return { { {}, options.output.isEmpty() ? juce::File() : outputFor ({}, demoName), {}, {}, 0.0 } };

    if (options.inputs.isEmpty())
    {
        if (options.saveStateFile.isNotEmpty())
            return {}; // only the state file is wanted
        throw TarvokRenderFailure::usage ("no input files; name one or more, or try --demo (see --help)");
    }

    // A plain file name would give every input the same output. Without -o each output goes beside
    // its input, so several inputs are fine there.
    if (options.inputs.size() > 1 && options.output.isNotEmpty() && ! resolve (options.output).isDirectory())
        throw TarvokRenderFailure::usage ("-o " + options.output + ": with several inputs, -o must name an existing folder");

    std::vector<Job> jobs;
    for (const auto& path : options.inputs)
    {
        const auto input = resolve (path);
        // The plot and dry paths stay empty and the length 0 until the later planning and checking
        // steps fill them in.
        jobs.push_back ({ input, outputFor (input, input.getFileName()), {}, {}, 0.0 });
    }

    return jobs;
}

// For drums.wav: without -o the result is drums-tarvok.wav beside it; with -o naming an existing
// folder, drums.wav in that folder; otherwise the -o path itself. The demo has no input to sit
// beside, so planJobs calls this for it only when -o is given.
juce::File TarvokRenderApp::outputFor (const juce::File& input, const juce::String& nameInFolder) const
{
    if (options.output.isEmpty())
        return input.getSiblingFile (input.getFileNameWithoutExtension() + "-tarvok" + input.getFileExtension());

    const auto output = resolve (options.output);
    return output.isDirectory() ? output.getChildFile (nameInFolder) : output;
}

void TarvokRenderApp::planPlots (std::vector<Job>& jobs) const
{
    if (options.plotFile.isEmpty())
        return;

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

void TarvokRenderApp::planDryCopies (std::vector<Job>& jobs) const
{
    // The demo always plans exactly one job, so front() is valid here.
    if (options.demo && options.demoDryFile.isNotEmpty())
        jobs.front().dry = resolve (options.demoDryFile);

    if (! options.matchDry)
        return;
    // The demo may have no output to derive a dry name from, so the name must be given. For input
    // files, drums-tarvok.wav leads to drums-tarvok-dry.wav.
    if (options.demo && options.demoDryFile.isEmpty())
        throw TarvokRenderFailure::usage ("--match-dry with --demo needs --demo-dry FILE, the dry file to match");
    if (jobs.empty())
        throw TarvokRenderFailure::usage ("--match-dry needs something to render");

    // A file's dry copy goes beside its output: NAME-dry.EXT.
    for (auto& job : jobs)
        if (job.dry == juce::File())
            job.dry = job.output.getSiblingFile (job.output.getFileNameWithoutExtension() + "-dry" + job.output.getFileExtension());
}

void TarvokRenderApp::checkOutputsAreDistinct (const std::vector<Job>& jobs) const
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

    // Each target is compared with the inputs of all jobs, not just its own, because renders
    // overlap in time and one could overwrite a file another is still reading. It is then compared
    // with the earlier targets only, which covers each pair once. The demo's empty input cannot
    // match, as empty paths were left out of targets.
    for (size_t index = 0; index < targets.size(); ++index)
    {
        for (const auto& job : jobs)
            if (targets[index].file == job.input)
                throw TarvokRenderFailure::usage (job.input.getFullPathName() + ": the output would replace the input");

        for (size_t other = 0; other < index; ++other)
            if (targets[other].file == targets[index].file)
                throw TarvokRenderFailure::usage ((targets[other].owner == targets[index].owner
                                                       ? targets[index].owner + " would write two files"
                                                       : targets[other].owner + " and " + targets[index].owner + " would both be written")
                                                  + " to " + targets[index].file.getFullPathName());
    }
}

void TarvokRenderApp::prepareState()
{
    // Settings are checked on a processor of their own first, so that a mistyped value is
    // reported as such even when the state file has a problem too.
    {
        QuelmoraTarvokVeskAudioProcessor processor;
        options.parameters.applyTo (processor);
    }

    if (options.presetName.isNotEmpty() && options.stateFile.isNotEmpty())
        throw TarvokRenderFailure::usage ("--preset and --state both set every parameter; give one of them");

    // A fresh processor, so the trial settings applied above leave no trace in the state captured
    // below.
    QuelmoraTarvokVeskAudioProcessor processor;
    if (options.stateFile.isNotEmpty())
        loadedState = TarvokStateFile::load (resolve (options.stateFile), processor.getStateTypeName());

    if (options.presetName.isNotEmpty())
    {
        auto preset = TarvokPresetChoice::find (options.presetName);
        presetName = preset.name;
        loadedState = std::move (preset.state);
    }

    applySettings (processor);
    // Captured after the preset or state file and the single parameters have been combined, so the
    // saved state file holds the settings the renders start from, without automation.
    processor.getStateInformation (stateInForce);

    if (options.automationFile.isNotEmpty())
    {
        automation = TarvokAutomation::load (resolve (options.automationFile));
        // Done once here, before the render threads start, because they all share this automation
        // object.
        automation.resolve (processor);
    }
}

// The order sets the priority: the preset or state goes in first, then the individual parameters,
// which override it. Both prepareState and renderJob come through here, so what is saved and what
// is heard start alike. An empty loadedState leaves the processor's defaults in place.
void TarvokRenderApp::applySettings (juce::AudioProcessor& processor) const
{
    if (! loadedState.isEmpty())
        processor.setStateInformation (loadedState.getData(), (int) loadedState.getSize());

    options.parameters.applyTo (processor);
}

void TarvokRenderApp::checkJob (Job& job)
{
    const auto source = openSource (job, files);
    // For example, 96000 samples at 48000 Hz give 2.0 seconds.
    job.seconds = (double) source->lengthInSamples / source->sampleRate;

    if (job.output != juce::File())
    {
        // The returned depth is dropped; the call is made for its checks alone, and renderJob asks
        // again when it creates the writer.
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

// --force lifts only the second refusal. A folder is turned down even then, and the parent folder
// must already exist, as it is not created here.
void TarvokRenderApp::checkIsFree (const juce::File& output) const
{
    if (output.isDirectory())
        throw TarvokRenderFailure::file (output.getFullPathName() + ": is a folder");
    if (output.exists() && ! options.force)
        throw TarvokRenderFailure::file (output.getFullPathName() + ": already exists (use --force to replace it)");
    if (! output.getParentDirectory().isDirectory())
        throw TarvokRenderFailure::file (output.getFullPathName() + ": no such folder");
}

// Returns a new reader each time, so the check, the render and the dry copy all start from the
// first sample. The caller passes the formats object so that a render thread can use its own.
std::unique_ptr<juce::AudioFormatReader> TarvokRenderApp::openSource (const Job& job, TarvokAudioFiles& formats)
{
    if (job.input == juce::File())
        return std::make_unique<TarvokDemoSignal>();

    return formats.openInput (job.input);
}

int TarvokRenderApp::bitDepthFor (const juce::AudioFormatReader& source, juce::AudioFormat& format,
                                  const juce::File& output) const
{
    // A depth of 0 means none was requested. The demo then uses its own default, while for a file
    // the 0 is passed on and chooseBitDepth decides with the source at hand. An explicit depth
    // wins in both cases.
    const auto requested = options.bitDepth == 0 && options.demo ? TarvokDemoSignal::defaultBitDepth : options.bitDepth;
    return TarvokAudioFiles::chooseBitDepth (requested, source, format, output);
}

void TarvokRenderApp::renderAll (const std::vector<Job>& jobs)
{
    juce::StringArray labels;
    std::vector<double> lengths;
    for (size_t index = 0; index < jobs.size(); ++index)
    {
        // With three inputs the second label reads "[2/3] drums.wav"; a single job gets no
        // counter.
        labels.add ((jobs.size() > 1 ? "[" + juce::String (index + 1) + "/" + juce::String (jobs.size()) + "] " : juce::String())
                    + (jobs[index].input == juce::File() ? juce::String ("demo") : jobs[index].input.getFileName()));
        lengths.push_back (jobs[index].seconds);
    }

    TarvokRenderProgress progress (labels, lengths, ! options.quiet && TarvokRenderProgress::stderrIsTerminal());
    TarvokParallelJobs parallel (jobs.size(), options.jobs > 0 ? options.jobs : juce::SystemStats::getNumCpus());
    // Sized before any thread starts, so each render writes only its own element and the vector
    // never reallocates under them.
    std::vector<std::unique_ptr<TarvokRenderResult>> results (jobs.size());
    size_t numReported = 0;

    auto renderOne = [&] (size_t index)
    {
        // The callback runs during the render: it passes on progress and returns false to ask the
        // renderer to stop.
        results[index] = renderJob (jobs[index], labels[(int) index], [&, index] (double secondsDone)
        {
            progress.update (index, secondsDone);
            return ! parallel.shouldStop (index);
        });
        progress.finish (index);
    };

    // Summaries come in the order of the inputs, each as soon as it and those before it are done.
    auto reportFinished = [&]
    {
        // numReported lives outside the lambda, so each call resumes where the last one ended. If
        // job 1 finishes before job 0, nothing is printed yet; once job 0 is done, both come out
        // in one call.
        for (; numReported < jobs.size() && parallel.isFinished (numReported); ++numReported)
        {
            // A failed render ends the reports, as it would end a run one file after another.
            if (results[numReported] == nullptr)
            {
                // Moving the count to the end keeps later calls from reporting the jobs after the
                // failed one.
                numReported = jobs.size();
                break;
            }
            // The progress line is cleared before a summary is printed and drawn again after the
            // loop, so the two do not mix on a terminal.
            progress.clearLine();
            report (*results[numReported], jobs[numReported]);
        }
        progress.draw();
    };

    parallel.run (renderOne, reportFinished);
}

std::unique_ptr<TarvokRenderResult> TarvokRenderApp::renderJob (const Job& job, const juce::String& label,
                                                                const std::function<bool (double)>& onProgress) const
{
    TarvokAudioFiles formats; // one per render: renders run on threads of their own
    const auto source = openSource (job, formats);

    auto result = std::make_unique<TarvokRenderResult>();
    result->label = label;
    result->input = job.input;
    result->preset = presetName;
    result->sampleRate = source->sampleRate;
    result->audioSeconds = job.seconds;

    QuelmoraTarvokVeskAudioProcessor processor;
    TarvokRenderer::configure (processor, (int) source->numChannels, options.stereo, source->sampleRate, options.blockSize);
    applySettings (processor);
    // Read back from the processor rather than the source, because configure() also takes the
    // stereo option into account.
    result->numChannels = processor.getTotalNumOutputChannels();

    // Declared before the writer so that it is destroyed after it: if an exception leaves this
    // method, the writer lets go of its stream before the output file object cleans up.
    std::unique_ptr<TarvokSafeOutputFile> safeOutput;
    std::unique_ptr<juce::AudioFormatWriter> writer;

    if (job.output != juce::File())
    {
        auto& format = formats.formatFor (job.output);
        result->bitDepth = bitDepthFor (*source, format, job.output);
        result->format = TarvokAudioFiles::shortNameOf (format);

        safeOutput = std::make_unique<TarvokSafeOutputFile> (job.output);
        writer = TarvokAudioFiles::createWriter (format, safeOutput->createStream(), source->sampleRate,
                                                 result->numChannels, result->bitDepth, job.output);
    }

    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    // The writer is null when there is no output; the render still runs for its measurements.
    // Progress arrives as a sample count and is passed on in seconds.
    result->stats = std::make_unique<TarvokRenderStats> (
        TarvokRenderer (processor, options.blockSize, automation)
            .render (*source, writer.get(), [&] (juce::int64 samplesDone) { return onProgress ((double) samplesDone / source->sampleRate); }));
    result->elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;

    writer.reset(); // completes the file's header before it is moved into place
    if (safeOutput != nullptr)
    {
        // Reached only when the render returned without throwing, so a failed or interrupted one
        // does not get committed.
        safeOutput->commit();
        result->output = job.output;
    }

    if (job.dry != juce::File())
    {
        // Matched to the processed file's integrated loudness; as it is without --match-dry.
        result->dryMatched = options.matchDry;
        result->dryGainDecibels = options.matchDry ? result->stats->getLoudnessGain() : std::optional<double>();
        // A missing gain counts as 0 dB, a factor of 1, which leaves the dry copy's level alone; a
        // gain of 6 dB would be a factor of about 2.
        result->dryPeak = writeDry (job, formats, (float) juce::Decibels::decibelsToGain (result->dryGainDecibels.value_or (0.0)),
                                    result->dryBitDepth);
        result->dry = job.dry;
    }

    return result;
}

void TarvokRenderApp::report (const TarvokRenderResult& result, const Job& job)
{
    // Drawn here, on the main thread: JUCE's fonts and images are not for several threads at once.
    if (job.plot != juce::File())
        TarvokRenderPlot::write (result, job.plot);

    // JSON is tested first, so --json still prints its line when --quiet is given as well.
    if (options.json)
        out << TarvokRenderJson::format (result) << std::endl;
    else if (! options.quiet)
        out << TarvokRenderSummary::format (result) << std::flush;
}

// Reads the source again from the start and writes it with the gain applied. Returns the peak
// after the gain, so it can exceed 1, and hands the chosen bit depth back through the reference.
float TarvokRenderApp::writeDry (const Job& job, TarvokAudioFiles& formats, float gain, int& bitDepth) const
{
    const auto source = openSource (job, formats);
    auto& format = formats.formatFor (job.dry);
    bitDepth = bitDepthFor (*source, format, job.dry);
    TarvokSafeOutputFile safeOutput (job.dry);
    auto peak = 0.0f;

    {
        // The writer lives only in this inner block, so it is closed, and the file complete,
        // before commit() below.
        const auto numChannels = (int) source->numChannels;
        auto writer = TarvokAudioFiles::createWriter (format, safeOutput.createStream(), source->sampleRate, numChannels, bitDepth, job.dry);
        juce::AudioBuffer<float> block (numChannels, 65536);

        for (juce::int64 done = 0; done < source->lengthInSamples; done += block.getNumSamples())
        {
            // Polled once per block. The exception leaves before commit(), as does the one for a
            // failed write.
            if (TarvokInterruptFlag::isRaised())
                throw TarvokRenderFailure (TarvokRenderFailure::interrupted, "interrupted; the dry file being written was not kept");

            // The last block is usually shorter: 100000 samples are copied as 65536 and then
            // 34464. Gain, peak and writing all use this count, so leftovers from the previous
            // block are not picked up.
            const auto numSamples = (int) juce::jmin ((juce::int64) block.getNumSamples(), source->lengthInSamples - done);
            source->read (&block, 0, numSamples, done, true, true);
            block.applyGain (0, numSamples, gain);
            peak = juce::jmax (peak, block.getMagnitude (0, numSamples));

            if (! writer->writeFromAudioSampleBuffer (block, 0, numSamples))
                throw TarvokRenderFailure::file (job.dry.getFullPathName() + ": writing failed (disk full?)");
        }
    }

    safeOutput.commit();
    return peak;
}

void TarvokRenderApp::writeStateFile()
{
    const auto output = resolve (options.saveStateFile);
    TarvokSafeOutputFile safeOutput (output);

    {
        // The stream must be closed before commit(), hence the inner block.
        auto stream = safeOutput.createStream();
        if (! stream->write (stateInForce.getData(), stateInForce.getSize()))
            throw TarvokRenderFailure::file (output.getFullPathName() + ": writing failed (disk full?)");
    }

    safeOutput.commit();
}
