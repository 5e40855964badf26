#include "RenderFixture.h"
#include <csignal>
#include <thread>

namespace
{
struct InterruptCase
{
    int signal;
    bool caught; // a caught signal also cleans up its temporary file
};

juce::String signalName (int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGKILL";
}

void PrintTo (const InterruptCase& testCase, std::ostream* os)
{
    *os << signalName (testCase.signal);
}

// Thirty seconds at one sample per block: the renders below are interrupted long before their end.
constexpr int inputSamples = 48000 * 30, bytesPerFrame = 2 * 2;
}

/** Renders that are interrupted mid-way. The test waits until every render has written part
    of its output, then freezes the program (SIGSTOP), checks that each render still has at
    least half its blocks to go, sends the signal and lets the program go on: the waiting main
    thread takes a caught signal as soon as it runs again, mid-render however fast or busy the
    machine is. */
class RenderInterrupt : public RenderFixture, public ::testing::WithParamInterface<InterruptCase>
{
protected:
    juce::Array<juce::File> temporaryFiles (const juce::File& outputFolder) const
    {
        return outputFolder.findChildFiles (juce::File::findFiles, false, ".*.tarvok-tmp-*");
    }

    /** Waits until `count` renders have begun writing into `outputFolder`, then freezes the
        program; false if it ended first or never got there. */
    bool freezeMidRender (ChildProgram& render, const juce::File& outputFolder, int count) const
    {
        const auto started = [&]
        {
            const auto files = temporaryFiles (outputFolder);
            return files.size() == count && std::all_of (files.begin(), files.end(), [] (const auto& f) { return f.getSize() > 0; });
        };

        const auto end = juce::Time::getMillisecondCounterHiRes() + 120000.0; // only ends a hang
        while (! started())
        {
            if (! render.isRunning() || juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        return render.sendSignal (SIGSTOP);
    }

    /** While the program is frozen: every render has a temporary file that is not yet half
        written, and no output is in place. */
    ::testing::AssertionResult isUnderWay (const juce::File& outputFolder, int count) const
    {
        const auto files = temporaryFiles (outputFolder);
        if (files.size() != count || outputFolder.getNumberOfChildFiles (juce::File::findFiles, "*") != count)
            return ::testing::AssertionFailure() << "a render already finished: "
                                                 << outputFolder.getNumberOfChildFiles (juce::File::findFiles, "*") << " files";

        for (const auto& temporary : files)
            if (temporary.getSize() >= (juce::int64) inputSamples * bytesPerFrame / 2)
                return ::testing::AssertionFailure() << temporary.getFileName() << " is more than half written";
        return ::testing::AssertionSuccess();
    }

    /** Sends the signal to the frozen program, lets it go on and waits for its end. */
    static ChildExit interrupt (ChildProgram& render, int signal)
    {
        render.sendSignal (signal);
        render.sendSignal (SIGCONT);
        return render.waitForExit();
    }
};

TEST_P (RenderInterrupt, LeavesNothingAtTheOutputPath)
{
    const auto [signal, caught] = GetParam();
    const auto out = file ("out");
    ASSERT_TRUE (out.createDirectory());

    writeWav (file ("long.wav"), testSignal (2, inputSamples), 16);
    const auto render = start ({ "long.wav", "-o", "out/long.wav", "--block", "1" });

    ASSERT_TRUE (freezeMidRender (*render, out, 1)) << "the render never started writing";
    ASSERT_TRUE (isUnderWay (out, 1));
    const auto exit = interrupt (*render, signal);

    EXPECT_FALSE (out.getChildFile ("long.wav").exists()) << signalName (signal);
    if (caught)
    {
        EXPECT_EQ (exit, (ChildExit { 130, 0 })) << signalName (signal);
        EXPECT_EQ (temporaryFiles (out).size(), 0) << signalName (signal) << " left the temporary file behind";
    }
    else
    {
        EXPECT_EQ (exit, (ChildExit { -1, signal }));
    }
}

TEST_F (RenderInterrupt, ParallelRendersRemoveEveryTemporaryFile)
{
    const auto out = file ("out");
    ASSERT_TRUE (out.createDirectory());
    juce::StringArray arguments { "-o", "out", "--block", "1", "--jobs", "3" };
    for (const auto* name : { "a.wav", "b.wav", "c.wav" })
    {
        writeWav (file (name), testSignal (2, inputSamples), 16);
        arguments.add (name);
    }

    const auto render = start (arguments);
    ASSERT_TRUE (freezeMidRender (*render, out, 3)) << "the three renders never ran at once";
    ASSERT_TRUE (isUnderWay (out, 3));
    const auto exit = interrupt (*render, SIGINT);

    EXPECT_EQ (exit, (ChildExit { 130, 0 }));
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}

INSTANTIATE_TEST_SUITE_P (Signals, RenderInterrupt,
                          ::testing::Values (InterruptCase { SIGINT, true }, InterruptCase { SIGTERM, true },
                                             InterruptCase { SIGKILL, false }));
