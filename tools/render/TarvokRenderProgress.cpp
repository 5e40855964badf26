/*
 * Rewrites a single line on stderr as a render advances. Each update turns sample counts into a
 * fraction and a speed, has formatLine build the text, and records the time of the draw so that
 * the next ones can be spaced out. The destructor wipes the line, so whatever is printed next
 * starts on an empty row.
 */
#include "TarvokRenderProgress.h"
#include <cstdio>
#include <unistd.h>

namespace
{
    constexpr int barWidth = 30;
    constexpr double redrawIntervalMs = 100.0;
}

TarvokRenderProgress::TarvokRenderProgress (const juce::String& labelToShow, double rate, bool shouldDraw)
    : label (labelToShow), sampleRate (rate), enabled (shouldDraw)
{
}

TarvokRenderProgress::~TarvokRenderProgress()
{
    clearLine();
}

bool TarvokRenderProgress::stderrIsTerminal()
{
    return isatty (STDERR_FILENO) != 0;
}

void TarvokRenderProgress::update (juce::int64 samplesDone, juce::int64 totalSamples)
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    // Reaching the total skips the wait, so a last block that follows soon after a redraw still
    // shows 100%.
    if (! enabled || (now - lastDrawMs < redrawIntervalMs && samplesDone < totalSamples))
        return;

    const auto elapsedSeconds = juce::jmax (1.0e-6, (now - startMs) / 1000.0);
    const auto fraction = totalSamples > 0 ? (double) samplesDone / (double) totalSamples : 1.0;
    const auto line = formatLine (label, fraction, (double) samplesDone / sampleRate / elapsedSeconds);

    std::fprintf (stderr, "\r%s\033[K", line.toRawUTF8());
    std::fflush (stderr);
    lastDrawMs = now;
    drawn = true;
}

juce::String TarvokRenderProgress::formatLine (const juce::String& label, double fraction, double realtimeFactor)
{
    // Rounded down, unlike the percentage: 0.996 fills 29 of the 30 places beside "100%".
    const auto filled = juce::jlimit (0, barWidth, (int) std::floor (fraction * barWidth));
    return label + " [" + juce::String::repeatedString ("#", filled) + juce::String::repeatedString ("-", barWidth - filled)
           + "] " + juce::String (juce::roundToInt (fraction * 100.0)).paddedLeft (' ', 3) + "%  "
           + juce::String (realtimeFactor, 1) + "x realtime";
}

void TarvokRenderProgress::clearLine() const
{
    if (drawn)
    {
        std::fprintf (stderr, "\r\033[K");
        std::fflush (stderr);
    }
}
