#include "JackTestClient.h"
#include "RenderFixture.h"
#include <thread>

namespace
{
constexpr int sampleRate = 48000, period = 256, numChannels = 2;
using Role = JackTestClient::Role;

/** Waits for the condition while each of the programs it depends on runs. The deadline only
    ends a hang: nothing here depends on how soon the condition comes true. */
bool waitFor (const std::function<bool()>& condition, std::initializer_list<ChildProgram*> programs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 300000.0;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end
            || std::any_of (programs.begin(), programs.end(), [] (auto* program) { return ! program->isRunning(); }))
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    return true;
}

bool serverIsRunning (const juce::String& name)
{
    return JackTestClient (name, "tarvok-probe", Role::recorder, 0).isOpen();
}

juce::StringArray standalonePorts (const juce::String& direction)
{
    return { TARVOK_PRODUCT_NAME ":" + direction + "_1", TARVOK_PRODUCT_NAME ":" + direction + "_2" };
}
}

/** The Standalone on a JACK server of the test's own (dummy backend, synchronous, so that every
    client runs every cycle in graph order) and an X display of its own (so that its window takes
    no focus from other programs' windows), with its audio device and a plug-in state written
    into its settings file beforehand, as an earlier session of the user's would leave them. */
class StandaloneJackTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        ASSERT_TRUE (juce::File (TARVOK_JACKD_PROGRAM).existsAsFile())
            << "jackd not found; scripts/install-deps.sh test installs it (package jackd2)";
        ASSERT_TRUE (juce::File (TARVOK_XVFB_PROGRAM).existsAsFile())
            << "Xvfb not found; scripts/install-deps.sh test installs it (package xvfb)";
        jack_set_error_function ([] (const char*) {}); // the probes below fail until the server is up
        jack_set_info_function ([] (const char*) {});

        // A few fixed names rather than one per run: a server that dies without cleaning up
        // leaves its entry in JACK's registry of servers, and only a later server of the same
        // name reclaims it. A name another run is using is passed over.
        for (int attempt = 0; attempt < 4 && server == nullptr; ++attempt)
            if (const auto name = "tarvok-test-" + juce::String (attempt); ! serverIsRunning (name))
                startServer (name);

        ASSERT_NE (server, nullptr) << "every JACK server name is taken";
        ASSERT_TRUE (waitFor ([this] { return serverIsRunning (serverName); }, { server.get() }))
            << "jackd " << server->getExit().value_or (ChildExit {}) << "\n" << file ("jackd.log").loadFileAsString();
        startDisplay();
    }

    void TearDown() override
    {
        // The server first: it hangs on its way out once a client died without closing.
        server.reset();
        standalone.reset();
        display.reset();
        RenderFixture::TearDown();
    }

    void startServer (const juce::String& name)
    {
        serverName = name;
        server = std::make_unique<ChildProgram> (juce::StringArray { TARVOK_JACKD_PROGRAM, "--name", serverName,
                                                                     "--no-realtime", "--sync", "--timeout", "5000",
                                                                     "-d", "dummy", "--rate", juce::String (sampleRate),
                                                                     "--period", juce::String (period) },
                                                 ChildProgram::Options { {}, {}, file ("jackd.log"), {} });
    }

    /** Starts an X server that picks a free display and names it once it takes connections. */
    void startDisplay()
    {
        display = std::make_unique<ChildProgram> (juce::StringArray { TARVOK_XVFB_PROGRAM, "-displayfd", "1", "-nolisten", "tcp",
                                                                      "-screen", "0", "1280x800x24" },
                                                  ChildProgram::Options { {}, {}, file ("display"), file ("xvfb.log") });
        ASSERT_TRUE (waitFor ([this] { return file ("display").loadFileAsString().endsWithChar ('\n'); }, { display.get() }))
            << "Xvfb " << display->getExit().value_or (ChildExit {}) << "\n" << file ("xvfb.log").loadFileAsString();
    }

    /** What the Standalone's settings window stores: the JACK "devices" (the clients it connects
        to), audio input not muted, and the plug-in state. */
    void writeStandaloneSettings (const juce::String& inputDevice, const juce::String& outputDevice, const juce::MemoryBlock& state) const
    {
        juce::XmlElement properties ("PROPERTIES");
        const auto addValue = [&properties] (const juce::String& name)
        {
            auto* value = properties.createNewChildElement ("VALUE");
            value->setAttribute ("name", name);
            return value;
        };

        auto* setup = addValue ("audioSetup")->createNewChildElement ("DEVICESETUP");
        setup->setAttribute ("deviceType", "JACK");
        setup->setAttribute ("audioInputDeviceName", inputDevice);
        setup->setAttribute ("audioOutputDeviceName", outputDevice);
        addValue ("shouldMuteInput")->setAttribute ("val", "0");
        addValue ("filterState")->setAttribute ("val", state.toBase64Encoding());

        const auto settings = home().getChildFile (".config/" TARVOK_PRODUCT_NAME ".settings");
        ASSERT_TRUE (settings.getParentDirectory().createDirectory());
        ASSERT_TRUE (properties.writeTo (settings));
    }

    /** Starts the Standalone on the test's display, looking for the JACK server of that name. */
    void startStandalone (const juce::String& jackServer)
    {
        standalone = std::make_unique<ChildProgram> (juce::StringArray { TARVOK_STANDALONE_PROGRAM },
                                                     ChildProgram::Options { { "HOME=" + home().getFullPathName(), "XDG_CONFIG_HOME=",
                                                                               "DISPLAY=" + displayName(),
                                                                               "JACK_DEFAULT_SERVER=" + jackServer, "JACK_NO_START_SERVER=1" },
                                                                             {}, file ("standalone.log"), {} });
    }

    void startStandalone() { startStandalone (serverName); }

    juce::String displayName() const { return ":" + file ("display").loadFileAsString().trim(); }

    /** True once a window of the product's name shows on the test's display. */
    bool standaloneWindowShows() const
    {
        const auto tree = ChildProgram::runAndRead ({ TARVOK_XWININFO_PROGRAM, "-root", "-tree", "-display", displayName() });
        return tree.exit.succeeded() && tree.text.contains (TARVOK_PRODUCT_NAME);
    }

    juce::File home() const { return file ("home"); }

    juce::String logs() const
    {
        const auto ending = [] (const std::unique_ptr<ChildProgram>& program)
        {
            if (program == nullptr)
                return juce::String ("not started");
            return program->isRunning() ? juce::String ("running") : program->getExit()->describe();
        };
        return "jackd " + ending (server) + ", Standalone " + ending (standalone) + "\n"
             + file ("jackd.log").loadFileAsString() + file ("standalone.log").loadFileAsString();
    }

    juce::String serverName;
    std::unique_ptr<ChildProgram> server, display, standalone;
};

TEST_F (StandaloneJackTest, PlaysThroughJackAsTheRendererComputes)
{
    // Every stage at work: input gain, punch, soft clip driven hard, some dry signal, output gain.
    ASSERT_EQ (run ({ "--input-gain", "3", "--punch", "70", "--clip", "60", "--mode", "soft", "--mix", "85",
                      "--output-gain", "-2", "--save-state", "session.state" }).exitCode, 0);
    juce::MemoryBlock state;
    ASSERT_TRUE (file ("session.state").loadFileAsData (state));

    JackTestClient player (serverName, "tarvok-player", Role::player, numChannels);
    JackTestClient recorder (serverName, "tarvok-recorder", Role::recorder, numChannels);
    ASSERT_TRUE (player.isOpen() && recorder.isOpen());
    writeStandaloneSettings (player.getName(), recorder.getName(), state);
    startStandalone();

    // The Standalone connects itself to the clients its settings name, channel by channel.
    ASSERT_TRUE (waitFor ([&] { return player.getConnections() == standalonePorts ("in")
                                       && recorder.getConnections() == standalonePorts ("out"); },
                          { server.get(), standalone.get() }))
        << "player: " << player.getConnections().joinIntoString (", ") << "; recorder: "
        << recorder.getConnections().joinIntoString (", ") << "\n" << logs();

    // The Standalone feeds its processor silence until its message loop has applied the
    // unmuted input from its settings (JUCE does that asynchronously, once the window is up),
    // so until then the processor keeps the state of a fresh one. The loop plays until the
    // first sound comes back, however long that takes; the recorder starts there.
    const auto loop = testSignal (numChannels, 6 * sampleRate);
    recorder.recordFromFirstSound (loop.getNumSamples());
    player.play (loop);
    ASSERT_TRUE (waitFor ([&] { return recorder.isDone(); }, { server.get(), standalone.get() })) << logs();
    ASSERT_EQ (player.getSkippedCycles(), 0);
    ASSERT_EQ (recorder.getSkippedCycles(), 0);

    // Player, Standalone and recorder run within one cycle in graph order, so what is played at
    // a frame comes back at that same frame: no period of delay, nothing to estimate.
    const auto offset = (int) (recorder.getStartFrame() - player.getStartFrame());
    ASSERT_GE (offset, 0);
    ASSERT_EQ (offset % period, 0);

    // From its first sounding period on, the processor has processed what the renderer gets:
    // the loop from there, as far as the recording goes.
    const auto length = loop.getNumSamples();
    juce::AudioBuffer<float> heard (numChannels, length);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int index = 0; index < length; ++index)
            heard.setSample (channel, index, loop.getSample (channel, (offset + index) % length));
    writeWav (file ("heard.wav"), heard);
    // One JACK period per block, as the Standalone processes.
    ASSERT_EQ (run ({ "heard.wav", "--state", "session.state", "--block", juce::String (period), "-o", "reference.wav", "-q" }).exitCode, 0);
    const auto reference = readAudio (file ("reference.wav"));
    ASSERT_EQ (reference.getNumSamples(), length);

    int mismatches = 0, firstMismatch = -1;
    float largestDifference = 0.0f, largestEffect = 0.0f;
    for (int channel = 0; channel < numChannels; ++channel)
        for (int index = 0; index < length; ++index)
        {
            const auto expected = reference.getSample (channel, index);
            const auto difference = std::abs (recorder.getAudio().getSample (channel, index) - expected);
            largestDifference = std::max (largestDifference, difference);
            largestEffect = std::max (largestEffect, std::abs (expected - heard.getSample (channel, index)));
            if (difference != 0.0f && mismatches++ == 0)
                firstMismatch = index;
        }

    // Float in and out on both paths, the same blocks: the same processing gives the same bits.
    EXPECT_EQ (mismatches, 0) << "first at sample " << firstMismatch << ", largest difference " << largestDifference;
    EXPECT_GT (largestEffect, 0.1f) << "the setting should change the signal audibly";
}

TEST_F (StandaloneJackTest, WithoutAJackServerTheStandaloneSaysNothingAboutJack)
{
    // Every device type is scanned before the window opens, JACK's too; with no server of
    // this name JACK's library would report each failed connection on stderr.
    startStandalone ("tarvok-no-server-" + juce::String (getpid()));
    ASSERT_TRUE (waitFor ([this] { return standaloneWindowShows(); }, { standalone.get() })) << logs();
    standalone->stop();

    const auto log = file ("standalone.log").loadFileAsString();
    EXPECT_FALSE (log.containsIgnoreCase ("jack")) << log;
    EXPECT_FALSE (log.contains ("Cannot connect to server")) << log;
}
