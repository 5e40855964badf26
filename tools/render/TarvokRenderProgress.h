#pragma once

#include <vrx_framework/vrx_framework.h>

/**
    A one-line progress bar on stderr: label, bar, percentage and speed as a multiple
    of real time. Redrawn at most ten times a second; draws nothing when disabled.
*/
class TarvokRenderProgress
{
public:
    TarvokRenderProgress (const juce::String& label, double sampleRate, bool enabled);
    ~TarvokRenderProgress();

    void update (juce::int64 samplesDone, juce::int64 totalSamples);

    /** True when stderr is a terminal, the only place a bar that redraws itself belongs. */
    static bool stderrIsTerminal();

    static juce::String formatLine (const juce::String& label, double fraction, double realtimeFactor);

private:
    void clearLine() const;

    const juce::String label;
    const double sampleRate;
    const bool enabled;
    const double startMs = juce::Time::getMillisecondCounterHiRes();
    double lastDrawMs = startMs; // the first redraw waits too: a speed from one block means nothing
    bool drawn = false;
};
