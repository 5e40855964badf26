#pragma once

#include "TarvokRenderStats.h"

/** The few lines printed after each render. */
class TarvokRenderSummary
{
public:
    /** `written` describes the output file; empty when none was written. */
    static juce::String format (const juce::String& heading, const juce::String& written,
                                const TarvokRenderStats& stats, double audioSeconds, double elapsedSeconds);

    /** "24-bit WAV, stereo, 48000 Hz" */
    static juce::String describeOutput (const juce::AudioFormat& format, int bitDepth, int numChannels, double sampleRate);

    /** "-3.2 dBFS", or "-inf dBFS" for silence. */
    static juce::String peakText (float peak);
};
