#pragma once

#include <juce_core/juce_core.h>

/** The memory the system backs for this process now (VmRSS), in kilobytes; 0 where unknown. */
inline long residentKilobytes()
{
    juce::StringArray lines;
    juce::File ("/proc/self/status").readLines (lines);

    for (const auto& line : lines)
        if (line.startsWith ("VmRSS:"))
            return (long) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

    return 0;
}
