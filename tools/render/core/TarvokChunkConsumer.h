#pragma once

#include <vrx_framework/vrx_framework.h>

/** Takes a signal block after block, in order, on whichever thread feeds it: a meter, a file writer. */
class TarvokChunkConsumer
{
public:
    virtual ~TarvokChunkConsumer() = default;

    /** The first numFrames frames of block, which has at least the consumer's channels. */
    virtual void add (const juce::AudioBuffer<float>& block, int numFrames) = 0;
};
