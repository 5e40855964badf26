#pragma once

#include "TarvokRenderResult.h"

/** The few lines printed after each render. */
class TarvokRenderSummary
{
public:
    static juce::String format (const TarvokRenderResult& result);

    /** "24-bit WAV, stereo, 48000 Hz" */
    static juce::String describeOutput (const juce::String& formatName, int bitDepth, int numChannels, double sampleRate);

    /** "-3.2 dBFS", or "-inf dBFS" for silence. */
    static juce::String peakText (float peak);
};
