#pragma once

#include <juce_core/juce_core.h>
#include <sys/types.h>

/** A program the test starts with its own environment and output file, and stops again
    (terminated, then killed if it lingers) when the object goes. */
class SpawnedProcess
{
public:
    /** Starts the program; `environment` entries ("NAME=value") replace or add to the test's own,
        an entry "NAME=" removes the variable. Output and errors go to `logFile`. */
    SpawnedProcess (const juce::StringArray& arguments, const juce::StringArray& environment, const juce::File& logFile);
    ~SpawnedProcess();

    bool isRunning();
    void stop();

private:
    pid_t pid = -1;
};
