/*
 * Passes blocks to the audio writer until one write fails; later blocks are dropped without trying
 * again.
 */
#include "TarvokChunkWriter.h"

TarvokChunkWriter::TarvokChunkWriter (juce::AudioFormatWriter& writerToUse)
    : writer (writerToUse)
{
}

void TarvokChunkWriter::add (const juce::AudioBuffer<float>& block, int numFrames)
{
    if (! hasFailed() && ! writer.writeFromAudioSampleBuffer (block, 0, numFrames))
        failed.store (true, std::memory_order_relaxed);
}
