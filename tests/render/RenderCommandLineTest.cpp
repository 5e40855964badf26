/*
 * Runs tarvok-render on small audio files and checks its exit code, its two output streams and the
 * files it leaves behind. A test writes its inputs with writeWav(), passes a command line to
 * run(), then reads the results back with readAudio(), contentsOf() or the JSON parser. Two tests
 * also drive the audio processor directly, so that the program's samples can be compared exactly
 * with what a host would get. Runs within one test share a folder, so a second run onto the same
 * output name needs --force or the first file deleted.
 */
#include "RenderFixture.h"
#include "TarvokDemoSignal.h"
#include "TarvokLoudnessMeter.h"
#include "TarvokRenderPlot.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

namespace
{
using PlainValues = std::vector<std::pair<const char*, float>>;

// The same six settings are written three ways here: as options, as --set pairs by identifier, and
// below as plain values for the processor. The tests expect equal output from them, so a value
// changed in one list must change in the others too; "soft" corresponds to 0.0f for paramClipMode.
const juce::StringArray settingsByName { "--input-gain", "3", "--punch", "60", "--clip", "40",
                                         "--mode", "soft", "--mix", "80", "--output-gain", "-1" };
const juce::StringArray settingsById { "--set", "paramIn=3", "--set", "paramPunch=60", "--set", "paramClip=40",
                                       "--set", "paramClipMode=soft", "--set", "paramMix=80", "--set", "paramOut=-1" };
const PlainValues plainSettings { { "paramIn", 3.0f }, { "paramPunch", 60.0f }, { "paramClip", 40.0f },
                                  { "paramClipMode", 0.0f }, { "paramMix", 80.0f }, { "paramOut", -1.0f } };

// The left list is taken by value, so the shared constants above stay unchanged when a test
// appends to them. Order is kept, which matters where the left list ends in "-o" and the right one
// begins with the file name.
juce::StringArray operator+ (juce::StringArray first, const juce::StringArray& second)
{
    first.addArray (second);
    return first;
}

// The canonical set for 1 channel is mono and for 2 is stereo, the two layouts that the callers
// ask for.
juce::AudioChannelSet channelsFor (int count)
{
    return juce::AudioChannelSet::canonicalChannelSet (count);
}

/** What a host does with the processor: layout, rate, parameters as normalised values, blocks. */
juce::AudioBuffer<float> processAsHost (const juce::AudioBuffer<float>& input, int blockSize, bool stereoOut, const PlainValues& values)
{
    // A fresh processor for every call, so that no filter or envelope state from an earlier
    // comparison reaches this one.
    QuelmoraTarvokVeskAudioProcessor processor;
    // With stereoOut a mono input gives two output channels; without it the output has as many
    // channels as the input.
    const auto ins = input.getNumChannels(), outs = stereoOut ? 2 : ins;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelsFor (ins));
    layout.outputBuses.add (channelsFor (outs));
    // A non-fatal check, because the ASSERT macros return without a value and so cannot be used in
    // a function that returns a buffer.
    EXPECT_TRUE (processor.setBusesLayout (layout));
    // Layout, rate and block size are settled before prepareToPlay(), as the processor may size
    // its internal state from them there.
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);

    // Values are looked up by identifier and converted from plain units, since
    // setValueNotifyingHost() takes 0 to 1: Mix at 80 on a range of 0 to 100 is passed as 0.8. An
    // identifier that matches no parameter changes nothing, so the ones in the list must be exact.
    for (const auto& [id, plain] : values)
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged->getParameterID() == id)
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (plain));

    // Called after the parameters are set, so that the processor is prepared with these values
    // instead of its defaults.
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> output (outs, input.getNumSamples());
    juce::MidiBuffer midi;

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        // The last block is cut to what is left: 14400 samples in blocks of 97 give 148 full
        // blocks and one of 44.
        const auto length = juce::jmin (blockSize, input.getNumSamples() - start);
        // processBlock() works in place, so the block needs room for the larger of the two channel
        // counts. For mono to stereo it has two channels, of which the second goes in cleared and
        // comes back as output.
        juce::AudioBuffer<float> block (juce::jmax (ins, outs), length);
        block.clear();
        for (int channel = 0; channel < ins; ++channel)
            block.copyFrom (channel, 0, input, channel, start, length);

        processor.processBlock (block, midi);

        for (int channel = 0; channel < outs; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    return output;
}

// Returns void because ASSERT_EQ and FAIL leave the function they stand in. Shapes are compared
// first, so that the loops below cannot read past the end of the shorter buffer.
void expectIdentical (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

    // Samples are compared with != and no tolerance: both sides run the same processor code, so a
    // difference in the last bit already means different blocks, parameters or order. The search
    // stops at the first mismatch, which keeps a failure to one message.
    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        for (int index = 0; index < expected.getNumSamples(); ++index)
            if (actual.getSample (channel, index) != expected.getSample (channel, index))
                FAIL() << "first difference at channel " << channel << ", sample " << index << ": "
                       << actual.getSample (channel, index) << " instead of " << expected.getSample (channel, index);
}

}

//==============================================================================
struct BlockCase
{
    int blockSize; // 0: the program's default
    int inputChannels;
    bool stereo;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BlockCase; without it a failing case would be shown as raw bytes.
void PrintTo (const BlockCase& testCase, std::ostream* os)
{
    *os << "block " << testCase.blockSize << ", " << testCase.inputChannels << " in" << (testCase.stereo ? ", --stereo" : "");
}

class RenderMatchesHost : public RenderFixture, public ::testing::WithParamInterface<BlockCase> {};

// Renders a file through the program and the same samples through processAsHost(), then expects
// equal results. The output is 32-bit float, because an integer format would round the samples and
// an exact comparison would fail.
TEST_P (RenderMatchesHost, BitForBitInFloatWav)
{
    const auto [blockSize, inputChannels, stereo] = GetParam();
    const auto input = testSignal (inputChannels, 14400); // no block size divides it: a short last block
    writeWav (file ("in.wav"), input);

    auto arguments = juce::StringArray { "in.wav", "-o", "out.wav", "--bits", "32" } + settingsByName;
    // For block size 0 the option is left out, so that the program's own default is tested as
    // well.
    if (blockSize != 0)
        arguments.addArray ({ "--block", juce::String (blockSize) });
    if (stereo)
        arguments.add ("--stereo");

    const auto result = run (arguments);
    ASSERT_EQ (result.exitCode, 0) << result.err;

    // The 512 stands for the program's default block size and has to follow it if that default
    // changes.
    expectIdentical (readAudio (file ("out.wav")), processAsHost (input, blockSize != 0 ? blockSize : 512, stereo, plainSettings));
}

// Besides the default, the sizes run from a processor call per sample up to 4096, and 97 is an odd
// size that fits no power of two. The last two cases repeat 97 with a mono input, once kept mono
// and once widened by --stereo.
INSTANTIATE_TEST_SUITE_P (BlockSizesAndLayouts, RenderMatchesHost,
                          ::testing::Values (BlockCase { 0, 2, false }, BlockCase { 1, 2, false }, BlockCase { 97, 2, false },
                                             BlockCase { 4096, 2, false }, BlockCase { 97, 1, false }, BlockCase { 97, 1, true }));

//==============================================================================
using RenderSettings = RenderFixture;

// Sets the same values by option name, by identifier and through a saved state, and expects
// byte-identical files. The suite name is an alias of the fixture, which lets GoogleTest list
// these tests as a group of their own.
TEST_F (RenderSettings, NamesIdentifiersAndStateGiveTheSameOutput)
{
    writeWav (file ("in.wav"), testSignal (2, 9600));
    // Ends in "-o", so whatever is appended must start with the output name.
    const juce::StringArray render { "in.wav", "-q", "-o" };

    ASSERT_EQ (run (render + juce::StringArray { "by-name.wav" } + settingsByName).exitCode, 0);
    ASSERT_EQ (run (render + juce::StringArray { "by-id.wav" } + settingsById).exitCode, 0);
    // Saving a state needs no input file; the settings on this command line are what the file
    // holds.
    ASSERT_EQ (run (juce::StringArray { "--save-state", "saved.state" } + settingsByName).exitCode, 0);
    ASSERT_EQ (run (render + juce::StringArray { "by-state.wav", "--state", "saved.state" }).exitCode, 0);
    ASSERT_EQ (run (render + juce::StringArray { "defaults.wav" }).exitCode, 0);

    const auto byName = contentsOf (file ("by-name.wav"));
    EXPECT_EQ (contentsOf (file ("by-id.wav")), byName);
    EXPECT_EQ (contentsOf (file ("by-state.wav")), byName);
    // Guards the comparisons above: if the settings were ignored altogether, the three files would
    // still be equal, but they would equal the default render too.
    EXPECT_NE (contentsOf (file ("defaults.wav")), byName);
}

// Expects options to win over a loaded state, both for a value (--clip 0 over 40) and for a stage
// switch (--punch-off). The reference is a render with the same final settings and no state.
TEST_F (RenderSettings, CommandLineOverridesTheState)
{
    writeWav (file ("in.wav"), testSignal (2, 9600));

    ASSERT_EQ (run (juce::StringArray { "--save-state", "saved.state" } + settingsByName).exitCode, 0);
    ASSERT_EQ (run ({ "in.wav", "-q", "-o", "overridden.wav", "--state", "saved.state", "--clip", "0", "--punch-off" }).exitCode, 0);
    // --clip appears twice on this line, first 40 and then 0, and the run must still succeed.
    // Parameters may be repeated in this way, unlike --bits or --preset, which the error table
    // below expects to be refused.
    ASSERT_EQ (run (juce::StringArray { "in.wav", "-q", "-o", "direct.wav" } + settingsByName
                    + juce::StringArray { "--clip", "0", "--punch-off" }).exitCode, 0);

    EXPECT_EQ (contentsOf (file ("overridden.wav")), contentsOf (file ("direct.wav")));
}

// Covers names in display form and any letter case, and values that fall between two steps. Such
// values are rounded with a warning instead of refused, and the render must equal one given the
// rounded values.
TEST_F (RenderSettings, NamesAndValuesBetweenStepsAreTakenAsTheWindowTakesThemAndReported)
{
    writeWav (file ("in.wav"), testSignal (2, 9600));

    // "Clip" and "clip - mode" are display names, the second in a different case from the "Clip -
    // Mode" in the summary. 33.7 is expected to become 34, and -2.5, halfway between two steps,
    // becomes -2, the higher one.
    const auto typed = run ({ "in.wav", "-o", "typed.wav", "--json", "--set", "Clip=33.7", "--set", "clip - mode=soft",
                              "--input-gain", "-2.5", "--punch-off" });
    ASSERT_EQ (typed.exitCode, 0) << typed.err;
    ASSERT_EQ (run ({ "in.wav", "-q", "-o", "stepped.wav", "--clip", "34", "--mode", "soft", "--input-gain", "-2", "--punch-off" }).exitCode, 0);
    EXPECT_EQ (contentsOf (file ("typed.wav")), contentsOf (file ("stepped.wav")));

    // The warning repeats the user's own spelling of the option and value, then names the
    // parameter, its unit and its step.
    EXPECT_TRUE (typed.err.contains ("tarvok-render: warning: --set Clip 33.7: rounded to 34 %, Clip's step is 1")) << typed.err;
    EXPECT_TRUE (typed.err.contains ("tarvok-render: warning: --input-gain -2.5: rounded to -2 dB, Input's step is 1")) << typed.err;

    juce::var summary;
    ASSERT_TRUE (juce::JSON::parse (typed.out, summary).wasOk()) << typed.out;
    // Numbers are the values after rounding, in plain units and not normalised, and the mode is
    // given as its text.
    const auto& parameters = summary["parameters"];
    EXPECT_EQ ((double) parameters["paramClip"], 34.0);
    EXPECT_EQ ((double) parameters["paramIn"], -2.0);
    EXPECT_EQ (parameters["paramClipMode"].toString(), "soft");
    // Despite their names, these two parameters are true when the stage runs: --punch-off gives
    // false here, and the text summary below reports "Clip stage on" for a render where nothing
    // switched Clip off.
    EXPECT_EQ (parameters["paramPunchBypass"], juce::var (false));
    EXPECT_EQ (parameters["paramClipBypass"], juce::var (true));
    // Eight parameters in total, the same ones that the settings line of the text summary lists. A
    // new parameter changes this count and that line.
    EXPECT_EQ (parameters.getDynamicObject()->getProperties().size(), 8);

    // Gains carry their sign as every level of the summary does; 0 and percentages none.
    const auto text = run ({ "in.wav", "-o", "text.wav", "--clip", "34", "--mode", "soft", "--punch-off" });
    EXPECT_TRUE (text.out.contains ("  settings     Input 0 dB, Output 0 dB, Mix 100 %, Punch 0 %, Punch stage off, Clip 34 %, "
                                    "Clip - Mode soft, Clip stage on\n")) << text.out;
    const auto gains = run ({ "in.wav", "-o", "gains.wav", "--input-gain", "6", "--output-gain", "-3" });
    EXPECT_TRUE (gains.out.contains ("  settings     Input +6 dB, Output -3 dB, Mix 100 %")) << gains.out;
}

// Checks two automation mistakes that are worth a warning but do not stop the render: two points
// for one parameter at the same time, and a point later than the end of the input.
TEST_F (RenderSettings, AutomationPastTheEndAndRepeatedTimesAreReported)
{
    writeWav (file ("in.wav"), testSignal (2, 48000));
    file ("moves.auto").replaceWithText ("0 Clip 0\n0.5 Clip 40\n0.5 Clip 80\n3 Clip 100\n");

    const auto result = run ({ "in.wav", "-o", "out.wav", "--json", "--automate", "moves.auto" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_TRUE (result.err.contains ("warning: moves.auto:3: a second point for Clip at 0.5 s (line 2)")) << result.err;
    EXPECT_TRUE (result.err.contains ("warning: moves.auto:4: the point at 3 s is past the end of in.wav (1.00 s)")) << result.err;

    juce::var summary;
    ASSERT_TRUE (juce::JSON::parse (result.out, summary).wasOk()) << result.out;
    // Four points for Clip still make one entry, because the list holds automated parameters and
    // not points.
    ASSERT_EQ (summary["automated"].size(), 1);
    EXPECT_EQ (summary["automated"][0].toString(), "paramClip");
    // Every warning of the run that concerns the file is in its JSON too.
    juce::StringArray jsonWarnings;
    for (const auto& warning : *summary["warnings"].getArray())
        jsonWarnings.add (warning.toString());
    juce::StringArray stderrLines;
    // The trailing line break is trimmed first, since addLines() would otherwise add an empty last
    // line and upset the count compared below.
    stderrLines.addLines (result.err.trimEnd());
    ASSERT_GE (stderrLines.size(), 2);
    // A line without the warning prefix yields an empty string here, which then fails the lookup,
    // so other text on stderr is caught as well. Together with the equal counts below, this checks
    // the lists both ways.
    for (const auto& line : stderrLines)
        EXPECT_TRUE (jsonWarnings.contains (line.fromFirstOccurrenceOf ("tarvok-render: warning: ", false, false))) << line;
    EXPECT_EQ (jsonWarnings.size(), stderrLines.size()) << result.out;
}

// Renders the same file with and without the loudness meters. Sample peaks, clip lights and the
// RMS change must not depend on the meters, while true peak and the loudness figures have to be
// null.
TEST_F (RenderSettings, WithoutMetersThePeaksStayAndLoudnessIsNull)
{
    writeWav (file ("in.wav"), testSignal (2, 48000));
    const juce::StringArray render { "in.wav", "--punch", "60", "--json" };

    const auto metered = run (render);
    // No -o is given, so both runs write to the same name beside the input; the second needs
    // --force to replace the first one's file.
    const auto unmetered = run (render + juce::StringArray { "--no-meter", "--force" });
    ASSERT_EQ (unmetered.exitCode, 0) << unmetered.err;

    juce::var with, without;
    ASSERT_TRUE (juce::JSON::parse (metered.out, with).wasOk() && juce::JSON::parse (unmetered.out, without).wasOk());
    for (const auto* side : { "input", "output" })
    {
        EXPECT_EQ (without[side]["sample_peak_dbfs"], with[side]["sample_peak_dbfs"]) << side;
        EXPECT_EQ (without[side]["clip_lights"], with[side]["clip_lights"]) << side;
        // JSON null is parsed as a void value, but so is a missing key. That these keys exist at
        // all is checked by the key lists in the RenderJson tests.
        for (const auto* key : { "true_peak_dbtp", "integrated_lufs", "loudness_range_lu", "max_momentary_lufs", "max_short_term_lufs" })
            EXPECT_TRUE (without[side][key].isVoid()) << side << " " << key;
    }
    EXPECT_EQ (without["rms_change_db"], with["rms_change_db"]);

    const auto text = run ({ "in.wav", "--no-meter", "--force" });
    EXPECT_TRUE (text.out.contains ("  loudness     not measured, nor true peak (--no-meter)")) << text.out;
}

//==============================================================================
struct ErrorCase
{
    // One bad command line, the exit code it must give, and a piece of text that its error message
    // has to contain.
    juce::StringArray arguments;
    int exitCode;
    const char* message;
};

void PrintTo (const ErrorCase& testCase, std::ostream* os)
{
    *os << "tarvok-render " << testCase.arguments.joinIntoString (" ");
}

// Fills the folder with the good, broken and already existing files that the error cases name.
// They are written afresh for each case, so a case cannot be affected by what another one did.
class RenderErrors : public RenderFixture, public ::testing::WithParamInterface<ErrorCase>
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before file() and writeWav() are used below.
        RenderFixture::SetUp();
        writeWav (file ("in.wav"), testSignal (2, 4800), 16);
        writeWav (file ("three.wav"), testSignal (3, 4800));
        // Begins like a WAV file but has no valid header behind that, so the name and the first
        // four letters alone must not be enough to accept it.
        file ("notaudio.wav").replaceWithText ("RIFF? not really\n");
        file ("bad.state").replaceWithText ("<quelmora_tarvok_vesk/>");
        // These three hold a word that no render would write, so an overwritten file can be told
        // from an untouched one. busy-dry.wav occupies the name that --match-dry derives from
        // busy.wav.
        file ("taken.wav").replaceWithText ("keep");
        file ("taken.png").replaceWithText ("keep");
        file ("busy-dry.wav").replaceWithText ("keep");
        // A folder with an audio file's extension: the name looks right, so the program has to
        // look at what is really there.
        file ("folder.wav").createDirectory();
        // Two further names for in.wav. A symbolic link can be resolved to its target's path, but
        // a hard link has a path of its own and is recognised only by the file behind it, so
        // comparing paths does not suffice.
        file ("in.wav").createSymbolicLink (file ("soft-link.wav"), false);
        ASSERT_EQ (link (file ("in.wav").getFullPathName().toRawUTF8(), file ("hard-link.wav").getFullPathName().toRawUTF8()), 0);
        // In these three files the first line is valid and the mistake is on the second, so that
        // the messages can be checked for the right line number. The fourth holds a comment alone
        // and therefore no points.
        file ("unknown.auto").replaceWithText ("0 Clip 0\n1 Clop 100\n");
        file ("range.auto").replaceWithText ("0 Clip 0\n1 Clip 150\n");
        file ("malformed.auto").replaceWithText ("0 Clip 0\n1s Clip 100\n");
        file ("empty.auto").replaceWithText ("# nothing but a comment\n");

        // Blocks in the right container that the processor would still ignore.
        juce::MemoryBlock state;
        // A genuine state from a temporary processor, stored without its last 20 bytes: the
        // beginning is valid and the end is missing.
        QuelmoraTarvokVeskAudioProcessor().getStateInformation (state);
        file ("truncated.state").replaceWithData (state.getData(), state.getSize() - 20);

        juce::MemoryBlock foreign;
        // A complete block in JUCE's binary XML format whose root tag belongs to another plug-in.
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("some_other_plugin"), foreign);
        file ("foreign.state").replaceWithData (foreign.getData(), foreign.getSize());
    }
};

// Runs one bad command line and expects a single line on stderr and an unchanged folder, so the
// checks have to come before the first output file is created.
TEST_P (RenderErrors, ExitWithOneLineAndWriteNothing)
{
    const auto& [arguments, exitCode, message] = GetParam();
    // Taken before the run, so the comparison afterwards shows leftovers such as a half-written
    // output or a picture.
    const auto before = folderContents();

    const auto result = run (arguments);

    EXPECT_EQ (result.exitCode, exitCode) << result.err;
    EXPECT_TRUE (result.err.startsWith ("tarvok-render: ")) << result.err;
    EXPECT_TRUE (result.err.contains (message)) << result.err;
    // The final line break is trimmed first; a line break found after that would mean a second
    // line.
    EXPECT_EQ (result.err.trimEnd().indexOfChar ('\n'), -1) << result.err;
    EXPECT_EQ (folderContents(), before);
    // The text is compared as well, because several cases name taken.wav as an output.
    EXPECT_EQ (file ("taken.wav").loadFileAsString(), "keep");
}

// Code 2 is for command lines and automation contents that make no sense, code 1 for files and
// states that cannot be used. "newdir/" is a missing folder and gives 1, while "newdir" reads as a
// file name without a known extension and gives 2. Order counts too: in-dry.wav does not exist,
// yet that case must report that the dry copy of in.wav and the output of in-dry.wav would share a
// name.
INSTANTIATE_TEST_SUITE_P (
    UsageFileAndStateErrors, RenderErrors,
    ::testing::Values (
        ErrorCase { { "in.wav", "-o", "out.wav", "--mix", "150" },                    2, "Mix, which takes 0 to 100 in steps of 1 %" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--input-gain", "loud" },            2, "Input, which takes -20 to 20" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--output-gain", "21" },             2, "Output, which takes -20 to 20 in steps of 1 dB" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--set", "paramNope=1" },            2, "no parameter \"paramNope\"" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--set", "paramClipMode=medium" },   2, "soft or hard" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--set", "paramPunchBypass=2" },     2, "on or off" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--set", "paramClip" },              2, "expected PARAMETER=VALUE" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--block", "0" },                    2, "--block 0: expected a whole number from 1 to 65536" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--bits", "20" },                    2, "--bits 20: use 16, 24 or 32 (float)" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--bits", "8" },                     2, "--bits 8: use 16, 24 or 32 (float)" },
        ErrorCase { { "in.wav", "-o", "newdir/" },                                    1, "-o newdir/: no such folder" },
        ErrorCase { { "in.wav", "-o", "newdir" },                                     2, "unknown output type; use a .wav, .aif, .aiff or .flac name, or an existing folder" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--match-dry", "--no-meter" },       2, "--match-dry matches loudness, which --no-meter does not measure" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--plot-range", "0" },               2, "--plot-range 0: expected a whole number from 1 to 48" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--automate", "empty.auto" },        2, "empty.auto: no automation points" },
        ErrorCase { { "in.wav", "-o", "out.flac", "--bits", "32" },                   2, "FLAC cannot store 32-bit float" },
        ErrorCase { { "in.wav", "-o", "out.mp3" },                                    2, "unknown output type" },
        ErrorCase { { "in.wav", "--frobnicate" },                                     2, "unknown option --frobnicate" },
        ErrorCase { { "in.wav", "-o" },                                               2, "-o needs a value" },
        ErrorCase { {},                                                               2, "no input files" },
        ErrorCase { { "in.wav", "--demo" },                                           2, "takes no input files" },
        ErrorCase { { "in.wav", "in.wav", "-o", "out.wav" },                          2, "-o must name an existing folder" },
        ErrorCase { { "in.wav", "-o", "in.wav", "--force" },                          2, "would replace the input" },
        ErrorCase { { "in.wav", "-o", "soft-link.wav", "--force" },                   2, "in.wav: the output would replace the input" },
        ErrorCase { { "soft-link.wav", "-o", "in.wav", "--force" },                   2, "soft-link.wav: the output would replace the input" },
        ErrorCase { { "in.wav", "-o", "hard-link.wav", "--force" },                   2, "in.wav: the output would replace the input" },
        ErrorCase { { "missing.wav", "-o", "out.wav" },                               1, "missing.wav: no such file" },
        ErrorCase { { "notaudio.wav", "-o", "out.wav" },                              1, "not a WAV, AIFF or FLAC file" },
        ErrorCase { { "three.wav", "-o", "out.wav" },                                 1, "has 3 channels; only mono and stereo" },
        ErrorCase { { "in.wav", "-o", "taken.wav" },                                  1, "already exists (use --force" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--state", "bad.state" },            1, "not a state saved by" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--state", "truncated.state" },      1, "not a state saved by" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--state", "foreign.state" },        1, "not a state saved by" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--state", "none.state" },           1, "none.state: no such file" },
        ErrorCase { { "folder.wav", "-o", "out.wav" },                                1, "is a folder, not an audio file" },
        ErrorCase { { "--save-state", "taken.wav", "--clip", "10" },                  1, "already exists" },
        ErrorCase { { "--demo", "-o", "out.wav", "--demo-dry", "taken.wav" },         1, "already exists" },
        ErrorCase { { "--demo", "-o", "out.wav", "--demo-dry", "dry.mp3" },           2, "unknown output type" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--automate", "unknown.auto" },      2, "unknown.auto:2: no parameter \"Clop\"" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--automate", "range.auto" },        2, "range.auto:2: \"150\" is not a value of Clip" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--automate", "malformed.auto" },    2, "malformed.auto:2: \"1s\" is not a time" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--automate", "none.auto" },         1, "none.auto: no such file" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--automate", "folder.wav" },        1, "folder.wav: is a folder, not an automation file" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--state", "folder.wav" },           1, "folder.wav: is a folder, not a state file" },
        ErrorCase { { "in.wav", "-o", "a.wav", "--output", "b.wav" },                 2, "--output is given twice; it takes one value" },
        ErrorCase { { "in.wav", "--preset", "Drum Bus", "--preset=Hard Smash" },     2, "--preset is given twice" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--bits", "16", "--bits", "24" },    2, "--bits is given twice" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--plot", "levels.jpg" },           2, "--plot levels.jpg: the picture is a PNG" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--plot", "taken.png" },            1, "taken.png: already exists" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--plot", "nowhere/p.png" },        1, "p.png: no such folder" },
        ErrorCase { { "--demo", "-o", "same.wav", "--demo-dry", "same.wav" },         2, "the demo would write two files to" },
        ErrorCase { { "in.wav", "in-dry.wav", "-o", "folder.wav", "--match-dry" },    2, "would both be written to" },
        ErrorCase { { "--demo", "--match-dry" },                                      2, "--match-dry with --demo needs --demo-dry FILE" },
        ErrorCase { { "in.wav", "-o", "busy.wav", "--match-dry" },                    1, "busy-dry.wav: already exists" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--jobs", "0" },                     2, "--jobs 0: expected a whole number from 1 to 256" },
        ErrorCase { { "in.wav", "-o", "out.wav", "--jobs", "all" },                   2, "--jobs all: expected a whole number" }));

// Expects messages to stay short when the text they quote is huge. TEST_F on the parameterised
// fixture runs the same SetUp() once, but GetParam() must not be called in it.
TEST_F (RenderErrors, LongTextFromTheUserIsCutShortInTheMessage)
{
    const auto longText = juce::String::repeatedString ("x", 100000); // under the system's limit for one argument
    file ("long.auto").replaceWithText ("0 Clip 10\n1 Clip " + longText + "\n");

    // Long text arrives by four routes: a value read from an automation file, a value in --set, an
    // unknown option's name, and the value of an ordinary option.
    const juce::StringArray commandLines[] = { { "in.wav", "-o", "out.wav", "--automate", "long.auto" },
                                               { "in.wav", "-o", "out.wav", "--set", "Clip=" + longText },
                                               { "in.wav", "-o", "out.wav", "--" + longText },
                                               { "in.wav", "-o", "out.wav", "--bits", longText } };
    for (const auto& arguments : commandLines)
    {
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 2) << result.err.substring (0, 200);
        EXPECT_LT (result.err.length(), 300) << result.err.substring (0, 200);
        // The quoted text is cut, followed by dots and its full length in brackets. The failure
        // output is limited to 200 characters, so that a broken message does not flood the log.
        EXPECT_TRUE (result.err.contains ("xxx... (") && result.err.contains (" characters)")) << result.err.substring (0, 200);
    }
}

TEST_F (RenderErrors, UnreadableInputIsAFileError)
{
    // Root may read a file whatever its mode bits say, so under root the render would succeed and
    // the test would prove nothing.
    if (getuid() == 0)
        GTEST_SKIP() << "file permissions do not stop root";

    file ("in.wav").setReadOnly (true);
    // Mode 0 takes the read permission from the owner too, while the file stays visible; this
    // separates "cannot open" from "no such file".
    ASSERT_EQ (chmod (file ("in.wav").getFullPathName().toRawUTF8(), 0), 0);

    const auto result = run ({ "in.wav", "-o", "out.wav" });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.err.contains ("cannot open the file for reading")) << result.err;
    EXPECT_FALSE (file ("out.wav").exists());
}

//==============================================================================
using RenderOutputs = RenderFixture;

TEST_F (RenderOutputs, ForceReplacesAnExistingOutput)
{
    // 24 bits differs from the 16 and 32 that other tests use, so the depth found below shows that
    // it was taken from this input.
    writeWav (file ("in.wav"), testSignal (2, 4800), 24);
    file ("taken.wav").replaceWithText ("keep");

    ASSERT_EQ (run ({ "in.wav", "-o", "taken.wav", "--force", "-q" }).exitCode, 0);

    int bitDepth = 0;
    // The old file was plain text, so reading 4800 samples back proves that it was replaced as a
    // whole and not appended to.
    EXPECT_EQ (readAudio (file ("taken.wav"), nullptr, &bitDepth).getNumSamples(), 4800);
    EXPECT_EQ (bitDepth, 24); // the input's depth by default
}

// The two inputs differ in channels and length, so outputs swapped between the names would be
// noticed.
TEST_F (RenderOutputs, SeveralInputsGoIntoTheFolderUnderTheirNames)
{
    writeWav (file ("a.wav"), testSignal (1, 3000), 16);
    writeWav (file ("b.wav"), testSignal (2, 5000), 16);
    ASSERT_TRUE (file ("rendered").createDirectory());

    const auto result = run ({ "a.wav", "b.wav", "-o", "rendered" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    const auto a = readAudio (file ("rendered/a.wav")), b = readAudio (file ("rendered/b.wav"));
    EXPECT_EQ (a.getNumChannels(), 1);
    EXPECT_EQ (a.getNumSamples(), 3000);
    EXPECT_EQ (b.getNumChannels(), 2);
    EXPECT_EQ (b.getNumSamples(), 5000);
    EXPECT_TRUE (result.out.contains ("[1/2] a.wav ->")) << result.out;
    EXPECT_TRUE (result.out.contains ("[2/2] b.wav ->")) << result.out;
}

// Renders six files with one job and again with four, and expects the same bytes and the same
// order of summaries. With several jobs a short file may finish before a longer one that was
// listed earlier, so the output order cannot simply follow completion.
TEST_F (RenderOutputs, ParallelRendersGiveTheSameBytesAndSummariesInInputOrder)
{
    juce::StringArray inputs;
    for (int index = 0; index < 6; ++index)
    {
        inputs.add ("in" + juce::String (index) + ".wav");
        // Even indexes are mono in 24 bits, odd ones stereo in 32, and the lengths rise from 9600
        // to 33600 samples, so neighbouring renders differ in format and duration.
        writeWav (file (inputs[index]), testSignal (1 + index % 2, 9600 + 4800 * index), index % 2 == 0 ? 24 : 32);
    }

    for (const auto* jobs : { "1", "4" })
    {
        // The job count also names the output folder, which keeps the two sets apart under
        // identical file names.
        ASSERT_TRUE (file (jobs).createDirectory());
        const auto result = run (inputs + juce::StringArray { "-o", jobs, "--jobs", jobs, "--punch", "70", "--clip", "60" });
        ASSERT_EQ (result.exitCode, 0) << result.err;

        juce::StringArray headings;
        // Heading lines alone are kept, cut before the arrow, because the output paths differ
        // between the two folders.
        for (const auto& line : juce::StringArray::fromLines (result.out))
            if (line.startsWith ("["))
                headings.add (line.upToFirstOccurrenceOf (" ->", false, false));
        EXPECT_EQ (headings, juce::StringArray ({ "[1/6] in0.wav", "[2/6] in1.wav", "[3/6] in2.wav", "[4/6] in3.wav",
                                                  "[5/6] in4.wav", "[6/6] in5.wav" })) << result.out;
    }

    for (const auto& input : inputs)
    {
        // Without this, two missing or empty files would compare as equal.
        EXPECT_GT (file ("1").getChildFile (input).getSize(), 0);
        EXPECT_EQ (contentsOf (file ("4").getChildFile (input)), contentsOf (file ("1").getChildFile (input))) << input;
    }
}

// One render with its meters and writer on threads of their own, chunk after chunk, gives the
// bytes and figures of the same render with everything on its own thread.
TEST_F (RenderOutputs, MetersAndWriterOnThreadsGiveTheSameBytesAndFigures)
{
    // 197608 samples, a little over four seconds at 48000 Hz, and not a multiple of 65536, so the
    // last stretch is a partial one.
    writeWav (file ("in.wav"), testSignal (2, 3 * 65536 + 1000), 24);
    juce::String summaries[2];

    // There is a single input, so additional jobs cannot go to other files and have to be used
    // within this render.
    for (const auto jobs : { 1, 4 })
    {
        const auto result = run ({ "in.wav", "-o", "out" + juce::String (jobs) + ".wav", "--jobs", juce::String (jobs), "--json",
                                   "--punch", "70", "--clip", "60" });
        ASSERT_EQ (result.exitCode, 0) << result.err;
        auto summary = juce::JSON::parse (result.out);
        ASSERT_TRUE (summary.isObject()) << result.out;
        // These fields differ between the runs by nature: two depend on the clock and one holds
        // the output path. The rest must match as text.
        for (const auto* timing : { "output_file", "render_time_s", "realtime_factor" })
            summary.getDynamicObject()->removeProperty (timing);
        // The warnings name the output.
        summaries[jobs == 1 ? 0 : 1] = juce::JSON::toString (summary).replace ("out" + juce::String (jobs) + ".wav", "OUT");
    }

    EXPECT_EQ (contentsOf (file ("out4.wav")), contentsOf (file ("out1.wav")));
    EXPECT_EQ (summaries[1], summaries[0]);
    // Makes sure that the compared text holds real measurements and is not an object emptied of
    // its figures.
    EXPECT_TRUE (summaries[0].contains ("integrated_lufs")) << summaries[0];
}

TEST_F (RenderOutputs, WithoutOutputEachInputGetsASiblingInItsFormat)
{
    writeWav (file ("a.wav"), testSignal (2, 3000), 16);
    // The FLAC input is made by the program itself, from the WAV file and without further options.
    ASSERT_EQ (run ({ "a.wav", "-q", "-o", "a.flac" }).exitCode, 0);

    // The two inputs share the stem "a", but their outputs keep their own extensions, so the
    // sibling names do not collide.
    ASSERT_EQ (run ({ "a.wav", "a.flac", "-q" }).exitCode, 0);

    EXPECT_EQ (readAudio (file ("a-tarvok.wav")).getNumSamples(), 3000);
    EXPECT_EQ (readAudio (file ("a-tarvok.flac")).getNumSamples(), 3000);
}

// Renders the built-in signal to one file and stores the unprocessed signal in another. It also
// checks the demo's format: 48000 Hz, stereo, 24 bits and 8 seconds, which is 384000 samples.
TEST_F (RenderOutputs, DemoRendersWithoutInputAndWritesTheDryVersionOnRequest)
{
    const auto result = run ({ "--demo", "-o", "demo.aiff", "--demo-dry", "dry.wav" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    double sampleRate = 0.0;
    int bitDepth = 0;
    const auto processed = readAudio (file ("demo.aiff"), &sampleRate, &bitDepth);
    const auto dry = readAudio (file ("dry.wav"));

    EXPECT_EQ (sampleRate, 48000.0);
    EXPECT_EQ (bitDepth, 24);
    EXPECT_EQ (processed.getNumChannels(), 2);
    EXPECT_EQ (processed.getNumSamples(), 8 * 48000);
    ASSERT_EQ (dry.getNumSamples(), 8 * 48000);

    TarvokDemoSignal demo;
    // Every 101st sample of the right channel is compared with the generator. The tolerance of
    // 1/2^23 is one step of a 24-bit sample, so storage rounding passes while a gain or an effect
    // on the dry copy does not.
    for (int index = 0; index < dry.getNumSamples(); index += 101)
        ASSERT_NEAR (dry.getSample (1, index), demo.frameAt (index).right, 1.0 / (1 << 23)) << index;

    // Fragments of the text summary without their figures, so that the wording is pinned down
    // while the measured values stay free.
    for (const auto* line : { "demo -> ", "written      24-bit AIFF, stereo, 48000 Hz", "peak         in ", "clip lights  in ", "RMS change   ",
                              "true peak    in ", "loudness     in ", " LUFS, gain ", "range        in ", "momentary    max in ",
                              "short-term   max in ", "x realtime)" })
        EXPECT_TRUE (result.out.contains (line)) << line << " missing from\n" << result.out;
}

// With --demo there is no input to put an output beside, so without -o the run measures and
// reports but writes nothing.
TEST_F (RenderOutputs, DemoWithoutOutputOnlyReports)
{
    const auto result = run ({ "--demo", "--clip", "100", "--input-gain", "12" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    EXPECT_TRUE (folderContents().isEmpty());
    EXPECT_TRUE (result.out.contains ("demo -> (no file)")) << result.out;
    EXPECT_FALSE (result.out.contains ("clip lights  in 0 times")) << "a 12 dB boost must light the input clip light\n" << result.out;
}

TEST_F (RenderOutputs, HelpAndVersion)
{
    // Help and version are answers and not errors, so they go to stdout with exit code 0, even
    // though no input file is named.
    const auto help = run ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.out.startsWith ("Usage: tarvok-render")) << help.out;
    EXPECT_TRUE (help.out.contains ("--input-gain DB") && help.out.contains ("-20 to 20 in steps of 1 dB, default 0")) << help.out;
    EXPECT_TRUE (help.out.contains ("soft or hard (or 0 or 1), default hard")) << help.out;
    for (const auto* option : { "--json", "--plot FILE.png", "--match-dry", "--automate FILE", "--jobs N" })
        EXPECT_TRUE (help.out.contains (option)) << option << " missing from\n" << help.out;

    const auto version = run ({ "--version" });
    EXPECT_EQ (version.exitCode, 0);
    EXPECT_TRUE (version.out.contains (TARVOK_VERSION_STRING)) << version.out;
}

//==============================================================================
namespace
{
/** The numbers on the summary line that starts with `label`, in order. */
std::vector<double> numbersOnLine (const juce::String& summary, const juce::String& label)
{
    // Takes the first line whose text after the indentation starts with the label. "peak "
    // therefore does not pick the "true peak" line, which contains the word but does not start
    // with it.
    juce::StringArray lines;
    lines.addLines (summary);
    for (const auto& line : lines)
    {
        if (! line.trimStart().startsWith (label))
            continue;

        std::vector<double> numbers;
        // Commas and opening brackets become spaces, so that a number directly beside one of them
        // stands alone.
        auto tokens = juce::StringArray::fromTokens (line.replace (",", " ").replace ("(", " "), " ", "");
        // A token counts when it has a digit and consists of nothing but signs, points and digits:
        // "-12.3" is taken, "24-bit" is not because of its letters, and a lone "-" has no digit.
        for (const auto& token : tokens)
            if (token.containsAnyOf ("0123456789") && token.retainCharacters ("+-.0123456789") == token)
                numbers.push_back (token.getDoubleValue());
        return numbers;
    }

    ADD_FAILURE() << "no line " << label << " in\n" << summary;
    return {};
}
}

using RenderJson = RenderFixture;

// Runs the same command line once for text and once for JSON, then compares the two figure by
// figure. It also fixes the exact set and order of the JSON keys, which other programs may rely
// on.
TEST_F (RenderJson, OneObjectPerFileWithTheNumbersOfTheTextSummary)
{
    writeWav (file ("a.wav"), testSignal (2, 48000), 24);
    writeWav (file ("b.wav"), testSignal (1, 24000), 16);
    const juce::StringArray arguments { "a.wav", "b.wav", "--punch", "80", "--clip", "60" };

    const auto text = run (arguments);
    ASSERT_EQ (text.exitCode, 0) << text.err;
    // The first run's outputs are removed so that the second can use the same arguments; otherwise
    // it would stop at the existing files.
    for (const auto* name : { "a-tarvok.wav", "b-tarvok.wav" })
        ASSERT_TRUE (file (name).deleteFile());
    const auto json = run (arguments + juce::StringArray { "--json" });
    ASSERT_EQ (json.exitCode, 0) << json.err;

    juce::StringArray lines;
    lines.addLines (json.out.trimEnd());
    ASSERT_EQ (lines.size(), 2) << json.out;

    // The text is split at the second file's heading, because both parts contain the same labels
    // and numbersOnLine() returns the first match.
    const juce::String perFile[] = { text.out.upToFirstOccurrenceOf ("[2/2]", false, false),
                                     text.out.fromFirstOccurrenceOf ("[2/2]", true, false) };

    // Compared as a list, so order counts: a new key has to be added here at the place where the
    // program writes it.
    const juce::StringArray topKeys { "input_file", "output_file", "preset", "output_format", "output_bits", "output_channels", "sample_rate_hz",
                                      "duration_s", "render_time_s", "realtime_factor", "input", "output", "output_float", "rms_change_db", "loudness_gain_lu",
                                      "clipped_samples", "dry_file", "dry_gain_db", "dry_match_lufs", "output_trim_db", "dry_peak_dbfs", "dry_clipped_samples", "parameters",
                                      "automated", "warnings" };
    const juce::StringArray signalKeys { "sample_peak_dbfs", "true_peak_dbtp", "clip_lights", "integrated_lufs", "loudness_range_lu",
                                         "max_momentary_lufs", "max_short_term_lufs" };

    for (int index = 0; index < 2; ++index)
    {
        juce::var object;
        ASSERT_TRUE (juce::JSON::parse (lines[index], object).wasOk()) << lines[index];
        const auto& summary = perFile[index];

        juce::StringArray keys;
        for (const auto& property : object.getDynamicObject()->getProperties())
            keys.add (property.name.toString());
        EXPECT_EQ (keys, topKeys);
        for (const auto* side : { "input", "output" })
        {
            juce::StringArray sideKeys;
            for (const auto& property : object[side].getDynamicObject()->getProperties())
                sideKeys.add (property.name.toString());
            EXPECT_EQ (sideKeys, signalKeys) << side;
        }

        EXPECT_EQ (object["output_file"].toString(), file (index == 0 ? "a-tarvok.wav" : "b-tarvok.wav").getFullPathName());
        EXPECT_EQ (object["output_bits"], juce::var (index == 0 ? 24 : 16));
        EXPECT_EQ (object["output_channels"], juce::var (index == 0 ? 2 : 1));

        // Each text line holds the input's figure, then the output's (then a gain).
        const std::pair<const char*, const char*> figures[] = {
            { "peak ", "sample_peak_dbfs" }, { "true peak", "true_peak_dbtp" }, { "clip lights", "clip_lights" },
            { "loudness", "integrated_lufs" }, { "range", "loudness_range_lu" }, { "momentary", "max_momentary_lufs" },
            { "short-term", "max_short_term_lufs" } };
        // The text shows one decimal, so it can be up to 0.05 away from the JSON value, and 0.051
        // leaves a little room for floating point. For clip lights, which are counts, this
        // tolerance amounts to equality.
        for (const auto& [label, key] : figures)
        {
            const auto numbers = numbersOnLine (summary, label);
            ASSERT_GE (numbers.size(), 2u) << label;
            EXPECT_NEAR ((double) object["input"][key], numbers[0], 0.051) << label;
            EXPECT_NEAR ((double) object["output"][key], numbers[1], 0.051) << label;
        }
        // The third number on the loudness line is the gain, after the input's and the output's
        // figure.
        EXPECT_NEAR ((double) object["loudness_gain_lu"], numbersOnLine (summary, "loudness")[2], 0.051);
        EXPECT_NEAR ((double) object["rms_change_db"], numbersOnLine (summary, "RMS change")[0], 0.051);
        EXPECT_GT ((double) object["loudness_gain_lu"], 1.0) << "punch and clip make the test signal louder";
    }
}

// The level of silence is the logarithm of zero, minus infinity, which JSON cannot express, so
// null is expected. The gain between two such levels is null as well.
TEST_F (RenderJson, SilenceAndAMissingOutputAreNull)
{
    juce::AudioBuffer<float> silence (2, 24000);
    silence.clear();
    writeWav (file ("silence.wav"), silence);

    // -q does not suppress the JSON object, which is still read from stdout below.
    const auto result = run ({ "silence.wav", "--json", "-q" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    juce::var object;
    ASSERT_TRUE (juce::JSON::parse (result.out, object).wasOk()) << result.out;
    for (const auto* key : { "integrated_lufs", "true_peak_dbtp", "sample_peak_dbfs", "max_momentary_lufs" })
        EXPECT_TRUE (object["input"][key].isVoid()) << key << " of silence: " << result.out;
    EXPECT_TRUE (object["loudness_gain_lu"].isVoid()) << result.out;

    const auto demo = run ({ "--demo", "--json" });
    ASSERT_EQ (demo.exitCode, 0) << demo.err;
    ASSERT_TRUE (juce::JSON::parse (demo.out, object).wasOk()) << demo.out;
    EXPECT_TRUE (object["input_file"].isVoid() && object["output_file"].isVoid() && object["output_bits"].isVoid()) << demo.out;
    // The demo has no files to name, but its signal is still measured.
    EXPECT_TRUE (object["input"]["integrated_lufs"].isDouble()) << demo.out;
}

//==============================================================================
using RenderAutomation = RenderFixture;

// Compares an automated render with a processor driven by a loop written out here. The result
// depends on where blocks start, as the parameter is set once per block, so the loop has to follow
// the same block boundaries as the program.
TEST_F (RenderAutomation, ClipRampMatchesTheProcessorDrivenByHandBlockForBlock)
{
    const auto input = testSignal (2, 72000); // 1.5 s: the ramp, then the held end
    writeWav (file ("in.wav"), input);
    // The points use both separators that the format accepts, spaces and commas, and the first
    // line is a comment.
    file ("ramp.auto").replaceWithText ("# Clip from 0 to 100 over the first second\n0 Clip 0\n1.0, Clip, 100\n");

    const auto result = run ({ "in.wav", "-o", "out.wav", "--bits", "32", "--punch", "50", "--automate", "ramp.auto" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    // By hand: 512-sample blocks, one split at the ramp's end (sample 48000), and before each
    // block the ramp's value at the block's first sample, set as a host sets it.
    QuelmoraTarvokVeskAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    auto* punch = processor.parameters.getParameter ("paramPunch");
    auto* clip = processor.parameters.getParameter ("paramClip");
    punch->setValueNotifyingHost (punch->convertTo0to1 (50.0f));
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> expected (2, input.getNumSamples());
    juce::MidiBuffer midi;
    for (int start = 0; start < input.getNumSamples();)
    {
        // Blocks stay on the grid of 512 after the split. From 47616 the next boundary is 48128,
        // but the ramp ends at 48000, so this block has 384 samples; the one after it starts at
        // 48000 and has 128 to reach 48128.
        const auto nextBoundary = (start / 512 + 1) * 512;
        const auto end = juce::jmin (start < 48000 ? juce::jmin (nextBoundary, 48000) : nextBoundary, input.getNumSamples());
        // The block that starts at sample 12288 gets 25.6. From 48000 on the formula would exceed
        // 100, and jmin() holds the last value as the automation does after its final point.
        clip->setValueNotifyingHost (clip->convertTo0to1 (juce::jmin (100.0f, 100.0f * (float) start / 48000.0f)));

        // The block is exactly as long as its stretch, so the processor never sees samples beyond
        // a boundary or the end of the input.
        juce::AudioBuffer<float> block (2, end - start);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, start, end - start);
        processor.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            expected.copyFrom (channel, start, block, channel, 0, end - start);

        start = end;
    }

    const auto rendered = readAudio (file ("out.wav"));
    expectIdentical (rendered, expected);

    // Clip is heard at this setting, so the comparison above is not met trivially.
    ASSERT_EQ (run ({ "in.wav", "-q", "-o", "still.wav", "--bits", "32", "--punch", "50" }).exitCode, 0);
    EXPECT_NE (contentsOf (file ("still.wav")), contentsOf (file ("out.wav")));
}

// A name that contains spaces is ambiguous where spaces also separate the fields, so it is quoted
// there; with commas as separators it needs no quotes. Both files must act like --set
// paramClipMode=hard.
TEST_F (RenderAutomation, ANameWithSpacesWorksQuotedOrNot)
{
    writeWav (file ("in.wav"), testSignal (2, 9600));
    file ("quoted.auto").replaceWithText ("0 \"Clip - Mode\" hard\n");
    file ("plain.auto").replaceWithText ("0, Clip - Mode, hard\n");
    // The mode starts as soft, so the automated files can match the hard render only if their
    // point at time 0 is applied from the first sample.
    const juce::StringArray common { "in.wav", "-q", "--bits", "32", "--clip", "80", "--mode", "soft" };

    ASSERT_EQ (run (common + juce::StringArray { "-o", "soft.wav" }).exitCode, 0);
    ASSERT_EQ (run (common + juce::StringArray { "-o", "hard.wav", "--set", "paramClipMode=hard" }).exitCode, 0);
    for (const auto* name : { "quoted", "plain" })
    {
        const auto result = run (common + juce::StringArray { "-o", juce::String (name) + ".wav", "--automate", juce::String (name) + ".auto" });
        ASSERT_EQ (result.exitCode, 0) << result.err;
        EXPECT_EQ (contentsOf (file (juce::String (name) + ".wav")), contentsOf (file ("hard.wav"))) << name;
    }
    // Soft and hard must differ for this signal; otherwise the comparisons above would pass with
    // the automation ignored.
    EXPECT_NE (contentsOf (file ("soft.wav")), contentsOf (file ("hard.wav")));
}

//==============================================================================
namespace
{
// One gain option with its value, and whether the output's curve is then expected above the
// input's.
struct PlotCase
{
    const char* gainOption;
    const char* decibels;
    bool outputAbove;
};

void PrintTo (const PlotCase& testCase, std::ostream* os)
{
    *os << testCase.gainOption << " " << testCase.decibels;
}
}

class RenderPlot : public RenderFixture, public ::testing::WithParamInterface<PlotCase> {};

TEST_P (RenderPlot, PictureHasItsSizeAndShowsTheOutputAboveTheInputWhereTheEffectAddsLevel)
{
    const auto [gainOption, decibels, outputAbove] = GetParam();
    // A swelling 220 Hz tone around -30 dBFS RMS: 12 dB more or less stays on the picture's scale.
    juce::AudioBuffer<float> input (2, 48000);
    // The amplitude moves between 0.025 and 0.05 twice a second, about -35 to -29 dBFS RMS. The
    // level curves therefore rise and fall across the picture and are not flat lines.
    for (int index = 0; index < input.getNumSamples(); ++index)
        for (int channel = 0; channel < 2; ++channel)
            input.setSample (channel, index, 0.05f * (0.75f + 0.25f * std::sin (juce::MathConstants<float>::twoPi * 2.0f * (float) index / 48000.0f))
                                                 * std::sin (juce::MathConstants<float>::twoPi * 220.0f * (float) index / 48000.0f));
    writeWav (file ("in.wav"), input);

    const auto result = run ({ "in.wav", "-q", "-o", "out.wav", gainOption, decibels, "--plot", "levels.png" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    const auto picture = juce::ImageFileFormat::loadFrom (file ("levels.png"));
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), TarvokRenderPlot::width);
    EXPECT_EQ (picture.getHeight(), TarvokRenderPlot::height);

    // Right of the legend's input and output swatches, the two colours belong to the curves only.
    auto topmostRowOf = [&picture] (int x, juce::Colour colour)
    {
        for (int y = 0; y < picture.getHeight(); ++y)
            if (picture.getPixelAt (x, y) == colour)
                return y;
        return -1;
    };

    // A rough number of rows for 12 dB, taking the level scale to cover half the picture's height.
    // The check below asks for half of this, about 6 dB, so the layout need not be known to the
    // pixel.
    const auto twelveDecibels = 12.0 / (TarvokRenderPlot::levelTopDb - TarvokRenderPlot::levelBottomDb) * picture.getHeight() / 2.0;
    for (int x = 250; x < picture.getWidth() - 50; x += 25)
    {
        const auto inputTop = topmostRowOf (x, TarvokRenderPlot::inputColour), outputLine = topmostRowOf (x, TarvokRenderPlot::outputColour);
        ASSERT_GE (inputTop, 0) << "no input at column " << x;
        ASSERT_GE (outputLine, 0) << "no output at column " << x;
        // Rows are counted downwards, so a higher level has a smaller row number. With +12 dB the
        // output must lie clearly above the input; with -12 dB it is enough that it lies below.
        if (outputAbove)
            EXPECT_LT (outputLine, inputTop - twelveDecibels / 2) << "column " << x;
        else
            EXPECT_GT (outputLine, inputTop) << "column " << x;
    }
}

// One case raises the level before the effect and the other lowers it after, so both relative
// positions of the curves are covered.
INSTANTIATE_TEST_SUITE_P (GainUpAndDown, RenderPlot,
                          ::testing::Values (PlotCase { "--input-gain", "12", true }, PlotCase { "--output-gain", "-12", false }));

// With several inputs the --plot name serves as a suffix: "levels.png" becomes a-levels.png and
// b-levels.png in the output folder, and the plain name is not used.
TEST_F (RenderPlot, SeveralInputsGetAPictureEachBesideTheirOutputs)
{
    writeWav (file ("a.wav"), testSignal (2, 4800), 16);
    writeWav (file ("b.wav"), testSignal (1, 4800), 16);
    ASSERT_TRUE (file ("out").createDirectory());

    const auto result = run ({ "a.wav", "b.wav", "-q", "-o", "out", "--plot", "levels.png", "--jobs", "2" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    // A picture that is missing or unreadable loads as a null image with width 0, so this one
    // comparison covers existence as well.
    for (const auto* name : { "out/a-levels.png", "out/b-levels.png" })
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (file (name)).getWidth(), TarvokRenderPlot::width) << name;
    EXPECT_FALSE (file ("levels.png").exists());
}

//==============================================================================
namespace
{
// Measures with the same meter class that the test includes directly, independently of the figures
// in the summary. The rate is fixed, so the audio passed in has to be at 48000 Hz.
double integratedLoudnessOf (const juce::AudioBuffer<float>& audio)
{
    TarvokLoudnessMeter meter (audio.getNumChannels(), 48000.0);
    meter.add (audio, audio.getNumSamples());
    return meter.read().integratedLufs;
}
}

class RenderMatchDry : public RenderFixture
{
protected:
    /** Runs once for the text summary, once more for the JSON; json is void where either run failed. */
    void runTextAndJson (const juce::StringArray& arguments, Result& text, juce::var& json) const
    {
        text = run (arguments);
        ASSERT_EQ (text.exitCode, 0) << text.err;
        // The second run needs --force because the first has just written the same files. What the
        // callers read afterwards therefore comes from this run, as does the JSON.
        const auto jsonRun = run (arguments + juce::StringArray { "--json", "--force" });
        ASSERT_EQ (jsonRun.exitCode, 0) << jsonRun.err;
        ASSERT_TRUE (juce::JSON::parse (jsonRun.out, json).wasOk()) << jsonRun.out;
    }
};

// Checks that the dry copy differs from the input by one constant gain, that this gain is the
// reported one, and that it brings both files to the same loudness.
TEST_F (RenderMatchDry, DryCopyHasTheProcessedLoudnessAndOnlyAGainApplied)
{
    // Quiet enough for the dry copy to be raised to the processed loudness.
    auto input = testSignal (2, 72000);
    input.applyGain (0.25f);
    writeWav (file ("in.wav"), input);
    const juce::StringArray arguments { "in.wav", "-o", "out.wav", "--bits", "32", "--punch", "80", "--clip", "60", "--match-dry" };

    Result text;
    juce::var summary;
    // A fatal failure inside the helper leaves the helper alone, so without this wrapper the test
    // would carry on with a void summary.
    ASSERT_NO_FATAL_FAILURE (runTextAndJson (arguments, text, summary));
    EXPECT_EQ (summary["dry_file"].toString(), file ("out-dry.wav").getFullPathName());
    const auto gainDb = (double) summary["dry_gain_db"];
    EXPECT_GT (gainDb, 1.0) << "the effect makes the signal louder, so the dry copy is raised";
    EXPECT_NEAR (numbersOnLine (text.out, "dry copy")[0], gainDb, 0.051) << text.out;

    const auto processed = readAudio (file ("out.wav")), dry = readAudio (file ("out-dry.wav"));
    EXPECT_NEAR (integratedLoudnessOf (dry), integratedLoudnessOf (processed), 0.05);

    // Converts decibels to a factor: 6 dB gives about 2.0.
    const auto gain = (float) std::pow (10.0, gainDb / 20.0);
    ASSERT_EQ (dry.getNumSamples(), input.getNumSamples());
    // Every seventh sample is compared. The tolerance grows with the gain, so it stays at 0.002
    // when measured against the input's own scale.
    for (int channel = 0; channel < 2; ++channel)
        for (int index = 0; index < input.getNumSamples(); index += 7)
            ASSERT_NEAR (dry.getSample (channel, index), input.getSample (channel, index) * gain, 0.002f * gain) << index;
}

TEST_F (RenderMatchDry, DemoDryIsMatchedOnRequestOnly)
{
    // No -o here: the dry copy can be requested without storing the processed demo.
    ASSERT_EQ (run ({ "--demo", "-q", "--clip", "80", "--demo-dry", "plain.wav" }).exitCode, 0);
    // Float output lets the raised copy go above 1.0, so the full gain can be applied and compared
    // with the plain copy.
    const auto matched = run ({ "--demo", "--clip", "80", "--demo-dry", "matched.wav", "--match-dry", "--bits", "32" });
    ASSERT_EQ (matched.exitCode, 0) << matched.err;
    EXPECT_FALSE (matched.out.contains ("stored at full scale")) << "float keeps the raised peaks\n" << matched.out;

    const auto plain = readAudio (file ("plain.wav")), louder = readAudio (file ("matched.wav"));
    const auto gainDb = numbersOnLine (matched.out, "dry copy")[0];
    // The printed gain is rounded to a tenth of a decibel, so the tolerance is wider than in the
    // test above, which uses the JSON value.
    EXPECT_NEAR (integratedLoudnessOf (louder) - integratedLoudnessOf (plain), gainDb, 0.1);
    EXPECT_NEAR (integratedLoudnessOf (louder), numbersOnLine (matched.out, "loudness")[1], 0.1) << matched.out;
}

// The loudest preset with its Output trim undone lifts the loudness far beyond what the dry copy
// can take under full scale: the pair is matched at a level both fit, neither file holds a
// sample at full scale, and the summary and the JSON say at which level.
TEST_F (RenderMatchDry, TheLoudestPresetGivesAMatchedPairWhereNeitherCopyClips)
{
    writeWav (file ("hot.wav"), testSignal (2, 96000)); // float, with hits above full scale
    // The dry copy gets its name in two ways: given by --demo-dry for the demo, derived from the
    // output's name for the file.
    const juce::StringArray cases[] = {
        { "--demo", "-o", "demo.wav", "--demo-dry", "demo-dry.wav" },
        { "hot.wav", "-o", "hot-out.wav" } };

    for (const auto& inputAndOutputs : cases)
    {
        const auto arguments = inputAndOutputs + juce::StringArray { "--preset", "Hard Smash", "--output-gain", "0",
                                                                     "--match-dry", "--bits", "24" };
        Result text;
        juce::var summary;
        ASSERT_NO_FATAL_FAILURE (runTextAndJson (arguments, text, summary));

        const auto processed = readAudio (juce::File (summary["output_file"].toString()));
        const auto dry = readAudio (juce::File (summary["dry_file"].toString()));
        // getMagnitude() gives the largest absolute sample over the channels, so one check covers
        // each whole file. The limit of 0.99 is below full scale, which a clipped integer file
        // would reach.
        for (const auto* copy : { &processed, &dry })
            EXPECT_LT (copy->getMagnitude (0, copy->getNumSamples()), 0.99f) << inputAndOutputs[0];
        EXPECT_EQ ((juce::int64) summary["clipped_samples"], 0);
        EXPECT_EQ ((juce::int64) summary["dry_clipped_samples"], 0);

        // Both files are measured again and compared with the level that the summary states, not
        // merely with each other; a pair that agreed at some other level would fail.
        const auto level = (double) summary["dry_match_lufs"];
        EXPECT_NEAR (integratedLoudnessOf (processed), level, 0.05) << inputAndOutputs[0];
        EXPECT_NEAR (integratedLoudnessOf (dry), level, 0.05) << inputAndOutputs[0];
        EXPECT_LT ((double) summary["output_trim_db"], -1.0) << "the output is lowered to fit the pair";
        EXPECT_TRUE (text.out.contains ("so that neither copy clips: both at " + juce::String (level, 1) + " LUFS")) << text.out;
    }
}

// Where the pair fits at the output's loudness, the output is rendered once, as without --match-dry.
TEST_F (RenderMatchDry, APairThatFitsLeavesTheOutputAsItIs)
{
    // The reference is the same render without a dry copy. Clip at 40 with the output lowered by 4
    // dB is meant to leave enough headroom for the pair.
    ASSERT_EQ (run ({ "--demo", "-q", "--clip", "40", "--output-gain", "-4", "-o", "alone.wav", "--bits", "24" }).exitCode, 0);
    const auto json = run ({ "--demo", "--json", "--clip", "40", "--output-gain", "-4", "-o", "paired.wav", "--demo-dry", "dry.wav", "--match-dry", "--bits", "24" });
    ASSERT_EQ (json.exitCode, 0) << json.err;
    juce::var summary;
    ASSERT_TRUE (juce::JSON::parse (json.out, summary).wasOk()) << json.out;

    // A trim of exactly 0 and identical bytes show that --match-dry left the processed file alone.
    EXPECT_EQ ((double) summary["output_trim_db"], 0.0);
    EXPECT_EQ (contentsOf (file ("paired.wav")), contentsOf (file ("alone.wav")));
    // The level of the pair is then the output's own loudness; the tolerance lets the two figures
    // differ by a hundredth.
    EXPECT_NEAR ((double) summary["dry_match_lufs"], (double) summary["output"]["integrated_lufs"], 0.011);
}
