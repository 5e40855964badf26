/*
 * Streams a source through a processor block by block, handing the input and output of each block
 * to threads that measure them and, given a destination, write the file. The processor needs its
 * bus layout from configure first, since render sizes its buffer by the processor's channel
 * counts. Failures and interrupts leave as exceptions, so render returns stats only for a complete
 * pass. measureWritten reads a finished file back and adds its figures to existing stats.
 */
#include "TarvokRenderer.h"
#include "TarvokInterruptFlag.h"
#include "TarvokChunkWriter.h"
#include "TarvokRenderFailure.h"

void TarvokRenderer::configure (juce::AudioProcessor& processor, int numInputChannels, bool stereoOutput,
                                double sampleRate, int blockSize)
{
    const auto inputSet = juce::AudioChannelSet::canonicalChannelSet (numInputChannels);
    // A mono input with stereoOutput asks for 1 channel in and 2 out; without it the output takes
    // the input's layout.
    const auto outputSet = stereoOutput ? juce::AudioChannelSet::stereo() : inputSet;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (inputSet);
    layout.outputBuses.add (outputSet);

    if (! processor.setBusesLayout (layout))
        throw TarvokRenderFailure::file ("the processor does not take " + inputSet.getDescription()
                                         + " in and " + outputSet.getDescription() + " out");

    processor.enableAllBuses();
    // prepareToPlay does not store these itself, so a processor that calls getSampleRate() depends
    // on this line.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
}

TarvokRenderer::TarvokRenderer (juce::VRXAudioProcessorBase& processorToUse, int maximumBlockSize,
                                const TarvokAutomation& automationToApply, const TarvokRenderStats::Measures& measuresToTake,
                                int numHelperThreads)
    : processor (processorToUse), blockSize (maximumBlockSize), automation (automationToApply), measures (measuresToTake),
      helperThreads (numHelperThreads)
{
}

std::unique_ptr<TarvokRenderStats> TarvokRenderer::render (juce::AudioFormatReader& source, juce::AudioFormatWriter* destination,
                                          const ProgressCallback& progress)
{
    const auto ins = processor.getTotalNumInputChannels();
    const auto outs = processor.getTotalNumOutputChannels();
    const auto total = source.lengthInSamples;

    processor.prepareToPlay (source.sampleRate, blockSize);

    // processBlock works in place, so the buffer needs room for the larger side: 1 in and 2 out
    // take 2 channels.
    juce::AudioBuffer<float> buffer (juce::jmax (ins, outs), blockSize);
    juce::MidiBuffer midi;
    auto stats = std::make_unique<TarvokRenderStats> (ins, outs, source.sampleRate, measures);
    auto feeds = stats->getFeeds();
    // Declared before the threads, so it is destroyed after them and the pointer in feeds stays
    // valid while an exception unwinds.
    std::optional<TarvokChunkWriter> writer;
    if (destination != nullptr)
        feeds.push_back ({ &writer.emplace (*destination), TarvokRenderStats::outputSignal });

    // The meters and the writer run beside the effect; this thread reads and processes.
    TarvokChunkThreads threads ({ ins, outs }, feeds, helperThreads, blockSize);
    auto checkWritten = [&writer]
    {
        if (writer && writer->hasFailed())
            throw TarvokRenderFailure::file ("writing the output failed (disk full?)");
    };

    for (juce::int64 done = 0; done < total;)
    {
        if (TarvokInterruptFlag::isRaised())
            throw TarvokRenderFailure (TarvokRenderFailure::interrupted, "interrupted; the file being rendered was not written");

        // With 1200 samples and blocks of 512, the third block runs from 1024 to 1200 at most. The
        // end that blockEnd returns must lie past done, or the loop would not move on.
        const auto numSamples = (int) (automation.blockEnd (done, juce::jmin (done + blockSize, total), source.sampleRate) - done);
        automation.applyAt (processor, done, source.sampleRate);

        // A host hands over a buffer of exactly the block's length; the last one is shorter.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples);
        // The block reuses the memory of the one before, and read fills only the input channels,
        // so a further output channel would still hold old sound.
        block.clear();

        if (! source.read (block.getArrayOfWritePointers(), ins, done, numSamples))
            throw TarvokRenderFailure::file ("reading the input failed");

        // Handed over before processBlock overwrites the block with the output.
        threads.write (TarvokRenderStats::inputSignal, block, numSamples);
        processor.processBlock (block, midi);
        // Comes before the output is handed on, so the file and the output meters get the trimmed
        // signal; the processor's own lastOutputLevel does not include the trim.
        if (outputTrim != 1.0f)
            block.applyGain (0, numSamples, outputTrim);
        stats->addLevels (processor.lastInputLevel.load (std::memory_order_relaxed),
                          processor.lastOutputLevel.load (std::memory_order_relaxed), numSamples);
        threads.write (TarvokRenderStats::outputSignal, block, numSamples);
        threads.advance (numSamples);
        checkWritten();

        done += numSamples;
        if (! progress (done))
            throw TarvokRenderFailure (TarvokRenderFailure::interrupted, "stopped, as a render before it failed");
    }

    processor.releaseResources();
    // A last chunk may fail after the loop's final check, so the writer is asked again once the
    // threads have finished.
    threads.finish();
    checkWritten();
    return stats;
}

void TarvokRenderer::measureWritten (juce::AudioFormatReader& written, TarvokRenderStats& stats, int helperThreads)
{
    const auto numChannels = (int) written.numChannels;
    const auto blockSize = TarvokChunkThreads::framesPerChunk;
    juce::AudioBuffer<float> block (numChannels, blockSize);
    TarvokChunkThreads threads ({ numChannels }, stats.measureStoredSignal (numChannels, written.sampleRate), helperThreads, blockSize);

    for (juce::int64 done = 0; done < written.lengthInSamples; done += blockSize)
    {
        if (TarvokInterruptFlag::isRaised())
            throw TarvokRenderFailure (TarvokRenderFailure::interrupted, "interrupted while measuring the written file");

        // Only the last block can be shorter; the buffer then still holds older frames at its end,
        // which numFrames keeps out of the figures.
        const auto numFrames = (int) juce::jmin ((juce::int64) blockSize, written.lengthInSamples - done);
        if (! written.read (block.getArrayOfWritePointers(), numChannels, done, numFrames))
            throw TarvokRenderFailure::file ("reading the written file back failed");

        threads.write (0, block, numFrames);
        threads.advance (numFrames);
    }

    threads.finish();
}
