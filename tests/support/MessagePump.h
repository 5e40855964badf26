#pragma once

#include <functional>
#include <juce_events/juce_events.h>

namespace juce
{
// Defined by JUCE's Linux message loop; the plug-in builds without modal loops, so
// tests reach the one-message dispatch step directly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Delivers every message waiting for the message thread, and those they post in turn,
    until none is left. What another thread or the X server sends later is not waited for:
    wait for that with pumpUntil. */
inline void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Runs the message loop until the condition holds; false if it never did. The deadline
    only ends a hang: it is far beyond what any machine, however busy, takes. */
inline bool pumpUntil (const std::function<bool()>& condition, double hangGuardSeconds = 120.0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + hangGuardSeconds * 1000.0;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

/** Lets every running timer whose interval is at most `intervalMs` call back at least once,
    and delivers what those callbacks post. JUCE calls timers in the order they fall due,
    so a timer started now at twice that interval calls back after each of them has. */
inline bool letTimersCallBack (int intervalMs)
{
    struct Probe : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            calledBack = true;
        }
        bool calledBack = false;
    } probe;

    probe.startTimer (2 * intervalMs);
    const auto calledBack = pumpUntil ([&probe] { return probe.calledBack; });
    deliverPendingMessages();
    return calledBack;
}
