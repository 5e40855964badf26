#include "TarvokRenderApp.h"
#include "TarvokInterruptFlag.h"
#include "TarvokParallelJobs.h"
#include "TarvokRenderFailure.h"
#include "TarvokRenderJson.h"
#include "TarvokRenderPlot.h"
#include "TarvokRenderProgress.h"
#include "TarvokRenderSummary.h"
#include "TarvokRenderer.h"
#include "TarvokSafeOutputFile.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"
#include <ostream>

int TarvokRenderApp::run (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    try
    {
        execute (TarvokRenderOptions::parse (arguments), out);
        return 0;
    }
    catch (const TarvokRenderFailure& failure)
    {
        err << "tarvok-render: " << failure.what() << std::endl;
        return failure.exitCode;
    }
}

TarvokRenderApp::TarvokRenderApp (const TarvokRenderOptions& optionsInForce, const TarvokRenderPlan& planToRun,
                                  std::ostream& outputStream)
    : options (optionsInForce), plan (planToRun), out (outputStream)
{
}

void TarvokRenderApp::execute (const TarvokRenderOptions& options, std::ostream& out)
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

    const TarvokRenderPlan plan (options);
    TarvokRenderApp app (options, plan, out);
    app.renderAll();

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
        labels.add ((jobs.size() > 1 ? "[" + juce::String (index + 1) + "/" + juce::String (jobs.size()) + "] " : juce::String())
                    + (jobs[index].input == juce::File() ? juce::String ("demo") : jobs[index].input.getFileName()));
        lengths.push_back (jobs[index].seconds);
    }

    TarvokRenderProgress progress (labels, lengths, ! options.quiet && TarvokRenderProgress::stderrIsTerminal());
    TarvokParallelJobs parallel (jobs.size(), options.jobs > 0 ? options.jobs : juce::SystemStats::getNumCpus());
    std::vector<std::unique_ptr<TarvokRenderResult>> results (jobs.size());
    size_t numReported = 0;

    auto renderOne = [&] (size_t index)
    {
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
        for (; numReported < jobs.size() && parallel.isFinished (numReported); ++numReported)
        {
            // A failed render ends the reports, as it would end a run one file after another.
            if (results[numReported] == nullptr)
            {
                numReported = jobs.size();
                break;
            }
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
    const auto source = plan.openSource (job, formats);

    auto result = std::make_unique<TarvokRenderResult>();
    result->label = label;
    result->input = job.input;
    result->sampleRate = source->sampleRate;
    result->audioSeconds = job.seconds;

    QuelmoraTarvokVeskAudioProcessor processor;
    TarvokRenderer::configure (processor, (int) source->numChannels, options.stereo, source->sampleRate, options.blockSize);
    plan.applySettings (processor);
    result->numChannels = processor.getTotalNumOutputChannels();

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

    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    result->stats = std::make_unique<TarvokRenderStats> (
        TarvokRenderer (processor, options.blockSize, plan.getAutomation())
            .render (*source, writer.get(), [&] (juce::int64 samplesDone) { return onProgress ((double) samplesDone / source->sampleRate); }));
    result->elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;

    writer.reset(); // completes the file's header before it is moved into place
    if (safeOutput != nullptr)
    {
        safeOutput->commit();
        result->output = job.output;
    }

    if (job.dry != juce::File())
    {
        // Matched to the processed file's integrated loudness; as it is without --match-dry.
        result->dryMatched = options.matchDry;
        result->dryGainDecibels = options.matchDry ? result->stats->getLoudnessGain() : std::optional<double>();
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

    if (options.json)
        out << TarvokRenderJson::format (result) << std::endl;
    else if (! options.quiet)
        out << TarvokRenderSummary::format (result) << std::flush;
}

float TarvokRenderApp::writeDry (const Job& job, TarvokAudioFiles& formats, float gain, int& bitDepth) const
{
    const auto source = plan.openSource (job, formats);
    auto& format = formats.formatFor (job.dry);
    bitDepth = plan.bitDepthFor (*source, format, job.dry);
    TarvokSafeOutputFile safeOutput (job.dry);
    auto peak = 0.0f;

    {
        const auto numChannels = (int) source->numChannels;
        auto writer = TarvokAudioFiles::createWriter (format, safeOutput.createStream(), source->sampleRate, numChannels, bitDepth, job.dry);
        juce::AudioBuffer<float> block (numChannels, 65536);

        for (juce::int64 done = 0; done < source->lengthInSamples; done += block.getNumSamples())
        {
            if (TarvokInterruptFlag::isRaised())
                throw TarvokRenderFailure (TarvokRenderFailure::interrupted, "interrupted; the dry file being written was not kept");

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
