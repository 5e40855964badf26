#include <gtest/gtest.h>
#include "TarvokAudioFiles.h"
#include "TarvokDemoSignal.h"
#include "TarvokRenderFailure.h"
#include "TarvokRenderOptions.h"
#include "TarvokRenderStats.h"
#include "TarvokSafeOutputFile.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

namespace
{
struct TextCase
{
    const char* parameterId;
    const char* text;
    std::optional<float> plain;
};

class TextToPlainValue : public ::testing::TestWithParam<TextCase> {};

int exitCodeOf (const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const TarvokRenderFailure& failure)
    {
        return failure.exitCode;
    }
    return 0;
}
}

TEST_P (TextToPlainValue, MatchesWhatTheParameterTakes)
{
    const auto [parameterId, text, plain] = GetParam();
    QuelmoraTarvokVeskAudioProcessor processor;
    auto* parameter = TarvokParameterSettings::find (processor, parameterId);
    ASSERT_NE (parameter, nullptr);

    EXPECT_EQ (TarvokParameterSettings::parsePlainValue (*parameter, text), plain) << parameterId << " \"" << text << "\"";
}

INSTANTIATE_TEST_SUITE_P (
    AllKinds, TextToPlainValue,
    ::testing::Values (TextCase { "paramIn", "-20", -20.0f },        TextCase { "paramIn", "20", 20.0f },
                       TextCase { "paramIn", " 3 ", 3.0f },          TextCase { "paramIn", "+4", 4.0f },
                       TextCase { "paramIn", "20.5", std::nullopt }, TextCase { "paramIn", "21", std::nullopt },
                       TextCase { "paramIn", "2.5", std::nullopt },  TextCase { "paramIn", "3dB", std::nullopt },
                       TextCase { "paramIn", "", std::nullopt },     TextCase { "paramIn", "nan", std::nullopt },
                       TextCase { "paramMix", "0", 0.0f },           TextCase { "paramMix", "-1", std::nullopt },
                       TextCase { "paramClipMode", "soft", 0.0f },   TextCase { "paramClipMode", "HARD", 1.0f },
                       TextCase { "paramClipMode", "1", 1.0f },      TextCase { "paramClipMode", "2", std::nullopt },
                       TextCase { "paramClipMode", "0.5", std::nullopt },
                       TextCase { "paramPunchBypass", "off", 0.0f }, TextCase { "paramPunchBypass", "On", 1.0f },
                       TextCase { "paramClipBypass", "0", 0.0f },    TextCase { "paramClipBypass", "yes", std::nullopt }));

TEST (RenderOptions, ParametersApplyInCommandLineOrderAsNormalisedValues)
{
    const auto options = TarvokRenderOptions::parse ({ "--clip", "40", "in.wav", "--set", "paramClip=50", "--mix=25",
                                                       "--clip-off", "--", "--odd-name.wav" });
    QuelmoraTarvokVeskAudioProcessor processor;
    options.parameters.applyTo (processor);

    EXPECT_EQ (options.inputs, juce::StringArray ({ "in.wav", "--odd-name.wav" }));
    EXPECT_FLOAT_EQ (processor.parameters.getParameter ("paramClip")->getValue(), 0.5f);
    EXPECT_FLOAT_EQ (processor.parameters.getParameter ("paramMix")->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (processor.parameters.getParameter ("paramClipBypass")->getValue(), 0.0f);
}

TEST (RenderOptions, MalformedCommandLinesAreUsageErrors)
{
    const juce::StringArray lines[] = { { "--block" }, { "--block", "65537" }, { "--block", "12x" }, { "--bits", "8" },
                                        { "--set", "paramClip" }, { "--force=yes" }, { "-x" } };
    for (const auto& line : lines)
        EXPECT_EQ (exitCodeOf ([&line] { TarvokRenderOptions::parse (line); }), TarvokRenderFailure::usageError)
            << line.joinIntoString (" ");
}

//==============================================================================
struct BitDepthCase
{
    int sourceBits;
    bool sourceIsFloat;
    int requested;
    const char* output;
    int expected; // 0: refused as a usage error
};

class OutputBitDepth : public ::testing::TestWithParam<BitDepthCase> {};

TEST_P (OutputBitDepth, KeepsTheSourcesResolutionUnlessAsked)
{
    const auto [sourceBits, sourceIsFloat, requestedBits, output, expected] = GetParam();
    const auto requested = requestedBits; // a lambda cannot capture a structured binding before C++20
    TarvokDemoSignal source;
    source.bitsPerSample = (unsigned int) sourceBits;
    source.usesFloatingPointData = sourceIsFloat;

    TarvokAudioFiles files;
    const juce::File target ("/tmp/" + juce::String (output));
    auto& format = files.formatFor (target);

    int chosen = 0;
    const auto exitCode = exitCodeOf ([&] { chosen = TarvokAudioFiles::chooseBitDepth (requested, source, format, target); });

    EXPECT_EQ (exitCode == 0 ? chosen : 0, expected) << sourceBits << (sourceIsFloat ? " float" : "") << " -> " << output;
    EXPECT_EQ (exitCode, expected == 0 ? TarvokRenderFailure::usageError : 0);
}

INSTANTIATE_TEST_SUITE_P (
    Formats, OutputBitDepth,
    ::testing::Values (BitDepthCase { 32, true, 0, "x.wav", 32 },   BitDepthCase { 32, true, 0, "x.flac", 24 },
                       BitDepthCase { 32, true, 0, "x.aiff", 24 },  BitDepthCase { 16, false, 0, "x.wav", 16 },
                       BitDepthCase { 8, false, 0, "x.wav", 16 },   BitDepthCase { 24, false, 0, "x.flac", 24 },
                       BitDepthCase { 32, false, 0, "x.wav", 24 },  BitDepthCase { 16, false, 32, "x.wav", 32 },
                       BitDepthCase { 24, false, 16, "x.aif", 16 }, BitDepthCase { 16, false, 32, "x.flac", 0 },
                       BitDepthCase { 16, false, 32, "x.aiff", 0 }));

//==============================================================================
TEST (RenderStats, ClipLightsCountRisingEdgesOfFullScaleBlocks)
{
    TarvokRenderStats stats;
    const std::pair<float, float> levels[] = { { 0.5f, 0.2f }, { 1.0f, 0.3f }, { 1.4f, 1.0f }, { 0.9f, 1.2f },
                                               { 0.999f, 0.2f }, { 1.0f, 1.0f } };
    for (const auto& [in, out] : levels)
        stats.addLevels (in, out);

    EXPECT_EQ (stats.getInputClipCount(), 2);
    EXPECT_EQ (stats.getOutputClipCount(), 2);
}

TEST (RenderStats, PeaksAndRmsChangeCoverAllChannels)
{
    juce::AudioBuffer<float> input (2, 4), output (2, 4);
    input.clear();
    output.clear();
    input.setSample (1, 2, -0.5f);  // the peak is on the second channel
    output.setSample (1, 2, 1.0f);

    TarvokRenderStats stats;
    stats.addInput (input, 2);
    stats.addOutput (output, 2);

    EXPECT_FLOAT_EQ (stats.getInputPeak(), 0.5f);
    EXPECT_FLOAT_EQ (stats.getOutputPeak(), 1.0f);
    ASSERT_TRUE (stats.getRmsChangeDecibels().has_value());
    EXPECT_NEAR (*stats.getRmsChangeDecibels(), 6.02, 0.01);

    juce::AudioBuffer<float> silence (2, 4);
    silence.clear();
    TarvokRenderStats fromSilence;
    fromSilence.addInput (silence, 2);
    fromSilence.addOutput (output, 2);
    EXPECT_FALSE (fromSilence.getRmsChangeDecibels().has_value());
}

//==============================================================================
TEST (DemoSignal, IsTheSameWhateverTheReadSize)
{
    TarvokDemoSignal demo;
    EXPECT_EQ (demo.lengthInSamples, 8 * 48000);
    EXPECT_EQ (demo.numChannels, 2u);

    const auto length = 48000;
    juce::AudioBuffer<float> whole (2, length), pieces (2, length);
    demo.read (&whole, 0, length, 0, true, true);
    for (int start = 0; start < length; start += 97)
        demo.read (&pieces, start, juce::jmin (97, length - start), start, true, true);

    for (int channel = 0; channel < 2; ++channel)
        for (int index = 0; index < length; ++index)
            ASSERT_EQ (whole.getSample (channel, index), pieces.getSample (channel, index)) << channel << ", " << index;

    EXPECT_GT (whole.getMagnitude (0, length), 0.3f);
    EXPECT_LT (whole.getMagnitude (0, length), 1.0f);
    EXPECT_GT (whole.getRMSLevel (0, 0, length), 0.02f);

    juce::AudioBuffer<float> difference (whole);
    difference.addFrom (0, 0, whole, 1, 0, length, -1.0f);
    EXPECT_GT (difference.getMagnitude (0, 0, length), 0.01f) << "left and right should differ (hats, snare)";
}

//==============================================================================
TEST (SafeOutputFile, TargetAppearsOnlyOnCommit)
{
    const auto folder = juce::File::createTempFile ("tarvok-safe-output");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("out.wav");
    target.replaceWithText ("old");

    {
        TarvokSafeOutputFile abandoned (target);
        abandoned.createStream()->writeText ("half", false, false, nullptr);
        EXPECT_TRUE (abandoned.getTemporaryFile().existsAsFile());
        EXPECT_EQ (abandoned.getTemporaryFile().getParentDirectory(), folder);
    }
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    {
        TarvokSafeOutputFile completed (target);
        completed.createStream()->writeText ("new", false, false, nullptr);
        completed.commit();
    }
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    folder.deleteRecursively();
}
