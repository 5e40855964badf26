#include "HostedPlugin.h"
#include "ChildProgram.h"
#include "SampleComparison.h"
#include "TestAudioFiles.h"
#include "TestDrumLoop.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

// The VST3 preset files as a host loads them: the file handed to the plug-in through JUCE's
// VST3 hosting, which checks the class id and gives the "Comp" chunk to the component's
// setState, exactly as Steinberg's preset-file code in a DAW does.
namespace
{
// Given to the hosted instance and to the renderer's --block alike, so both paths cut the loop at
// the same samples.
constexpr int blockSize = 512;
constexpr float clipCeiling = 0.99f;

class Vst3PresetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarvok-vst3-presets", "");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Runs tarvok-render and returns what it printed; a failure unless it succeeded. */
    static juce::String render (const juce::StringArray& arguments)
    {
        juce::StringArray commandLine { TARVOK_HOST_RENDER_PROGRAM };
        commandLine.addArray (arguments);
        const auto program = ChildProgram::runAndRead (commandLine);
        EXPECT_TRUE (program.exit.succeeded()) << program.exit << "\n" << program.text;
        return program.text;
    }

    /** The names --list-presets prints, one preset a line before its description. */
    static juce::StringArray listedPresets()
    {
        juce::StringArray names;
        // Two spaces end the name, so single spaces inside it survive: "Warm Kit  soft clip" gives
        // "Warm Kit".
        for (const auto& line : juce::StringArray::fromLines (render ({ "--list-presets" })))
            if (line.isNotEmpty())
                names.add (line.upToFirstOccurrenceOf ("  ", false, false));
        return names;
    }

    static juce::AudioBuffer<float> process (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input)
    {
        // Works on a copy, since the caller still compares the result with the untouched input.
        auto output = input;
        juce::MidiBuffer midi;

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            const auto length = std::min (blockSize, output.getNumSamples() - start);
            // This buffer refers to the output's own memory from start on, so processBlock changes
            // the output in place. The last block may be shorter: 1300 samples go through as 512,
            // 512 and 276.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            processor.processBlock (block, midi);
        }

        return output;
    }

    juce::File folder;
};
}

TEST_F (Vst3PresetTest, EveryPresetFileLoadedAsAHostDoesGivesTheRenderersOutputBitForBit)
{
    const juce::File presetFolder (TARVOK_HOST_VST3_PRESETS);
    juce::StringArray fileNames;

    for (const auto& presetFile : presetFolder.findChildFiles (juce::File::findFiles, false, "*.vstpreset"))
        fileNames.add (presetFile.getFileNameWithoutExtension());

    // One file per preset the renderer knows, named after it, as hosts list them.
    auto names = listedPresets();
    ASSERT_FALSE (names.isEmpty());
    fileNames.sort (false);
    names.sort (false);
    ASSERT_EQ (fileNames, names);

    HostedPlugin plugin (HostedFormat::vst3);
    ASSERT_TRUE (plugin.wasFound()) << plugin.getScanError();
    const auto loop = TestDrumLoop::make (2);
    writeWav (folder.getChildFile ("loop.wav"), loop, 32, TestDrumLoop::sampleRate);

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        juce::String error;
        const auto instance = plugin.createInstance (TestDrumLoop::sampleRate, blockSize, error);
        ASSERT_NE (instance, nullptr) << error;

        juce::MemoryBlock presetData;
        ASSERT_TRUE (presetFolder.getChildFile (name + ".vstpreset").loadFileAsData (presetData));
        ASSERT_TRUE (juce::VST3PluginFormat::setStateFromVSTPresetFile (instance.get(), presetData));
        instance->prepareToPlay (TestDrumLoop::sampleRate, blockSize);
        const auto output = process (*instance, loop);

        render ({ "--preset", name, "--bits", "32", "--force", "--block", juce::String (blockSize),
                  folder.getChildFile ("loop.wav").getFullPathName(), "-o", folder.getChildFile ("out.wav").getFullPathName() });
        EXPECT_EQ (countDifferingSamples (output, readAudio (folder.getChildFile ("out.wav"))), 0);
        EXPECT_GT (countDifferingSamples (output, loop), 0) << "the preset left the loop as it was";
        EXPECT_LE (output.getMagnitude (0, output.getNumSamples()), clipCeiling);
    }
}

// A file whose class id names another plug-in is refused, as a host refuses it, and the
// instance keeps its settings.
TEST_F (Vst3PresetTest, AFileForAnotherPluginIsRefused)
{
    const juce::File presetFolder (TARVOK_HOST_VST3_PRESETS);
    const auto presetFile = presetFolder.findChildFiles (juce::File::findFiles, false, "*.vstpreset").getFirst();
    juce::MemoryBlock presetData;
    ASSERT_TRUE (presetFile.loadFileAsData (presetData));
    // Flipping one bit keeps the file's length and layout, so the class id is all that differs
    // from a file that loads.
    static_cast<char*> (presetData.getData())[8] ^= 1; // the first hex digit of the class id

    HostedPlugin plugin (HostedFormat::vst3);
    ASSERT_TRUE (plugin.wasFound()) << plugin.getScanError();
    juce::String error;
    const auto instance = plugin.createInstance (TestDrumLoop::sampleRate, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;
    juce::MemoryBlock before, after;
    // Taken before the load attempt, as the reference for the state afterwards.
    instance->getStateInformation (before);

    EXPECT_FALSE (juce::VST3PluginFormat::setStateFromVSTPresetFile (instance.get(), presetData));
    instance->getStateInformation (after);
    EXPECT_EQ (before, after);
}
