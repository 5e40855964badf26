/*
 * Runs shell commands through ProgramRun and checks that the result keeps a normal exit, a fatal
 * signal and a failed start apart.
 */
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <csignal>

// The DAW test trusts ProgramRun to tell a crashed Ardour from one that finished.
TEST (ProgramRunTest, TellsAnExitStatusFromASignal)
{
    struct Case
    {
        juce::StringArray command;
        bool succeeded;
        // A signal leaves exitStatus at -1; a normal exit leaves signal at 0.
        int exitStatus, signal;
        const char* output;
    };
    // $$ is the shell's own process id, so kill ends the started process itself, not a child whose
    // death the shell would report as an ordinary exit status.
    const Case cases[] {
        { { "sh", "-c", "echo out; echo err >&2" }, true, 0, 0, "out\nerr\n" },
        { { "sh", "-c", "exit 3" }, false, 3, 0, "" },
        { { "sh", "-c", "kill -SEGV $$" }, false, -1, SIGSEGV, "" },
        { { "sh", "-c", "kill -ABRT $$" }, false, -1, SIGABRT, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.command.joinIntoString (" "));
        const auto run = ProgramRun::run (c.command);
        EXPECT_TRUE (run.started);
        EXPECT_EQ (run.succeeded(), c.succeeded);
        EXPECT_EQ (run.exitStatus, c.exitStatus);
        EXPECT_EQ (run.signal, c.signal) << run.describeEnd();
        EXPECT_EQ (run.output, c.output);
    }
}

TEST (ProgramRunTest, AProgramThatCannotStartHasNotSucceeded)
{
    const auto run = ProgramRun::run ({ "/nonexistent/tarvok-program" });
    EXPECT_FALSE (run.started);
    EXPECT_FALSE (run.succeeded());
    EXPECT_EQ (run.describeEnd(), "could not be started");
}
