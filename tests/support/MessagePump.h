#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// Defined by JUCE's Linux message loop; the plug-in builds without modal loops, so
// tests reach the one-message dispatch step directly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs the message loop of the calling (message) thread for about the given time. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
