#include "ArdourHost.h"
#include "SampleComparison.h"
#include "TestAudioFiles.h"

#include "processor/QuelmoraTarvokVeskAudioProcessor.h"
#include "product/TarvokFactoryPresets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

// One Ardour session, built and reopened once for all cases (each Ardour run takes a
// few seconds): a drum loop on one stereo track per plug-in format, the built plug-in
// inserted on each and set through Ardour's controls or from Ardour's list of the plug-in's
// presets, then played before saving, after
// reopening, and bypassed, while a tap after each plug-in keeps what it puts out. Every
// capture must equal tarvok-render at the same settings (or, bypassed, the dry loop)
// sample for sample, bit for bit.

namespace
{
constexpr int sampleRate = 48000;
constexpr int blockSize = 512; // the Dummy backend's cycle, and the renderer's block
constexpr int loopLength = 2 * sampleRate;
constexpr int ardourTimeoutSeconds = 120;

// A step written into a parameter's automation lane in Ardour: `before` up to `sample`,
// `after` from there on. It sits on a cycle's start, where the renderer's --automate makes
// the same step, and on a tick of the lane's musical time (Ardour keeps the points in
// ticks, 1920 a beat: 12.5 samples at the session's 120 BPM).
struct AutomationStep
{
    const char* parameterId = nullptr;
    int sample = 0;
    float before = 0, after = 0;
};

// Plain values in TarvokParameters::allIds order: input, output, mix, punch,
// punch switch, clip, clip mode, clip switch; or a factory preset, loaded in Ardour by name.
struct PluginTrack
{
    const char* name;
    const char* format;
    std::array<float, 8> plainValues;
    AutomationStep automation {};
    const char* preset = nullptr;
};

const PluginTrack pluginTracks[] {
    { "vst3", "VST3", { 3, -2, 80, 60, 0, 40, 0, 1 } },   // punch stage off, soft clip
    { "lv2", "LV2", { -4, 1, 65, 85, 1, 70, 1, 1 } },     // both stages on, hard clip
    // As the lv2 track, but its clip mode goes from soft to hard after 75 cycles (0.8 s).
    { "lv2-automated", "LV2", { -4, 1, 65, 85, 1, 70, 1, 1 }, { "paramClipMode", 75 * blockSize, 0, 1 } },
    // Ardour 7.3 hangs loading a VST3 preset file of a JUCE plug-in (its preset loader holds
    // the plug-in's process lock while JUCE's controller asks it to re-read the parameters,
    // which takes that lock again), so only the LV2 loads one here.
    { "lv2-preset", "LV2", {}, {}, "Parallel Drums" },
};

// The values a track's plug-in runs with: its own, or its preset's.
std::array<float, 8> plainValuesOf (const PluginTrack& track)
{
    if (track.preset == nullptr)
        return track.plainValues;

    std::array<float, 8> values {};
    const auto preset = TarvokFactoryPresets::find (track.preset);
    jassert (preset.has_value());
    for (size_t i = 0; i < TarvokParameters::allIds.size(); ++i)
        for (const auto& [parameterId, plainValue] : preset->plainValues)
            if (parameterId == TarvokParameters::allIds[i])
                values[i] = plainValue;
    return values;
}

const char* const capturedStages[] { "fresh", "reopened" };

// One bar at 120 BPM: a kick on every beat, a snare on two and four, closed hats on the
// eighths; the snare sits left and the hats right, and the hits peak above full scale.
juce::AudioBuffer<float> makeDrumLoop()
{
    juce::AudioBuffer<float> loop (2, loopLength);
    loop.clear();
    juce::Random random (7);
    const auto eighth = sampleRate / 4;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    for (int step = 0; step * eighth < loopLength; ++step)
    {
        for (int i = 0; i < eighth; ++i)
        {
            const auto t = (float) i / (float) sampleRate;
            const auto noise = 2.0f * random.nextFloat() - 1.0f;
            // The kick's pitch falls from 150 Hz to 50 Hz within its first 50 ms.
            const auto kick = step % 2 == 0 ? 1.6f * std::exp (-t / 0.12f) * std::sin (twoPi * (50.0f * t + 2.0f * (1.0f - std::exp (-t / 0.02f))))
                                            : 0.0f;
            const auto snare = step % 4 == 2 ? std::exp (-t / 0.05f) * (0.7f * noise + 0.4f * std::sin (twoPi * 180.0f * t)) : 0.0f;
            const auto hat = 0.25f * std::exp (-t / 0.01f) * noise;
            loop.addSample (0, step * eighth + i, kick + snare + 0.4f * hat);
            loop.addSample (1, step * eighth + i, kick + 0.6f * snare + hat);
        }
    }
    return loop;
}

juce::String luaString (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

juce::String luaNumber (double value)
{
    return juce::String::formatted ("%.9g", value);
}

bool isAutomated (const PluginTrack& track, const char* parameterId)
{
    return track.automation.parameterId != nullptr && juce::String (track.automation.parameterId) == parameterId;
}

juce::RangedAudioParameter& parameter (QuelmoraTarvokVeskAudioProcessor& processor, const char* id)
{
    auto* found = processor.parameters.getParameter (id);
    jassert (found != nullptr);
    return *found;
}

// What Ardour sets: a VST3's normalised value, an LV2 control port's plain value.
double ardourValue (const juce::RangedAudioParameter& target, float plainValue, const juce::String& format)
{
    return format == "VST3" ? (double) target.convertTo0to1 (plainValue) : (double) plainValue;
}

// The loop for the Lua feed, and what the Lua tap kept: channel 0's samples, then channel
// 1's, as little-endian floats.
bool writeRawSamples (const juce::File& destination, const juce::AudioBuffer<float>& audio)
{
    juce::FileOutputStream out (destination);
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            out.writeFloat (audio.getSample (channel, i));
    out.flush();
    return out.openedOk() && out.getStatus().wasOk();
}

// Empty unless the file holds exactly `length` samples of each of two channels.
juce::AudioBuffer<float> readRawSamples (const juce::File& source, int length)
{
    juce::FileInputStream in (source);
    if (! in.openedOk() || in.getTotalLength() != 2 * (juce::int64) length * (juce::int64) sizeof (float))
        return {};

    juce::AudioBuffer<float> audio (2, length);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            audio.setSample (channel, i, in.readFloat());
    return audio;
}

void expectBitIdentical (const juce::File& capture, const juce::AudioBuffer<float>& expected)
{
    ASSERT_TRUE (capture.existsAsFile()) << "no capture " << capture.getFullPathName();
    const auto actual = readRawSamples (capture, expected.getNumSamples());
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels()) << capture.getFullPathName() << " has "
                                                                   << capture.getSize() << " bytes";

    juce::String first;
    EXPECT_EQ (countDifferingSamples (actual, expected, &first), 0) << "first difference at " << first;
}
}

class DawSessionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        missingTool = ArdourHost::findMissingTool();
        if (missingTool.isEmpty())
            runArdour();
    }

    static void TearDownTestSuite()
    {
        host.reset();
        work.deleteRecursively();
    }

    void SetUp() override
    {
        if (missingTool.isNotEmpty())
            GTEST_SKIP() << missingTool;
        ASSERT_TRUE (failure.isEmpty()) << failure;
    }

    /** What the tap after a track's plug-in kept while the session played (see session.lua). */
    static juce::File captureOf (const juce::String& track, const juce::String& stage)
    {
        return work.getChildFile ("captures").getChildFile (track + "-" + stage + ".f32");
    }

    /** A value Ardour printed ("reported" or "bypass" lines), or NaN if it printed none. */
    static double printedValue (const juce::String& key)
    {
        const auto found = printed.find (key);
        return found == printed.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    }

    static juce::AudioBuffer<float> loop;
    static std::map<juce::String, juce::AudioBuffer<float>> references; // by track
    static juce::File work;

private:
    static void runArdour()
    {
        work = juce::File::createTempFile ("tarvok-daw-test");
        loop = makeDrumLoop();
        if (! work.getChildFile ("captures").createDirectory() || ! writeWav (work.getChildFile ("drums.wav"), loop, 32, sampleRate)
            || ! writeRawSamples (work.getChildFile ("drums.f32"), loop) || ! writeSettings (work.getChildFile ("settings.lua")))
        {
            failure = "cannot write the test's files into " + work.getFullPathName();
            return;
        }

        host = std::make_unique<ArdourHost> (juce::File (TARVOK_DAW_VST3_BUNDLE), juce::File (TARVOK_DAW_VST3_PRESETS), juce::File (TARVOK_DAW_LV2_BUNDLE),
                                             juce::File (TARVOK_DAW_SCRIPTS));
        failure = host->getSetupError();
        for (const auto* mode : { "create", "reopen" })
            if (failure.isEmpty())
                failure = runSession (mode);
        if (failure.isEmpty())
            failure = renderReferences();
    }

    // The script prints "done MODE" last, after everything has succeeded and the session is
    // closed: a run that ends without it failed, whatever its exit status says.
    static juce::String runSession (const juce::String& mode)
    {
        const auto run = host->runScript ("session.lua", { mode, work.getChildFile ("settings.lua").getFullPathName() }, ardourTimeoutSeconds);
        bool finished = false;
        for (const auto& line : juce::StringArray::fromLines (run.output))
        {
            const auto fields = juce::StringArray::fromTokens (line, "\t", {});
            if (fields[0] == "reported" && fields.size() == 5)
                printed[fields[1] + "/" + fields[2] + "/" + fields[3]] = fields[4].getDoubleValue();
            else if (fields[0] == "bypass" && fields.size() == 4)
                printed["bypass/" + fields[1] + "/" + fields[2]] = fields[3].getDoubleValue();
            else if (fields[0] == "preset" && fields.size() == 3)
                listedPresets[fields[1]].add (fields[2]);
            else if (fields[0] == "done" && fields.size() == 2 && fields[1] == mode)
                finished = true;
        }
        if (! run.exit.succeeded() || ! finished)
            return "ardour7-lua session.lua " + mode + " ended with " + run.exit.describe()
                 + (finished ? "" : " before its last line") + "; what Ardour printed:\n" + run.output;
        return {};
    }

    static bool writeSettings (const juce::File& file)
    {
        QuelmoraTarvokVeskAudioProcessor processor;
        juce::String text;
        text << "return {\n"
             << "  rate = " << sampleRate << ", block = " << blockSize << ", length = " << loopLength << ",\n"
             << "  samples = " << luaString (work.getChildFile ("drums.f32").getFullPathName()) << ",\n"
             << "  session = " << luaString (work.getChildFile ("session").getFullPathName()) << ",\n"
             << "  captures = " << luaString (work.getChildFile ("captures").getFullPathName()) << ",\n"
             << "  tracks = {\n";
        for (const auto& track : pluginTracks)
        {
            const juce::String format (track.format);
            text << "    { name = " << luaString (track.name) << ", format = " << luaString (format)
                 << ", plugin = " << luaString (format == "VST3" ? TARVOK_DAW_PRODUCT_NAME : TARVOK_DAW_LV2_URI);
            if (track.preset != nullptr)
                text << ", preset = " << luaString (track.preset);
            text << ", values = {\n";
            for (size_t i = 0; i < TarvokParameters::allIds.size() && track.preset == nullptr; ++i)
            {
                const auto& target = parameter (processor, TarvokParameters::allIds[i]);
                text << "      { label = " << luaString (target.getName (128))
                     << ", value = " << luaNumber (ardourValue (target, track.plainValues[i], format)) << " },\n";
            }
            text << "    }";
            if (const auto& step = track.automation; step.parameterId != nullptr)
            {
                const auto& target = parameter (processor, step.parameterId);
                text << ", automation = { label = " << luaString (target.getName (128)) << ", sample = " << step.sample
                     << ", before = " << luaNumber (ardourValue (target, step.before, format))
                     << ", after = " << luaNumber (ardourValue (target, step.after, format)) << " }";
            }
            text << " },\n";
        }
        text << "  },\n}\n";
        return file.replaceWithText (text);
    }

    static juce::String renderReferences()
    {
        for (const auto& track : pluginTracks)
        {
            const auto output = work.getChildFile (juce::String ("reference-") + track.name + ".wav");
            juce::StringArray command { TARVOK_RENDER_PROGRAM, work.getChildFile ("drums.wav").getFullPathName(),
                                        "-o", output.getFullPathName(), "--block", juce::String (blockSize), "-q" };
            if (track.preset != nullptr)
                command.addArray ({ "--preset", track.preset });
            for (size_t i = 0; i < TarvokParameters::allIds.size() && track.preset == nullptr; ++i)
                command.addArray ({ "--set", juce::String (TarvokParameters::allIds[i]) + "=" + juce::String (track.plainValues[i]) });
            if (const auto& step = track.automation; step.parameterId != nullptr)
            {
                // The step's time to the last bit, so that the renderer finds it at that very sample.
                const auto lane = work.getChildFile (juce::String ("automation-") + track.name + ".txt");
                const auto stepTime = juce::String::formatted ("%.17g", (double) step.sample / sampleRate);
                if (! lane.replaceWithText (juce::String ("0 ") + step.parameterId + " " + juce::String (step.before) + "\n"
                                            + stepTime + " " + step.parameterId + " " + juce::String (step.after) + "\n"))
                    return "cannot write " + lane.getFullPathName();
                command.addArray ({ "--automate", lane.getFullPathName() });
            }

            ChildProgram::Options options;
            options.output = work.getChildFile (juce::String ("reference-") + track.name + ".log");
            if (const auto render = ChildProgram::run (command, options); ! render.succeeded())
                return command.joinIntoString (" ") + " ended with " + render.describe() + ":\n" + options.output.loadFileAsString();

            references[track.name] = readAudio (output);
        }
        return {};
    }

    static juce::String missingTool, failure;
    static std::unique_ptr<ArdourHost> host;
    static std::map<juce::String, double> printed;

protected:
    static std::map<juce::String, juce::StringArray> listedPresets; // by track
};

juce::AudioBuffer<float> DawSessionTest::loop;
std::map<juce::String, juce::AudioBuffer<float>> DawSessionTest::references;
juce::File DawSessionTest::work;
juce::String DawSessionTest::missingTool, DawSessionTest::failure;
std::unique_ptr<ArdourHost> DawSessionTest::host;
std::map<juce::String, double> DawSessionTest::printed;
std::map<juce::String, juce::StringArray> DawSessionTest::listedPresets;

// Ardour shows a VST3's values normalised and an LV2's control ports in plain units. An
// automated parameter shows its lane's value instead, and the capture checks it.
TEST_F (DawSessionTest, ValuesSetThroughArdourAreWhatArdourReportsAfterReopening)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    for (const auto& track : pluginTracks)
    {
        for (const auto* stage : { "set", "reopened" })
        {
            for (size_t i = 0; i < TarvokParameters::allIds.size(); ++i)
            {
                if (isAutomated (track, TarvokParameters::allIds[i]))
                    continue;
                const auto& target = parameter (processor, TarvokParameters::allIds[i]);
                const auto reported = printedValue (juce::String (stage) + "/" + track.name + "/" + target.getName (128));
                SCOPED_TRACE (juce::String (track.name) + " " + stage + " " + target.getName (128));
                ASSERT_FALSE (std::isnan (reported)) << "Ardour reported no value";
                const auto plain = juce::String (track.format) == "VST3" ? target.convertFrom0to1 ((float) reported) : (float) reported;
                EXPECT_NEAR (plain, plainValuesOf (track)[i], 1.0e-3f);
            }
        }
    }
}

// Ardour's preset list of each format holds the factory presets, by name.
TEST_F (DawSessionTest, ArdourListsTheFactoryPresetsForTheVst3AndTheLv2)
{
    juce::StringArray expected;
    for (const auto& preset : TarvokFactoryPresets::all())
        expected.add (preset.name);
    expected.sort (false);

    for (const auto& track : pluginTracks)
    {
        SCOPED_TRACE (track.name);
        auto listed = listedPresets[track.name];
        listed.sort (false);
        EXPECT_EQ (listed, expected);
    }
}

// The values set through Ardour's controls or a preset loaded from its list, and the
// automation written in Ardour, reach the plug-in, and its state comes back when the
// session is reopened.
TEST_F (DawSessionTest, PlaybackEqualsTheRendererBeforeSavingAndAfterReopening)
{
    for (const auto& track : pluginTracks)
    {
        const auto& reference = references[track.name];
        ASSERT_EQ (reference.getNumSamples(), loopLength);
        juce::String first;
        ASSERT_GT (countDifferingSamples (reference, loop, &first), loopLength) << track.name << ": the settings leave the loop unchanged";

        for (const auto* stage : capturedStages)
        {
            SCOPED_TRACE (juce::String (track.format) + " " + stage);
            expectBitIdentical (captureOf (track.name, stage), reference);
        }
    }
}

// The lv2-automated track's lane steps its clip mode from soft to hard: up to the step it
// must sound unlike the lv2 track, which clips hard all along (that it sounds as the
// renderer with the same step, the test above shows).
TEST_F (DawSessionTest, AutomationWrittenInArdourReachesTheLv2)
{
    const auto& automated = pluginTracks[2];
    ASSERT_STREQ (automated.name, "lv2-automated");
    const auto steps = readRawSamples (captureOf (automated.name, "fresh"), loopLength);
    const auto hard = readRawSamples (captureOf ("lv2", "fresh"), loopLength);
    ASSERT_EQ (steps.getNumChannels(), 2);
    ASSERT_EQ (hard.getNumChannels(), 2);

    const auto beforeStep = [] (const juce::AudioBuffer<float>& audio)
    {
        juce::AudioBuffer<float> head (2, pluginTracks[2].automation.sample);
        for (int channel = 0; channel < 2; ++channel)
            head.copyFrom (channel, 0, audio, channel, 0, head.getNumSamples());
        return head;
    };
    juce::String first;
    EXPECT_GT (countDifferingSamples (beforeStep (steps), beforeStep (hard), &first), 0);
}

// Ardour bypasses through the plug-in's own switch where it has one: the VST3's Bypass
// parameter and the LV2's enabled port, so the plug-in's bypassed path makes the capture.
TEST_F (DawSessionTest, BypassInArdourGivesTheDryLoop)
{
    EXPECT_EQ (printedValue ("bypass/vst3/Bypass"), 1.0);
    EXPECT_EQ (printedValue ("bypass/lv2/Enabled"), 0.0);

    for (const auto& track : pluginTracks)
    {
        SCOPED_TRACE (track.format);
        expectBitIdentical (captureOf (track.name, "bypassed"), loop);
    }
}
