#pragma once

#include "TarvokRenderResult.h"

/**
    The few lines printed after each render. One sign convention throughout: levels and
    gains above 0 carry a + ("+10.8 dBFS", "+1.5 LU"), those below a -, and the loudness
    range, a width, none.
*/
class TarvokRenderSummary
{
public:
    static juce::String format (const TarvokRenderResult& result);

    /** One line for each written file with samples clipped at full scale. */
    static juce::StringArray clippingWarnings (const TarvokRenderResult& result);

    /** A line when the output's true peak is above 0 dBTP, with the Output trim that brings it to -1 dBTP. */
    static juce::StringArray truePeakWarnings (const TarvokRenderResult& result);

    /** What the render's outcome is worth a warning for: clipping, then true peak. */
    static juce::StringArray outcomeWarnings (const TarvokRenderResult& result);

    /** "24-bit WAV, stereo, 48000 Hz" */
    static juce::String describeOutput (const juce::String& formatName, int bitDepth, int numChannels, double sampleRate);

    /** "-14.2 LUFS", "+1.5 LU", never "-0.0"; "-inf LUFS" where there is no value. */
    static juce::String levelText (double value, const char* unit);

    /** "7.3 LU": a width, without sign; "-inf LU" where there is no value. */
    static juce::String widthText (double value, const char* unit);

    /** "-3.2 dBFS", "+0.4 dBFS", or "-inf dBFS" for silence. */
    static juce::String peakText (float peak);

private:
    static juce::String settingsLine (const TarvokRenderResult& result);
    static juce::String truePeakLine (const TarvokRenderStats& stats);
    static juce::String loudnessLines (const TarvokRenderStats& stats);
    static juce::String dryLine (const TarvokRenderResult& result);
    static juce::String clippedText (juce::int64 numSamples, int bitDepth);
};
