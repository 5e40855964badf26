/*
 * Sums the seconds reported by concurrent renders into one bar that is redrawn in place. Each
 * render has its own atomic slot, so reporting takes no lock, and relaxed order is enough because
 * the figures are only displayed. The time of the last redraw and the drawn flag are plain fields,
 * so draw() and clearLine() must be called from one thread.
 */
#include "TarvokRenderProgress.h"
#include <cstdio>
#include <numeric>

namespace
{
    constexpr int barWidth = 30;
    constexpr double redrawIntervalMs = 100.0;
}

// The total is summed from the member, not the argument, so lengths must stay declared before
// totalSeconds in the class.
TarvokRenderProgress::TarvokRenderProgress (const juce::StringArray& labelsToShow, const std::vector<double>& secondsPerRender,
                                            bool shouldDraw)
    : labels (labelsToShow),
      lengths (secondsPerRender),
      totalSeconds (std::accumulate (lengths.begin(), lengths.end(), 0.0)),
      enabled (shouldDraw),
      secondsDone (new std::atomic<double>[lengths.size()])
{
    for (size_t index = 0; index < lengths.size(); ++index)
        secondsDone[index].store (0.0, std::memory_order_relaxed);
}

TarvokRenderProgress::~TarvokRenderProgress()
{
    clearLine();
}

void TarvokRenderProgress::update (size_t index, double seconds) noexcept
{
    secondsDone[index].store (seconds, std::memory_order_relaxed);
}

void TarvokRenderProgress::finish (size_t index) noexcept
{
    // Fills the slot to its full length, whatever update() stored last, so a finished render
    // counts whole.
    secondsDone[index].store (lengths[index], std::memory_order_relaxed);
    numFinished.fetch_add (1, std::memory_order_relaxed);
}

void TarvokRenderProgress::draw()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (! enabled || now - lastDrawMs < redrawIntervalMs)
        return;

    auto seconds = 0.0;
    for (size_t index = 0; index < lengths.size(); ++index)
        seconds += secondsDone[index].load (std::memory_order_relaxed);

    const auto label = labels.size() == 1 ? labels[0]
                                          : juce::String (numFinished.load (std::memory_order_relaxed)) + "/"
                                                + juce::String (labels.size()) + " files";
    const auto elapsedSeconds = juce::jmax (1.0e-6, (now - startMs) / 1000.0);
    // A batch without audio counts as complete, which avoids dividing zero by zero. With 30 of 120
    // seconds done after 5 seconds, the line shows 25% and 6.0x.
    const auto line = formatLine (label, totalSeconds > 0.0 ? seconds / totalSeconds : 1.0, seconds / elapsedSeconds);

    // The carriage return goes back to the line's start and the escape sequence erases what a
    // longer, earlier line left behind.
    std::fprintf (stderr, "\r%s\033[K", line.toRawUTF8());
    std::fflush (stderr);
    lastDrawMs = now;
    drawn = true;
}

juce::String TarvokRenderProgress::formatLine (const juce::String& label, double fraction, double realtimeFactor)
{
    // At 0.25 the product is 7.5, so 7 marks and 23 dashes are drawn. The limit keeps both repeat
    // counts from going negative.
    const auto filled = juce::jlimit (0, barWidth, (int) std::floor (fraction * barWidth));
    return label + " [" + juce::String::repeatedString ("#", filled) + juce::String::repeatedString ("-", barWidth - filled)
           + "] " + juce::String (juce::roundToInt (fraction * 100.0)).paddedLeft (' ', 3) + "%  "
           + juce::String (realtimeFactor, 1) + "x realtime";
}

void TarvokRenderProgress::clearLine()
{
    if (drawn)
    {
        std::fprintf (stderr, "\r\033[K");
        std::fflush (stderr);
        drawn = false;
    }
}
