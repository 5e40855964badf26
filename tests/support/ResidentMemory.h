#pragma once

#include <juce_core/juce_core.h>

/** The memory the system backs for a process now (VmRSS; this one by default), in kilobytes; 0 where unknown. */
inline long residentKilobytes (const juce::String& process = "self")
{
    juce::StringArray lines;
    juce::File ("/proc/" + process + "/status").readLines (lines);

    for (const auto& line : lines)
        if (line.startsWith ("VmRSS:"))
            return (long) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

    return 0;
}
