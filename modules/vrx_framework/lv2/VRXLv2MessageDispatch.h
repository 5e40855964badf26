#pragma once

namespace juce
{
/** One step of JUCE's Linux message loop (juce_linux_Messaging.cpp), which no JUCE header
    declares: dispatches what is pending; given true, returns false when nothing was. */
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
