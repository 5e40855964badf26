#pragma once

#include <vrx_framework/vrx_framework.h>

/**
    The few calls the renderer makes to the operating system directly, where JUCE has no
    portable form: everything else of the tool is the same on every system. Each system
    has a source file of its own (TarvokPlatformPosix.cpp).
*/
class TarvokPlatform
{
public:
    /** Calls handler from the system's interrupt and termination signals. */
    static void onInterrupt (void (*handler) (int));

    /** Keeps the interrupt and termination signals away from the calling thread. */
    static void blockInterruptsOnThisThread();

    /** True when the standard error stream is a terminal, where a progress bar belongs. */
    static bool isStderrATerminal();

    static int currentProcessId();
    static bool isProcessRunning (int processId);

    /** Moves source onto target in one step, replacing a target that exists; false on failure. */
    static bool replaceFile (const juce::File& source, const juce::File& target);

    /** True when both name one existing file, by whichever path or link. */
    static bool areSameFile (const juce::File& first, const juce::File& second);
};
