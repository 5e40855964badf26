#pragma once

#include <vrx_framework/vrx_framework.h>

/** A measurement that takes its signal block after block, in order, on whichever thread feeds it. */
class TarvokChunkMeter
{
public:
    virtual ~TarvokChunkMeter() = default;

    /** The first numFrames frames of block, which has at least the meter's channels. */
    virtual void add (const juce::AudioBuffer<float>& block, int numFrames) = 0;
};
