#include "ChildProgram.h"
#include <gtest/gtest.h>
#include <csignal>

// Every test that starts a program learns from ChildProgram whether it really succeeded: a
// crash must never read as success, and what a program printed or handed back must arrive.
TEST (ChildProgram, TellsExitStatusSignalAndAProgramThatCannotStart)
{
    struct Case { const char* name; juce::StringArray arguments; ChildExit expected; };
    const Case cases[] = {
        { "success, found on PATH", { "sh", "-c", "exit 0" }, { 0, 0 } },
        { "exit status", { "sh", "-c", "exit 3" }, { 3, 0 } },
        { "killed by a signal", { "sh", "-c", "kill -KILL $$" }, { -1, SIGKILL } },
        { "no such program", { "/nonexistent/tarvok-program" }, { 127, 0 } },
        { "no such name on PATH", { "tarvok-program-nowhere" }, { 127, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ChildProgram::run (c.arguments), c.expected) << c.name;
}

TEST (ChildProgram, ReadsWhatAProgramPrintedWithItsEnvironment)
{
    ChildProgram::Options options;
    options.environment.add ("TARVOK_PROBE=probe value");
    const auto result = ChildProgram::runAndRead ({ "sh", "-c", "echo \"out $TARVOK_PROBE\"; echo err >&2; exit 2" }, options);

    EXPECT_EQ (result.exit, (ChildExit { 2, 0 }));
    EXPECT_TRUE (result.text.contains ("out probe value\n")) << result.text;
    EXPECT_TRUE (result.text.contains ("err\n")) << result.text;
}

TEST (ChildProgram, HandsAPipeToTheProgramByItsNumber)
{
    {
        InheritedPipe pipe;
        ASSERT_TRUE (pipe.isOpen());
        ChildProgram::Options options;
        options.pipe = &pipe;
        ChildProgram program ({ "sh", "-c", "echo 42 >&\"$0\"", juce::String (pipe.getWriteEnd()) }, options);
        EXPECT_EQ (pipe.readLine(), "42");
        EXPECT_TRUE (program.waitForExit().succeeded());
    }

    // Without the option the program gets no such descriptor; and a program that ends without
    // writing leaves an empty line rather than a reader waiting for good.
    {
        InheritedPipe pipe;
        ChildProgram program ({ "sh", "-c", "echo 42 >&\"$0\"", juce::String (pipe.getWriteEnd()) });
        EXPECT_EQ (pipe.readLine(), "");
        EXPECT_FALSE (program.waitForExit().succeeded());
    }
}
