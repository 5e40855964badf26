#pragma once

#include "TarvokRenderStats.h"

/** The few lines printed after each render. */
class TarvokRenderSummary
{
public:
    static juce::String format (const juce::String& heading, const TarvokRenderStats& stats,
                                double audioSeconds, double elapsedSeconds);

    /** "-3.2 dBFS", or "-inf dBFS" for silence. */
    static juce::String peakText (float peak);
};
