#pragma once

#include "InheritedPipe.h"
#include <juce_core/juce_core.h>
#include <optional>
#include <ostream>
#include <sys/types.h>

/** How a child program ended: the status it exited with, or the signal that ended it.
    (juce::ChildProcess reports 0 for a child a signal killed, so a crash would pass.) */
struct ChildExit
{
    int code = -1;  // the exit status; -1 when a signal ended the program
    int signal = 0; // the signal that ended it, or 0

    bool succeeded() const noexcept { return signal == 0 && code == 0; }
    bool operator== (const ChildExit& other) const noexcept { return code == other.code && signal == other.signal; }
    juce::String describe() const;
};

std::ostream& operator<< (std::ostream& stream, const ChildExit& exit);

/** How a ChildProgram starts. (Outside the class: a default argument of the class cannot
    use the initialisers of a class nested in it.) */
struct ChildProgramOptions
{
    juce::StringArray environment; // "NAME=value" replaces or adds a variable, "NAME=" removes it
    juce::File folder;             // where it runs; the starter's own folder when unset
    juce::File output;             // its standard output, and its errors unless `errors` is set; /dev/null when unset
    juce::File errors;
    const InheritedPipe* pipe = nullptr; // its write end stays open in the program
};

/**
    A program a test or a tool starts in a process group of its own, with its own environment,
    folder and output files, and whose true end it learns: the exit status or the signal.
    A program still running when the object goes is killed, with its process group, and
    the program is killed too when the starting process ends without that. A program named
    without a folder is looked for on PATH.
*/
class ChildProgram
{
public:
    using Options = ChildProgramOptions;

    /** How a program ended and what it printed (standard output and errors together). */
    struct Output
    {
        ChildExit exit;
        juce::String text;
    };

    explicit ChildProgram (const juce::StringArray& arguments, const Options& options = {});
    ~ChildProgram();

    ChildProgram (const ChildProgram&) = delete;
    ChildProgram& operator= (const ChildProgram&) = delete;

    /** Starts the program and waits for its end. */
    static ChildExit run (const juce::StringArray& arguments, const Options& options = {});

    /** Starts the program, waits for its end and reads what it printed (options.output and
        options.errors are replaced by a scratch file). */
    static Output runAndRead (const juce::StringArray& arguments, Options options = {});

    pid_t getPid() const noexcept { return pid; }

    /** True until the program has ended; its end is recorded when this first sees it. */
    bool isRunning();

    /** Waits for the program to end. */
    ChildExit waitForExit();

    /** How it ended, once it has. */
    std::optional<ChildExit> getExit() const noexcept { return ending; }

    /** Sends a signal to the program alone. */
    bool sendSignal (int signal) const;

    /** Asks the program and its process group to end (SIGTERM); after `graceSeconds`, kills
        them. Returns how the program ended. */
    ChildExit stop (double graceSeconds = 10.0);

private:
    void record (int status);

    pid_t pid = -1;
    std::optional<ChildExit> ending;
};
