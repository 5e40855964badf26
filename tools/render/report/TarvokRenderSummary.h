#pragma once

#include "TarvokRenderResult.h"

/** The few lines printed after each render. */
class TarvokRenderSummary
{
public:
    static juce::String format (const TarvokRenderResult& result);

    /** "24-bit WAV, stereo, 48000 Hz" */
    static juce::String describeOutput (const juce::String& formatName, int bitDepth, int numChannels, double sampleRate);

    /** "-14.2 LUFS", or "-inf LUFS" where there is no value. */
    static juce::String levelText (double value, const char* unit);

    /** "+1.5 LU", "-0.3 dB": with its sign, and never "-0.0". */
    static juce::String signedLevelText (double value, const char* unit);

    /** "+1.7 dBTP", "-3.0 dBTP", or "-inf dBTP" for silence. */
    static juce::String truePeakText (double decibels);

    /** "-3.2 dBFS", or "-inf dBFS" for silence. */
    static juce::String peakText (float peak);
};
