/*
 * Checks the built LV2 plug-in against a reference, sample by sample: the renderer's WAV file, the
 * untouched input, or a second instance brought to the same settings another way. Tests get their
 * instances from createInstance, which sets the controls but does not activate, then activate them
 * and send a signal through in blocks. The renderer's side goes through files: render writes
 * in.wav, runs the program with the same settings and block size, and reads out.wav back. Many
 * tests add a check that the signal did change, so that two idle paths cannot pass as equal.
 */
#include "Lv2TestInstance.h"
#include "RenderFixture.h"
#include "SampleComparison.h"

#include <lilv/lilv.h>
#include <processor/QuelmoraTarvokVeskAudioProcessor.h>

namespace
{
constexpr double sampleRate = 48000.0;
// One second at sampleRate, so the automation point at 0.5 s falls on sample 24000.
constexpr int signalLength = 48000;

// One control port and the value to give it. The same pair serves both sides of a comparison, as a
// setControl call on an instance and as a --set argument for the renderer.
struct ControlSetting
{
    const char* symbol;
    float value;
};

using Settings = std::vector<ControlSetting>;

// Every control away from its default where the stage still runs, then with both stages off.
const Settings everyControlMoved {
    { "paramIn", 3.0f }, { "paramOut", -4.0f }, { "paramMix", 80.0f }, { "paramPunch", 70.0f },
    { "paramPunchBypass", 1.0f }, { "paramClip", 60.0f }, { "paramClipMode", 0.0f }, { "paramClipBypass", 1.0f },
};

// A bypass control at 0 switches its stage off, while the 1 in everyControlMoved keeps it running.
// With both stages off, the change that the first test still expects has to come from the other
// controls.
const Settings bothStagesOff {
    { "paramIn", -6.0f }, { "paramOut", 2.0f }, { "paramMix", 50.0f }, { "paramPunch", 40.0f },
    { "paramPunchBypass", 0.0f }, { "paramClip", 90.0f }, { "paramClipMode", 1.0f }, { "paramClipBypass", 0.0f },
};

// One row of the comparison with the renderer. The block size serves three times: as the
// instance's maximum block length, as the size passed to process and as the renderer's --block
// value.
struct RenderCase
{
    const char* description;
    const char* uri;
    // Has to match the plug-in behind uri, since the test signal is made with this many channels
    // and the renderer's file is expected to have them too.
    int numChannels;
    int blockSize;
    bool announceBlockLength;
    const Settings* settings;
};

// The sizes divide the 48000 samples differently: 64 and 100 fit evenly, 512 leaves 384 samples
// over after 93 full blocks, and 10000 leaves 8000 after four.
const RenderCase renderCases[] {
    { "stereo, 512-sample blocks", TARVOK_LV2_URI, 2, 512, true, &everyControlMoved },
    { "stereo, both stages off, 64-sample blocks", TARVOK_LV2_URI, 2, 64, true, &bothStagesOff },
    { "mono, 100-sample blocks", TARVOK_LV2_MONO_URI, 1, 100, true, &everyControlMoved },
    // No block length announced: blocks longer than the plug-in's fallback come in pieces.
    { "stereo, no announced block length, 10000-sample blocks", TARVOK_LV2_URI, 2, 10000, false, &everyControlMoved },
};

juce::StringArray renderArguments (const Settings& settings)
{
    juce::StringArray arguments { "--bits", "32", "--force" };

    // The cast drops a fraction, so a setting means the same to the renderer and the plug-in only
    // if it is a whole number: -4.0f becomes paramOut=-4.
    for (const auto& setting : settings)
        arguments.addArray ({ "--set", juce::String (setting.symbol) + "=" + juce::String ((int) setting.value) });

    return arguments;
}

// Adds an LV2 host to the renderer fixture. Instances made from host are locals of the test
// bodies, so they are gone before the fixture destroys it.
class Lv2PluginTest : public RenderFixture
{
protected:
    /** What tarvok-render makes of the signal with these settings and block size. */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, const Settings& settings, int blockSize,
                                     const juce::StringArray& moreArguments = {})
    {
        // Both file names are fixed, so a second render in the same test replaces the files of the
        // first. That is fine because the result is returned as a buffer in memory.
        writeWav (file ("in.wav"), input);
        auto arguments = renderArguments (settings);
        arguments.addArray ({ "in.wav", "-o", "out.wav", "--block", juce::String (blockSize) });
        arguments.addArray (moreArguments);
        const auto result = run (arguments);
        // GoogleTest's ASSERT macros return without a value and cannot be used in a function that
        // returns one, so a failed run is recorded here and the code goes on.
        EXPECT_EQ (result.exitCode, 0) << result.err;
        return readAudio (file ("out.wav"));
    }

    // Leaves activation to the caller, so a test can still choose whether a port changes before or
    // after it. Tests pass the same number here as they later give to process or run.
    std::unique_ptr<Lv2TestInstance> createInstance (const char* uri, int maxBlockLength, const Settings& settings,
                                                     bool announceBlockLength = true)
    {
        auto instance = std::make_unique<Lv2TestInstance> (host, uri, sampleRate, maxBlockLength, announceBlockLength);
        EXPECT_TRUE (instance->wasCreated()) << uri;

        // Naming the symbol on failure shows a setting that did not reach its port here, rather
        // than later as an unexplained difference in the samples.
        for (const auto& setting : settings)
            EXPECT_TRUE (instance->setControl (setting.symbol, setting.value)) << setting.symbol;

        return instance;
    }

    Lv2TestHost host;
};
}

// Equal output alone would also pass if neither side touched the signal, hence the second
// comparison with the input. Samples are compared at the same index, which fits the latency of 0
// expected at the end.
TEST_F (Lv2PluginTest, EveryControlPortGivesTheRenderersOutputBitForBit)
{
    for (const auto& testCase : renderCases)
    {
        SCOPED_TRACE (testCase.description);
        const auto input = testSignal (testCase.numChannels, signalLength);
        auto instance = createInstance (testCase.uri, testCase.blockSize, *testCase.settings, testCase.announceBlockLength);
        // A failed ASSERT leaves the whole test, so later rows are not run. The EXPECT lines below
        // only record a failure and let the next row start.
        ASSERT_TRUE (instance->wasCreated());
        instance->activate();

        const auto output = instance->process (input, testCase.blockSize);
        const auto expected = render (input, *testCase.settings, testCase.blockSize);

        // The channel counts have to agree before samples can be paired; for the mono row this
        // also shows that the renderer wrote one channel.
        ASSERT_EQ (expected.getNumChannels(), testCase.numChannels);
        EXPECT_EQ (countDifferingSamples (output, expected), 0);
        EXPECT_GT (countDifferingSamples (output, input), 0) << "the plug-in left the signal as it was";
        EXPECT_EQ (instance->getControl ("latency"), 0.0f);
    }
}

// Sends the signal through one instance in two halves and changes the mode between them. The
// joined output must equal a single renderer pass with the same change automated, and must differ
// from a pass without it.
TEST_F (Lv2PluginTest, AControlChangedBetweenBlocksActsFromTheNextBlockAsHostAutomationDoes)
{
    // The clip mode steps at half a second, a block boundary at 480-sample blocks; the
    // renderer's automation sets it between the same two blocks.
    constexpr int blockSize = 480;
    const auto input = testSignal (2, signalLength);
    const Settings driven { { "paramClip", 80.0f }, { "paramClipMode", 1.0f } };
    auto instance = createInstance (TARVOK_LV2_URI, blockSize, driven);
    ASSERT_TRUE (instance->wasCreated());
    instance->activate();

    juce::AudioBuffer<float> output (2, signalLength);
    // Half 0 covers samples 0 to 23999 and half 1 the rest, each 50 blocks of 480. The instance
    // stays active in between, so its history runs on as in one long render.
    for (int half = 0; half < 2; ++half)
    {
        juce::AudioBuffer<float> part (2, signalLength / 2);
        for (int channel = 0; channel < 2; ++channel)
            part.copyFrom (channel, 0, input, channel, half * signalLength / 2, signalLength / 2);

        const auto processed = instance->process (part, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, half * signalLength / 2, processed, channel, 0, signalLength / 2);

        // Acts on the second half. After that half it sets the same value once more, with nothing
        // left to process.
        instance->setControl ("paramClipMode", 0.0f);
    }

    file ("mode.txt").replaceWithText ("0.5 paramClipMode 0\n");
    EXPECT_EQ (countDifferingSamples (output, render (input, driven, blockSize, { "--automate", "mode.txt" })), 0);
    EXPECT_GT (countDifferingSamples (output, render (input, driven, blockSize)), 0) << "the mode did not change";
}

// The port is set before activate, so the bypass has to hold from the first sample. A fade from
// the processed sound would make the opening samples differ from the input.
TEST_F (Lv2PluginTest, DisabledPassesTheDrySignalUntouched)
{
    for (const auto* uri : { TARVOK_LV2_URI, TARVOK_LV2_MONO_URI })
    {
        SCOPED_TRACE (uri);
        auto instance = createInstance (uri, 512, everyControlMoved);
        ASSERT_TRUE (instance->wasCreated());
        ASSERT_TRUE (instance->setControl ("enabled", 0.0f));
        instance->activate();

        // Above full scale: the clipper would have changed every hit.
        const auto input = testSignal (instance->getNumChannels(), signalLength);
        EXPECT_EQ (countDifferingSamples (instance->process (input, 512), input), 0);
    }
}

// The value 1.0e-6 shows that the threshold is zero and not somewhere like 0.5. NaN compares false
// with every number, so it is not above zero and belongs with the bypassing values.
TEST_F (Lv2PluginTest, TheEnablePortProcessesAboveZeroAndBypassesAtZeroBelowAndNaN)
{
    struct EnableCase
    {
        float value;
        // Selects the reference: the renderer's output when true, the input itself when false.
        bool processes;
    };

    const EnableCase cases[] {
        { 1.0f, true }, { 0.3f, true }, { 1.0e-6f, true },
        { 0.0f, false }, { -1.0f, false }, { std::numeric_limits<float>::quiet_NaN(), false },
    };

    const auto input = testSignal (2, signalLength);
    const auto processed = render (input, everyControlMoved, 512);

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.value);
        // A new instance for each value keeps a crossfade from the previous case's state out of
        // the comparison.
        auto instance = createInstance (TARVOK_LV2_URI, 512, everyControlMoved);
        ASSERT_TRUE (instance->setControl ("enabled", testCase.value));
        instance->activate();
        EXPECT_EQ (countDifferingSamples (instance->process (input, 512), testCase.processes ? processed : input), 0);
    }
}

namespace
{
    /** The largest change from one sample to the next in [start, end) of any channel. */
    float largestStep (const juce::AudioBuffer<float>& audio, int start, int end)
    {
        float largest = 0.0f;

        // Beginning at 1 at the earliest keeps i - 1 inside the buffer. The step into start itself
        // counts: with start at 23999 the first pair is samples 23998 and 23999.
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            for (int i = juce::jmax (1, start); i < end; ++i)
                largest = juce::jmax (largest, std::abs (audio.getSample (channel, i) - audio.getSample (channel, i - 1)));

        return largest;
    }

    // A 500 Hz sine at half of full scale. One period is 96 samples, so neighbouring samples
    // differ by at most about 0.5 * 2 * pi / 96 = 0.033, and a click at a switch stands out
    // against that.
    juce::AudioBuffer<float> steadySine (int numSamples)
    {
        juce::AudioBuffer<float> sine (2, numSamples);

        for (int i = 0; i < numSamples; ++i)
            for (int channel = 0; channel < 2; ++channel)
                sine.setSample (channel, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * 500.0f * (float) i / (float) sampleRate));

        return sine;
    }
}

// Two instances get the same input and settings; one stays on while the other is switched off and
// on. A fade counts as smooth if its largest step between samples is no larger than that of the
// steady processed or dry signal.
TEST_F (Lv2PluginTest, SwitchingTheEnablePortCrossfadesAndThenPassesTheDrySignalExactly)
{
    // Off at 0.5 s, on again at 1 s, on block boundaries; the fade lasts 10 ms.
    constexpr int blockSize = 480, switchOff = 24000, switchOn = 48000, length = 72000, fade = 480;
    const auto input = steadySine (length);
    auto switched = createInstance (TARVOK_LV2_URI, blockSize, everyControlMoved);
    auto alwaysOn = createInstance (TARVOK_LV2_URI, blockSize, everyControlMoved);
    alwaysOn->activate();
    const auto processed = alwaysOn->process (input, blockSize);

    // A direct pointer to the port's value lets the loop below change it right before each block.
    auto* enabled = switched->findControlValue ("enabled");
    ASSERT_NE (enabled, nullptr);
    switched->activate();
    juce::AudioBuffer<float> output (2, length);

    // Runs block by block through the instance's own buffers, since the port has to change in
    // between. All 72000 samples make 150 blocks, and the switches fall on the starts of blocks 50
    // and 100, counted from 0.
    for (int start = 0; start < length; start += blockSize)
    {
        *enabled = start >= switchOff && start < switchOn ? 0.0f : 1.0f;

        for (int channel = 0; channel < 2; ++channel)
            std::copy_n (input.getReadPointer (channel, start), blockSize, switched->getInput (channel));

        switched->run (blockSize);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, switched->getOutput (channel), blockSize);
    }

    // The steady signal's own steps, processed and dry, once the first hit's punch is over.
    const auto steadyStep = juce::jmax (largestStep (processed, 12000, switchOff), largestStep (input, 12000, switchOff));
    // The range reaches one sample past the fade on either side, so it takes in the step into the
    // first faded sample, 23999 to 24000, and the step out of the last, 24479 to 24480.
    EXPECT_LE (largestStep (output, switchOff - 1, switchOff + fade + 1), steadyStep) << "switching off";
    EXPECT_LE (largestStep (output, switchOn - 1, switchOn + fade + 1), steadyStep) << "switching on";

    // The 23520 samples from the end of the fade at 24480 up to the switch back on at 48000.
    juce::AudioBuffer<float> afterFade (2, switchOn - switchOff - fade), dry (2, switchOn - switchOff - fade);
    for (int channel = 0; channel < 2; ++channel)
    {
        afterFade.copyFrom (channel, 0, output, channel, switchOff + fade, afterFade.getNumSamples());
        dry.copyFrom (channel, 0, input, channel, switchOff + fade, dry.getNumSamples());
    }

    EXPECT_EQ (countDifferingSamples (afterFade, dry), 0);
    // If processed and dry were the same, a hard switch would make no step either and the checks
    // above would prove nothing.
    EXPECT_GT (countDifferingSamples (processed, input), 0) << "the settings left the signal as it was";
}

// History left over from the first pass, or a glide from the old control values, would show as
// differing samples in the second.
TEST_F (Lv2PluginTest, ActivatedAgainItSoundsAsAFreshInstanceWithTheSameControls)
{
    // Punch alone keeps the longest history (its envelopes); the last row bypasses from the
    // first sample, as a fresh instance does.
    const Settings punchAlone { { "paramPunch", 100.0f }, { "paramClipBypass", 0.0f } };
    const Settings punchAloneDisabled { { "paramPunch", 100.0f }, { "paramClipBypass", 0.0f }, { "enabled", 0.0f } };
    // The first row repeats the controls the instance already has, so it tests the reset by
    // itself; the others change controls as well.
    const Settings* secondSettings[] { &everyControlMoved, &punchAlone, &punchAloneDisabled };
    const auto input = testSignal (2, signalLength);

    for (const auto* settings : secondSettings)
    {
        // The sizes 8, 2 and 3 tell the rows apart in a failure message.
        SCOPED_TRACE (settings->size());
        auto instance = createInstance (TARVOK_LV2_URI, 512, everyControlMoved);
        instance->activate();
        // The output is dropped, as this pass only fills the instance's history.
        instance->process (input, 512);
        instance->deactivate();

        for (const auto& setting : *settings)
            instance->setControl (setting.symbol, setting.value);

        instance->activate();
        const auto again = instance->process (input, 512);

        // Starts from everyControlMoved as well, because the shorter rows leave the other controls
        // as they were.
        auto fresh = createInstance (TARVOK_LV2_URI, 512, everyControlMoved);
        for (const auto& setting : *settings)
            fresh->setControl (setting.symbol, setting.value);

        fresh->activate();
        const auto expected = fresh->process (input, 512);
        EXPECT_EQ (countDifferingSamples (again, expected), 0);
    }
}

// Gives the same settings at three moments: before activate, after it by setting the values, and
// after it by connecting the ports to other floats. A ramp from the values present at activation
// would make the late ones differ.
TEST_F (Lv2PluginTest, PortsSetOrConnectedAfterActivationCountFromTheFirstBlockAsInAFreshInstance)
{
    const Settings outputDown { { "paramOut", -20.0f } };
    const Settings* cases[] { &everyControlMoved, &bothStagesOff, &outputDown };
    const auto input = testSignal (2, signalLength);

    for (const auto* settings : cases)
    {
        auto fresh = createInstance (TARVOK_LV2_URI, 512, *settings);
        fresh->activate();
        const auto expected = fresh->process (input, 512);

        auto setLate = createInstance (TARVOK_LV2_URI, 512, {});
        setLate->activate();
        for (const auto& setting : *settings)
            setLate->setControl (setting.symbol, setting.value);

        auto connectedLate = createInstance (TARVOK_LV2_URI, 512, {});
        connectedLate->activate();
        std::vector<float> lateValues;
        // Reserving the full count keeps emplace_back from moving the values, which would leave
        // the ports connected earlier with dangling pointers.
        lateValues.reserve (settings->size()); // the ports keep pointing at these
        for (const auto& setting : *settings)
            EXPECT_TRUE (connectedLate->connectControl (setting.symbol, &lateValues.emplace_back (setting.value)));

        EXPECT_EQ (countDifferingSamples (setLate->process (input, 512), expected), 0) << "set after activate";
        EXPECT_EQ (countDifferingSamples (connectedLate->process (input, 512), expected), 0) << "connected after activate";
    }
}

TEST_F (Lv2PluginTest, StateRestoredIntoAFreshInstanceGivesTheSameOutput)
{
    const auto input = testSignal (2, signalLength);
    auto original = createInstance (TARVOK_LV2_URI, 512, everyControlMoved);
    ASSERT_TRUE (original->wasCreated());
    original->activate();
    const auto originalOutput = original->process (input, 512);

    // The test owns this state and frees it with lilv_state_free once it has been restored.
    auto* state = original->saveState();
    ASSERT_NE (state, nullptr);

    // The processor's own state block travels as the plug-in's one state property.
    char* text = lilv_state_to_string (host.getWorld(), host.getMap(), host.getUnmap(), state, "urn:tarvok:test", nullptr);
    ASSERT_NE (text, nullptr);
    EXPECT_NE (std::string (text).find (TARVOK_LV2_URI "#state"), std::string::npos) << text;
    // The text serves only the check above; the restore below works from the state object.
    lilv_free (text);

    // Made without settings, so the moved values can only come from the restored state.
    auto restored = createInstance (TARVOK_LV2_URI, 512, {});
    ASSERT_TRUE (restored->wasCreated());
    restored->restoreState (*state);
    lilv_state_free (state);
    restored->activate();

    EXPECT_EQ (countDifferingSamples (restored->process (input, 512), originalOutput), 0);
}

// Wraps a real state block with a moved clip value in the older layout. Had the block been taken
// in, the output would differ from the renderer's at its defaults.
TEST_F (Lv2PluginTest, AStateSavedWithTheEarlierJuceBuiltPluginIsIgnoredWithoutHarm)
{
    // JUCE's LV2 client kept the state block as a string property named after the plug-in
    // (in JUCE's own base64); its parameters were patch messages, not saved port values.
    QuelmoraTarvokVeskAudioProcessor earlier;
    // The value is normalised, so 0.8 is a position in the parameter's range from 0 to 1 and not a
    // clip amount.
    earlier.parameters.getParameter (TarvokParameters::clip)->setValueNotifyingHost (0.8f);
    juce::MemoryBlock block;
    earlier.getStateInformation (block);

    const auto text = juce::String (
        "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
        "<urn:tarvok:earlier> a pset:Preset ;\n"
        "    lv2:appliesTo <" TARVOK_LV2_URI "> ;\n"
        "    lv2:port [ lv2:symbol \"enabled\" ; pset:value 1.0 ] ;\n"
        "    state:state [ <" TARVOK_LV2_URI ":StateString> \"") + block.toBase64Encoding() + "\" ] .\n";

    LilvState* state = lilv_state_new_from_string (host.getWorld(), host.getMap(), text.toRawUTF8());
    ASSERT_NE (state, nullptr);
    auto instance = createInstance (TARVOK_LV2_URI, 512, {});
    ASSERT_TRUE (instance->wasCreated());
    instance->restoreState (*state);
    lilv_state_free (state);
    instance->activate();

    const auto input = testSignal (2, signalLength);
    EXPECT_EQ (countDifferingSamples (instance->process (input, 512), render (input, {}, 512)), 0)
        << "not at its defaults";
}

TEST_F (Lv2PluginTest, Lv2applyWithControlsEqualsTheRendererAtOneSampleBlocks)
{
   #if TARVOK_LV2_MODULE_NEEDS_SANITIZER
    GTEST_SKIP() << "a program built without the sanitizer cannot load this build's module";
   #endif
    const juce::File lv2apply ("/usr/bin/lv2apply");
    if (! lv2apply.existsAsFile())
        GTEST_SKIP() << "lv2apply is not installed (Debian's lilv-utils)";

    // lv2apply runs the plug-in one frame at a time, so a short signal does.
    const auto input = testSignal (2, 4800);
    // This call also writes in.wav, which lv2apply reads below, so it has to come before the
    // command runs.
    const auto expected = render (input, everyControlMoved, 1);

    juce::StringArray command { lv2apply.getFullPathName(), "-i", file ("in.wav").getFullPathName(),
                                "-o", file ("lv2apply.wav").getFullPathName() };
    for (const auto& setting : everyControlMoved)
        command.addArray ({ "-c", setting.symbol, juce::String (setting.value) });
    command.add (TARVOK_LV2_URI);

    // lv2apply finds plug-ins through LV2_PATH.
    ChildProgram::Options options;
    // The path lists folders that contain bundles, hence the bundle's parent and not the bundle
    // itself.
    options.environment.add ("LV2_PATH=" + juce::File (TARVOK_LV2_BUNDLE).getParentDirectory().getFullPathName());
    const auto applied = ChildProgram::runAndRead (command, options);

    ASSERT_TRUE (applied.exit.succeeded()) << applied.exit << "\n" << applied.text;
    ASSERT_TRUE (file ("lv2apply.wav").existsAsFile()) << applied.text;
    EXPECT_EQ (countDifferingSamples (readAudio (file ("lv2apply.wav")), expected), 0) << applied.text;
}
