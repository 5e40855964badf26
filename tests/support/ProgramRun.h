#pragma once

#include <juce_core/juce_core.h>

/**
    A program run to its end: what it printed and how it ended. Unlike juce::ChildProcess,
    which reports a program killed by a signal (a crash, an abort) as exit status 0, this
    tells an exit status from a signal, so that a crash never passes for success.
*/
struct ProgramRun
{
    /** Runs `arguments` (the program, found on PATH, then its arguments) with the test's own
        environment and waits for it to end; stdout and stderr go to `output` together. */
    static ProgramRun run (const juce::StringArray& arguments);

    bool started = false;
    int exitStatus = -1;  // when it exited
    int signal = 0;       // when a signal ended it
    juce::String output;

    bool succeeded() const noexcept { return started && signal == 0 && exitStatus == 0; }

    /** "exit status 1", "killed by signal 11 (Segmentation fault)" or "could not be started". */
    juce::String describeEnd() const;
};
