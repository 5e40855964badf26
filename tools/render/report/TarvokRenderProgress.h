#pragma once

#include <atomic>
#include <vrx_framework/vrx_framework.h>

/**
    A one-line progress bar on stderr for the whole batch: label, bar, percentage of
    all the audio, and speed as a multiple of real time. Renders report from any thread;
    the bar is drawn by the thread that calls draw(), at most ten times a second, and
    not at all when disabled.
*/
class TarvokRenderProgress
{
public:
    /** One label and length per render; a single render shows its label, a batch how
        many of its files are done. */
    TarvokRenderProgress (const juce::StringArray& labels, const std::vector<double>& secondsPerRender, bool enabled);
    ~TarvokRenderProgress();

    /** Any thread: how far render `index` has come. */
    void update (size_t index, double secondsDone) noexcept;

    /** Any thread: render `index` is over (done or not). */
    void finish (size_t index) noexcept;

    /** Redraws the bar if it is due. */
    void draw();

    static juce::String formatLine (const juce::String& label, double fraction, double realtimeFactor);

    /** Takes the bar off the screen (before other output), until the next draw(). */
    void clearLine();

private:
    const juce::StringArray labels;
    const std::vector<double> lengths;
    const double totalSeconds;
    const bool enabled;
    std::unique_ptr<std::atomic<double>[]> secondsDone;
    std::atomic<int> numFinished { 0 };
    const double startMs = juce::Time::getMillisecondCounterHiRes();
    double lastDrawMs = startMs; // the first redraw waits too: a speed from one block means nothing
    bool drawn = false;
};
