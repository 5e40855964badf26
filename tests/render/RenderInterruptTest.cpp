#include "RenderFixture.h"
#include <csignal>
#include <sys/wait.h>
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
}

class RenderInterrupt : public RenderFixture, public ::testing::WithParamInterface<InterruptCase>
{
protected:
    juce::File temporaryFile() const
    {
        for (const auto& name : folderContents())
            if (name.startsWith (".out.wav.tarvok-tmp-"))
                return file (name);
        return {};
    }

    /** Waits until the render has started writing, so that the signal lands mid-render. */
    bool waitForTemporaryFile() const
    {
        for (int attempt = 0; attempt < 1000; ++attempt)
        {
            if (temporaryFile() != juce::File() && temporaryFile().getSize() > 0)
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return false;
    }
};

TEST_P (RenderInterrupt, LeavesNothingAtTheOutputPath)
{
    const auto [signal, caught] = GetParam();

    // Long enough, at one sample per block, that the render is still running when the signal comes.
    writeWav (file ("long.wav"), testSignal (2, 48000 * 30), 16);
    const auto pid = start ({ "long.wav", "-o", "out.wav", "--block", "1" });

    ASSERT_TRUE (waitForTemporaryFile()) << "the render never started writing";
    ASSERT_EQ (kill (pid, signal), 0);

    int status = 0;
    waitpid (pid, &status, 0);

    EXPECT_FALSE (file ("out.wav").exists()) << signalName (signal);
    if (caught)
    {
        ASSERT_TRUE (WIFEXITED (status)) << signalName (signal);
        EXPECT_EQ (WEXITSTATUS (status), 130) << signalName (signal);
        EXPECT_EQ (temporaryFile(), juce::File()) << signalName (signal) << " left the temporary file behind";
    }
    else
    {
        EXPECT_TRUE (WIFSIGNALED (status));
    }
}

TEST_F (RenderInterrupt, ParallelRendersRemoveEveryTemporaryFile)
{
    ASSERT_TRUE (file ("out").createDirectory());
    juce::StringArray arguments { "-o", "out", "--block", "1", "--jobs", "3" };
    for (const auto* name : { "a.wav", "b.wav", "c.wav" })
    {
        // Long enough that the three are still running when the signal comes on a loaded machine.
        writeWav (file (name), testSignal (2, 48000 * 30), 16);
        arguments.add (name);
    }

    const auto pid = start (arguments);
    auto temporaries = [this]
    {
        return juce::File (file ("out")).findChildFiles (juce::File::findFiles, false, ".*.tarvok-tmp-*");
    };
    for (int attempt = 0; attempt < 1000 && temporaries().size() < 3; ++attempt)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    ASSERT_EQ (temporaries().size(), 3) << "the three renders never ran at once";

    ASSERT_EQ (kill (pid, SIGINT), 0);
    int status = 0;
    waitpid (pid, &status, 0);

    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 130);
    EXPECT_EQ (file ("out").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}

INSTANTIATE_TEST_SUITE_P (Signals, RenderInterrupt,
                          ::testing::Values (InterruptCase { SIGINT, true }, InterruptCase { SIGTERM, true },
                                             InterruptCase { SIGKILL, false }));
