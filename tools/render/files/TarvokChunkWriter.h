#pragma once

#include "TarvokChunkConsumer.h"

/** Writes a signal to a file as it comes, on whichever thread feeds it; a failure is kept
    for the render to report. */
class TarvokChunkWriter : public TarvokChunkConsumer
{
public:
    explicit TarvokChunkWriter (juce::AudioFormatWriter& writer);

    void add (const juce::AudioBuffer<float>& block, int numFrames) override;

    /** Any thread: a write has failed (a full disk), and nothing more is written. */
    bool hasFailed() const noexcept { return failed.load (std::memory_order_relaxed); }

private:
    juce::AudioFormatWriter& writer;
    std::atomic<bool> failed { false };
};
