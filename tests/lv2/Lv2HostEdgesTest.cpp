// The plug-in in a host at the edges of what LV2 allows, and in a world without a usable X
// server, each run as a program of its own (tarvok_lv2_edge_host): whatever happens, the host
// process runs to its end and the plug-in processes as it does in an ordinary host.
#include "ChildProgram.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

namespace
{
/** A socket where an X client looks for display `number` (Linux's abstract name), which
    accepts and counts every connection and closes it at once, as no X server would. */
class ListeningDisplay
{
public:
    explicit ListeningDisplay (int number)
    {
        fd = socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const auto name = "/tmp/.X11-unix/X" + std::to_string (number);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::copy (name.begin(), name.end(), address.sun_path + 1); // sun_path[0] = 0: abstract
        const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.size());
        listening = fd >= 0 && bind (fd, reinterpret_cast<sockaddr*> (&address), length) == 0 && listen (fd, 16) == 0;
    }

    ~ListeningDisplay()
    {
        if (fd >= 0)
            close (fd);
    }

    bool isListening() const noexcept { return listening; }

    /** Takes and closes the connections waiting; returns how many came so far. */
    int acceptWaiting()
    {
        for (int client; (client = accept (fd, nullptr, nullptr)) >= 0;)
        {
            close (client);
            ++connections;
        }

        return connections;
    }

private:
    int fd = -1;
    bool listening = false;
    int connections = 0;
};

/** An X server of the test's own, on a display it picks and names in `displayFile` once it
    takes connections. */
struct VirtualDisplay
{
    explicit VirtualDisplay (const juce::File& displayFile)
        : server (juce::StringArray { TARVOK_XVFB_PROGRAM, "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24" },
                  ChildProgram::Options { {}, {}, displayFile, displayFile.getSiblingFile ("xvfb.log") })
    {
        // The deadline only ends a hang.
        for (int waited = 0; waited < 60000 && server.isRunning(); waited += 10)
        {
            if (displayFile.loadFileAsString().endsWithChar ('\n'))
            {
                display = ":" + displayFile.loadFileAsString().trim();
                return;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    ChildProgram server;
    juce::String display; // empty when the server did not start
};

juce::StringArray edgeHost (const juce::StringArray& arguments)
{
    juce::StringArray command { TARVOK_LV2_EDGE_HOST };
    command.addArray (arguments);
    return command;
}

class Lv2HostEdgesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("tarvok-lv2-edges");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        folder.deleteRecursively();
    }

    /** Runs the host while a display accepts and drops connections; returns how many came. */
    int countDisplayConnections (ListeningDisplay& display, const juce::String& displayVariable)
    {
        ChildProgram host (edgeHost ({}), { { "DISPLAY=" + displayVariable }, folder, folder.getChildFile ("host.log"), {} });

        while (host.isRunning())
        {
            display.acceptWaiting();
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        EXPECT_TRUE (host.waitForExit().succeeded()) << folder.getChildFile ("host.log").loadFileAsString();
        return display.acceptWaiting();
    }

    juce::File folder;
};

}

TEST_F (Lv2HostEdgesTest, TheLongestAnnouncedBlocksInALimitedAddressSpaceProcessAsOrdinaryOnes)
{
   #if TARVOK_NO_ADDRESS_LIMIT
    GTEST_SKIP() << "a sanitizer build cannot run in a limited address space";
   #else
    // The plug-in prepares for a bounded block whatever the host announces; without the
    // bound it would ask for gigabytes, and bad_alloc would end the host.
    constexpr auto oneGigabyte = "1073741824";

    for (const auto* announced : { "1073741824", "2147483647" })
    {
        SCOPED_TRACE (announced);
        const auto log = folder.getChildFile ("host.log");
        const auto exit = ChildProgram::run (edgeHost ({ "--address-limit", oneGigabyte, "--announce", announced }),
                                             { {}, folder, log, {} });
        EXPECT_TRUE (exit.succeeded()) << exit << "\n" << log.loadFileAsString();
    }
   #endif
}

TEST_F (Lv2HostEdgesTest, AnInstanceWithoutAWindowConnectsToNoDisplay)
{
    // DISPLAY unset: a client would try display 0.
    for (const auto& [number, variable] : { std::pair { 0, juce::String() }, { 197, juce::String (":197") } })
    {
        SCOPED_TRACE ("DISPLAY=" + variable);
        ListeningDisplay display (number);

        if (! display.isListening())
        {
            std::cout << "display " << number << " is in use here: not checked\n";
            continue;
        }

        EXPECT_EQ (countDisplayConnections (display, variable), 0);
    }
}

TEST_F (Lv2HostEdgesTest, AnXServerThatStopsMidRunLeavesTheHostRunningToTheEnd)
{
    VirtualDisplay x (folder.getChildFile ("display"));
    ASSERT_TRUE (x.display.isNotEmpty()) << folder.getChildFile ("xvfb.log").loadFileAsString();

    const auto ready = folder.getChildFile ("ready"), go = folder.getChildFile ("go"), log = folder.getChildFile ("host.log");
    ChildProgram host (edgeHost ({ "--pause", ready.getFullPathName(), go.getFullPathName() }),
                       { { "DISPLAY=" + x.display }, folder, log, {} });

    while (! ready.existsAsFile() && host.isRunning())
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    ASSERT_TRUE (ready.existsAsFile()) << log.loadFileAsString();
    x.server.stop();
    ASSERT_TRUE (go.create());

    const auto exit = host.waitForExit();
    EXPECT_TRUE (exit.succeeded()) << exit << "\n" << log.loadFileAsString();
}
