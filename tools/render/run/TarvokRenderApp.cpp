/*
 * Carries a command line from its arguments to an exit code. The options become a plan, whose jobs
 * are rendered on worker threads, while the calling thread reports finished results in input
 * order. Within a job the output is rendered, moved into place and, if it clipped, measured again
 * before the dry copy is written. Files are written through a safe output that is committed only
 * after its writer or stream is closed. Failures travel up as TarvokRenderFailure and end in
 * run().
 */
#include "TarvokRenderApp.h"
#include "TarvokDryMatch.h"
#include "TarvokInterruptFlag.h"
#include "TarvokParallelJobs.h"
#include "TarvokPlatform.h"
#include "TarvokPresetChoice.h"
#include "TarvokRenderFailure.h"
#include "TarvokRenderJson.h"
#include "TarvokRenderPlot.h"
#include "TarvokRenderProgress.h"
#include "TarvokRenderSummary.h"
#include "TarvokRenderer.h"
#include "TarvokSafeOutputFile.h"
#include "TarvokSignalCounter.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"
#include <ostream>

// Only TarvokRenderFailure is turned into a message and an exit code; another kind of exception
// passes on to the caller.
int TarvokRenderApp::run (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    try
    {
        execute (TarvokRenderOptions::parse (arguments), out, err);
        return 0;
    }
    catch (const TarvokRenderFailure& failure)
    {
        err << "tarvok-render: " << failure.what() << std::endl;
        return failure.exitCode;
    }
}

TarvokRenderApp::TarvokRenderApp (const TarvokRenderPlan& planToRun, std::ostream& outputStream, std::ostream& errorStream)
    : plan (planToRun), settings (planToRun.getSettings()), out (outputStream), err (errorStream)
{
}

// The first matching request wins, so help is shown even if a version or a render was asked for as
// well. These early answers return before a plan is made, so no input needs to be valid for them.
void TarvokRenderApp::execute (const TarvokRenderOptions& options, std::ostream& out, std::ostream& err)
{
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

    // Warnings found while planning are printed before the first render begins. They are also
    // copied into each result, where the JSON picks them up.
    const TarvokRenderPlan plan (options);
    for (const auto& warning : plan.getWarnings())
        warn (err, warning);
    for (const auto& job : plan.getJobs())
        for (const auto& warning : job.warnings)
            warn (err, warning);

    TarvokRenderApp app (plan, out, err);
    app.renderAll();

    // Reached only if no render threw, so a failed batch does not write the state file.
    if (plan.getStateOutput() != juce::File())
        app.writeStateFile();
}

void TarvokRenderApp::renderAll()
{
    const auto& jobs = plan.getJobs();
    juce::StringArray labels;
    std::vector<double> lengths;
    for (size_t index = 0; index < jobs.size(); ++index)
    {
        // The second of three inputs is labelled "[2/3] kick.wav", a single one just "kick.wav",
        // and a job without an input "demo".
        labels.add ((jobs.size() > 1 ? "[" + juce::String (index + 1) + "/" + juce::String (jobs.size()) + "] " : juce::String())
                    + (jobs[index].input == juce::File() ? juce::String ("demo") : jobs[index].input.getFileName()));
        lengths.push_back (jobs[index].seconds);
    }

    // The bar uses control codes, so it is switched off when stderr is not a terminal.
    TarvokRenderProgress progress (labels, lengths, settings.showsProgress && TarvokPlatform::isStderrATerminal());
    TarvokParallelJobs parallel (jobs.size(), settings.threadBudget);
    // Sized before any thread starts and not resized afterwards. Each job fills only its own slot
    // and this thread reads a slot once the job is marked finished, so no lock is needed. A slot
    // still null by then means that the job failed.
    std::vector<std::unique_ptr<TarvokRenderResult>> results (jobs.size());
    size_t numReported = 0;

    auto renderOne = [&] (size_t index)
    {
        // The callback both reports progress and answers whether to go on: false asks the render
        // to stop because an earlier job has failed.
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
        // The counter outlives the call and halts at the first unfinished job. If jobs 0 and 2 are
        // done, 0 is reported and 2 waits; once 1 is done, a later call reports 1 and 2 together.
        for (; numReported < jobs.size() && parallel.isFinished (numReported); ++numReported)
        {
            // A failed render ends the reports, as it would end a run one file after another.
            if (results[numReported] == nullptr)
            {
                // Moving the counter to the end keeps later calls out of the loop as well, so jobs
                // after the failed one stay unreported.
                numReported = jobs.size();
                break;
            }
            // The bar has no line break of its own, so without this the report would start in the
            // middle of it.
            progress.clearLine();
            report (*results[numReported], jobs[numReported]);
        }
        progress.draw();
    };

    // Both lambdas refer to locals of this method. That holds because run() returns or throws only
    // after its threads have stopped.
    parallel.run (renderOne, reportFinished);
}

std::unique_ptr<TarvokRenderResult> TarvokRenderApp::renderJob (const Job& job, const juce::String& label,
                                                                const std::function<bool (double)>& onProgress) const
{
    TarvokAudioFiles formats; // one per render: renders run on threads of their own
    // The first pass has to run without a trim, since the loudness that decides on one is not
    // known until it ends.
    auto rendered = renderOutput (job, label, formats, 0.0, onProgress);

    // The dry copy is matched to the processed file's integrated loudness; as it is without --match-dry.
    const auto match = job.dry != juce::File() && settings.matchesDry ? TarvokDryMatch::of (*rendered.result->stats) : std::nullopt;

    // Where the pair does not fit at the output's loudness, the output is rendered again, lower,
    // and only that one is moved into place: the first file goes before the second is begun,
    // as both are written to the same temporary file.
    if (match && match->outputTrimDecibels < 0.0)
    {
        // Kept aside because the first result is about to be dropped. Two passes of 4 seconds are
        // thus reported as 8, and the realtime factor covers both.
        const auto firstPassSeconds = rendered.result->elapsedSeconds;
        rendered = {};
        // The same callback is used again, so the second pass overwrites the progress figures of
        // the first.
        rendered = renderOutput (job, label, formats, match->outputTrimDecibels, onProgress);
        rendered.result->elapsedSeconds += firstPassSeconds;
    }

    // Must come before the measuring below, which opens the file under its final name.
    commitOutput (rendered, job);
    auto result = std::move (rendered.result);
    measureWrittenFile (job, formats, *result);

    if (job.dry != juce::File())
    {
        // Set even where no match was found, which lets the summary say that matching was asked
        // for but not done.
        result->dryMatched = settings.matchesDry;
        if (match)
        {
            result->dryGainDecibels = match->dryGainDecibels;
            result->dryMatchLufs = match->levelLufs;
        }
        // Without a match the gain is 0 dB, a factor of 1.0, so the samples keep their level; a
        // match at -20 dB gives a factor of 0.1.
        writeDry (job, formats, (float) juce::Decibels::decibelsToGain (result->dryGainDecibels.value_or (0.0)), *result);
    }

    // Comes last because the counts it reads, including the dry copy's clipped samples, are filled
    // in by the steps above.
    result->warnings.addArray (TarvokRenderSummary::outcomeWarnings (*result));
    return result;
}

// Makes one complete pass with a source and a processor of its own, so a second pass inherits no
// state from the first. The file is handed back uncommitted, which leaves the caller free to drop
// it.
TarvokRenderApp::Rendered TarvokRenderApp::renderOutput (const Job& job, const juce::String& label, TarvokAudioFiles& formats,
                                                         double outputTrimDecibels,
                                                         const std::function<bool (double)>& onProgress) const
{
    const auto source = plan.openSource (job, formats);

    auto result = std::make_unique<TarvokRenderResult>();
    result->label = label;
    result->input = job.input;
    result->preset = plan.getPresetName();
    result->sampleRate = source->sampleRate;
    result->audioSeconds = job.seconds;
    result->outputTrimDecibels = outputTrimDecibels;

    result->warnings = plan.getWarnings();
    result->warnings.addArray (job.warnings);

    QuelmoraTarvokVeskAudioProcessor processor;
    TarvokRenderer::configure (processor, (int) source->numChannels, settings.stereo, source->sampleRate, settings.blockSize);
    plan.applySettings (processor);
    // Taken from the processor and not from the source, as configure() is also given the stereo
    // setting. The writer below is created with this count.
    result->numChannels = processor.getTotalNumOutputChannels();
    // Read before the render starts, so automation has not yet moved a parameter away from its
    // starting value.
    result->settings = settingsOf (processor, plan.getAutomation());

    // Declared before the writer so that, if the render throws, the writer is destroyed first and
    // lets go of its stream before the temporary file is dealt with.
    std::unique_ptr<TarvokSafeOutputFile> safeOutput;
    std::unique_ptr<juce::AudioFormatWriter> writer;

    if (job.output != juce::File())
    {
        auto& format = formats.formatFor (job.output);
        result->bitDepth = plan.bitDepthFor (*source, format, job.output);
        result->format = TarvokAudioFiles::shortNameOf (format);

        safeOutput = std::make_unique<TarvokSafeOutputFile> (job.output);
        writer = TarvokAudioFiles::createWriter (format, safeOutput->createStream(), source->sampleRate,
                                                 result->numChannels, result->bitDepth, job.output);
    }

    // The meters need the summary's figures only; the level over time only for a picture.
    const TarvokRenderStats::Measures measures { settings.measuresLoudness, job.plot != juce::File() };
    TarvokRenderer renderer (processor, settings.blockSize, plan.getAutomation(), measures, helperThreadsPerJob());
    renderer.setOutputTrim ((float) juce::Decibels::decibelsToGain (outputTrimDecibels));

    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    // The writer is null for a job without an output file; the pass then serves its measurements
    // alone. Samples are turned into seconds for the callback: 96000 at 48000 Hz are 2.0.
    result->stats = renderer.render (*source, writer.get(), [&] (juce::int64 samplesDone) { return onProgress ((double) samplesDone / source->sampleRate); });

    writer.reset(); // completes the file's header before it is moved into place
    // Taken after the writer is gone, so the time spent finishing the file is included.
    result->elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
    return { std::move (result), std::move (safeOutput) };
}

void TarvokRenderApp::commitOutput (Rendered& rendered, const Job& job)
{
    if (rendered.output == nullptr)
        return;

    // The path and the clip count are filled in only after this succeeds, so a result never names
    // a file that was not moved into place.
    rendered.output->commit();
    auto& result = *rendered.result;
    result.output = job.output;
    if (result.bitDepth != TarvokAudioFiles::floatBitDepth)
        result.clippedSamples = result.stats->getOutputSamplesBeyondFullScale();
}

void TarvokRenderApp::measureWrittenFile (const Job& job, TarvokAudioFiles& formats, TarvokRenderResult& result) const
{
    // What the file holds differs from the float output only where its format clamped it.
    if (result.clippedSamples.value_or (0) == 0)
        return;

    // Reading the file back counts as part of the render, so its time is added to the total.
    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    TarvokRenderer::measureWritten (*formats.openInput (job.output).reader, *result.stats, helperThreadsPerJob());
    result.elapsedSeconds += (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
}

// The plot is written before any text, so if it fails, the exception leaves before a summary of
// this job is printed.
void TarvokRenderApp::report (const TarvokRenderResult& result, const Job& job)
{
    // Drawn here, on the main thread: JUCE's fonts and images are not for several threads at once.
    if (job.plot != juce::File())
        TarvokRenderPlot::write (result, job.plot, settings.plotGainRange);

    if (settings.printsJson)
        out << TarvokRenderJson::format (result) << std::endl;
    else if (settings.printsSummary)
        out << TarvokRenderSummary::format (result) << std::flush;

    // Clipped files are worth a word even when no summary says so; a true peak above
    // 0 dBTP always is, since the summary's figure alone reads as all clear.
    if (! settings.printsSummary)
        for (const auto& line : TarvokRenderSummary::clippingWarnings (result))
            warn (err, line);
    for (const auto& line : TarvokRenderSummary::truePeakWarnings (result))
        warn (err, line);
}

// Lists the parameters in the processor's order, each with a text for people and a typed value for
// the JSON. Switches and choices are tested for first because they are ranged parameters too and
// would otherwise be treated as plain numbers.
std::vector<TarvokRenderResult::Setting> TarvokRenderApp::settingsOf (juce::AudioProcessor& processor, const TarvokAutomation& automation)
{
    std::vector<TarvokRenderResult::Setting> settings;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // Without a ranged parameter there is no ID or plain range to read, so it is left out.
        if (ranged == nullptr)
            continue;

        TarvokRenderResult::Setting setting { ranged->getParameterID(), {}, {}, automation.automates (ranged->getParameterID()) };
        const auto name = ranged->getName (64);
        if (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)
        {
            // The stage switches: on (1) means the stage runs.
            const auto on = ranged->getValue() >= 0.5f;
            // Only the part of the name before " - " is kept, or the whole name where there is no
            // such part.
            setting.text = name.upToFirstOccurrenceOf (" - ", false, false) + " stage " + (on ? "on" : "off");
            setting.value = on;
        }
        else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged))
        {
            setting.text = name + " " + choice->getCurrentChoiceName().toLowerCase();
            setting.value = choice->getCurrentChoiceName().toLowerCase();
        }
        else
        {
            // getValue() runs from 0 to 1 and has to be converted: on a linear range of -24 to 24,
            // 0.625 becomes 6.
            const auto plain = ranged->convertFrom0to1 (ranged->getValue());
            // Gains carry their sign, as every level of the summary does: "Input +6 dB".
            const auto signedRange = ranged->getNormalisableRange().start < 0.0f;
            // A plus needs a range that reaches below zero and a value above it, so a gain of 0
            // has no sign and neither has a percentage from 0 to 100.
            setting.text = name + " " + (signedRange && plain > 0.0f ? "+" : "")
                           + TarvokParameterSettings::formatNumber (plain) + " " + ranged->getLabel();
            setting.value = plain;
        }
        settings.push_back (setting);
    }
    return settings;
}

void TarvokRenderApp::warn (std::ostream& stream, const juce::String& warning)
{
    stream << "tarvok-render: warning: " << warning << std::endl;
}

int TarvokRenderApp::helperThreadsPerJob() const
{
    // The budget is shared by the files rendered at once; each file's share beyond its
    // render thread goes to its meters and its writer.
    const auto filesAtOnce = juce::jlimit (1, settings.threadBudget, (int) plan.getJobs().size());
    // With a budget of 8, one file gets 7 helpers, three files get 8 / 3 - 1 = 1 each, and twenty
    // files get none, as 8 of them run at once. The budget must be at least 1 for the limits above
    // to make sense.
    return settings.threadBudget / filesAtOnce - 1;
}

// Opens the source again and copies it in blocks, with the gain as the only change to the signal.
// An exception on the way leaves before the commit, so the result does not name a dry file.
void TarvokRenderApp::writeDry (const Job& job, TarvokAudioFiles& formats, float gain, TarvokRenderResult& result) const
{
    const auto source = plan.openSource (job, formats);
    auto& format = formats.formatFor (job.dry);
    const auto bitDepth = plan.bitDepthFor (*source, format, job.dry);
    TarvokSafeOutputFile safeOutput (job.dry);

    {
        const auto numChannels = (int) source->numChannels;
        auto writer = TarvokAudioFiles::createWriter (format, safeOutput.createStream(), source->sampleRate, numChannels, bitDepth, job.dry);
        juce::AudioBuffer<float> block (numChannels, 65536);
        TarvokSignalCounter counter (numChannels);

        // The step is always the full block and only the amount read shrinks at the end: 150000
        // samples are taken as 65536, 65536 and 18928.
        for (juce::int64 done = 0; done < source->lengthInSamples; done += block.getNumSamples())
        {
            if (TarvokInterruptFlag::isRaised())
                throw TarvokRenderFailure (TarvokRenderFailure::interrupted, "interrupted; the dry file being written was not kept");

            const auto numSamples = (int) juce::jmin ((juce::int64) block.getNumSamples(), source->lengthInSamples - done);
            source->read (&block, 0, numSamples, done, true, true);
            // The gain comes before the counter, so the peak and the clip count describe the
            // samples as they are handed to the writer.
            block.applyGain (0, numSamples, gain);
            counter.add (block, numSamples);

            if (! writer->writeFromAudioSampleBuffer (block, 0, numSamples))
                throw TarvokRenderFailure::file (job.dry.getFullPathName() + ": writing failed (disk full?)");
        }

        // As the file holds it: an integer format clamps at full scale.
        result.dryPeak = bitDepth != TarvokAudioFiles::floatBitDepth ? juce::jmin (counter.getPeak(), 1.0f) : counter.getPeak();
        // Left empty for a float file, which keeps values beyond full scale; the JSON then shows
        // null and not 0.
        if (bitDepth != TarvokAudioFiles::floatBitDepth)
            result.dryClippedSamples = counter.getSamplesBeyondFullScale();
    }

    // The block above has ended by now, and its end destroyed the writer, so the file is complete
    // when it is moved.
    safeOutput.commit();
    result.dry = job.dry;
    result.dryBitDepth = bitDepth;
}

// Writes the plan's state byte for byte. The inner block closes the stream before the commit, as
// for the audio files.
void TarvokRenderApp::writeStateFile() const
{
    const auto& output = plan.getStateOutput();
    const auto& stateInForce = plan.getStateInForce();
    TarvokSafeOutputFile safeOutput (output);

    {
        auto stream = safeOutput.createStream();
        if (! stream->write (stateInForce.getData(), stateInForce.getSize()))
            throw TarvokRenderFailure::file (output.getFullPathName() + ": writing failed (disk full?)");
    }

    safeOutput.commit();
}
