#include "HostedPlugin.h"
#include "SampleComparison.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

// Names the format in gtest's failure messages.
void PrintTo (HostedFormat format, std::ostream* stream)
{
    *stream << HostedPlugin::getFormatName (format);
}

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr auto numPluginParameters = 8;

// A parameter as a host sees it: found by name, a normalised value and its text.
struct ParameterValue
{
    const char* name;
    float normalised;
    const char* text;
};

// What a host reads from each parameter of a fresh instance.
const ParameterValue parameterDefaults[] {
    { "Input", 0.5f, "0" },
    { "Output", 0.5f, "0" },
    { "Mix", 1.0f, "100" },
    { "Punch", 0.0f, "0" },
    { "Punch - Bypass", 1.0f, "On" },
    { "Clip", 0.0f, "0" },
    { "Clip - Mode", 1.0f, "Hard" },
    { "Clip - Bypass", 1.0f, "On" },
};

// Normalised values on each parameter's grid, away from the defaults except for the two
// stage switches, which stay on so that the output depends on every setting.
const ParameterValue offDefaultSettings[] {
    { "Input", 0.75f, "10" },
    { "Output", 0.375f, "-5" },
    { "Mix", 0.6f, "60" },
    { "Punch", 0.4f, "40" },
    { "Punch - Bypass", 1.0f, "On" },
    { "Clip", 0.7f, "70" },
    { "Clip - Mode", 0.0f, "Soft" },
    { "Clip - Bypass", 1.0f, "On" },
};

// A host writes `written`, saves, overwrites, restores, and must then read `restored` (the
// value the plug-in snapped `written` to), or `written` itself from an LV2 control port.
// `heldInside` overwrites with a value the plug-in holds as the same plain value,
// `changedInside` with one that changes it.
struct HostCacheCase
{
    const char* name;
    float written;
    float restored;
    float heldInside;
    float changedInside;
};

const HostCacheCase hostCacheCases[] {
    { "Input", 0.51f, 0.5f, 0.505f, 0.9f },
    { "Output", 0.26f, 0.25f, 0.255f, 0.9f },
    { "Mix", 0.333f, 0.33f, 0.334f, 0.0f },
    { "Punch", 0.777f, 0.78f, 0.7751f, 0.1f },
    { "Punch - Bypass", 0.65f, 1.0f, 0.9f, 0.0f },
    { "Clip", 0.5f, 0.5f, 0.501f, 0.0f },
    { "Clip - Mode", 0.35f, 0.0f, 0.1f, 1.0f },
    { "Clip - Bypass", 0.65f, 1.0f, 0.9f, 0.2f },
};

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (128) == name)
            return parameter;

    return nullptr;
}

juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, float amplitude, int firstSample)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    const auto phaseStep = juce::MathConstants<double>::twoPi * 997.0 / sampleRate;

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (float) std::sin (phaseStep * (firstSample + i)));

    return buffer;
}

void processBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// One block lets an LV2 instance take queued host values and report its own back.
void processSilentBlock (juce::AudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    processBlock (processor, buffer);
}

juce::AudioBuffer<float> renderSine (juce::AudioProcessor& processor, int numChannels, float amplitude, int numBlocks)
{
    juce::AudioBuffer<float> output (numChannels, numBlocks * blockSize);

    for (int block = 0; block < numBlocks; ++block)
    {
        auto buffer = makeSine (numChannels, blockSize, amplitude, block * blockSize);
        processBlock (processor, buffer);

        for (int channel = 0; channel < numChannels; ++channel)
            output.copyFrom (channel, block * blockSize, buffer, channel, 0, blockSize);
    }

    return output;
}

bool isFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

// Counts the samples of every channel of `buffer` that differ from one channel of `reference`.
int countSamplesDifferingFromChannel (const juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& reference, int referenceChannel)
{
    auto count = 0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (channel, i) != reference.getSample (referenceChannel, i))
                ++count;

    return count;
}

void writeParameter (juce::AudioProcessor& processor, const char* name, float normalised)
{
    auto* parameter = findParameter (processor, name);
    ASSERT_NE (parameter, nullptr) << name;
    parameter->setValueNotifyingHost (normalised);
}

juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

class HostedPluginTest : public ::testing::TestWithParam<HostedFormat>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.wasFound()) << plugin.getScanError();
    }

    // Created and prepared as a DAW does before the first block; null (with a failure) if creation failed.
    std::unique_ptr<juce::AudioPluginInstance> createPreparedInstance()
    {
        auto instance = createInstance();

        if (instance != nullptr)
            instance->prepareToPlay (sampleRate, blockSize);

        return instance;
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto instance = plugin.createInstance (sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    HostedPlugin plugin { GetParam() };
};

TEST_P (HostedPluginTest, ScanFindsTheProductWithStereoBusesAndNoLatency)
{
    const auto start = std::chrono::steady_clock::now();
    HostedPlugin freshScan (GetParam());
    ASSERT_TRUE (freshScan.wasFound()) << freshScan.getScanError();
    juce::String error;
    auto instance = freshScan.createInstance (sampleRate, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;
    const std::chrono::duration<double, std::milli> loadTime = std::chrono::steady_clock::now() - start;
    std::cout << HostedPlugin::getFormatName (GetParam()) << " scan and first instance: " << loadTime.count() << " ms" << std::endl;

    EXPECT_EQ (freshScan.getDescription().name, TARVOK_HOST_PRODUCT_NAME);
    EXPECT_EQ (instance->getName(), TARVOK_HOST_PRODUCT_NAME);
    EXPECT_EQ (instance->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 2);

    instance->prepareToPlay (sampleRate, blockSize);
    processSilentBlock (*instance);
    EXPECT_EQ (instance->getLatencySamples(), 0);
}

TEST_P (HostedPluginTest, ExposesEightParametersAtTheirDefaultsBesideTheFormatsBypass)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    // Both wrappers add their own bypass switch; nothing else may appear.
    EXPECT_EQ (instance->getParameters().size(), numPluginParameters + 1);
    ASSERT_NE (instance->getBypassParameter(), nullptr);

    for (const auto& expected : parameterDefaults)
    {
        SCOPED_TRACE (expected.name);
        auto* parameter = findParameter (*instance, expected.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_NE (parameter, instance->getBypassParameter());
        EXPECT_NEAR (parameter->getValue(), expected.normalised, 1.0e-6f);
        EXPECT_NEAR (parameter->getDefaultValue(), expected.normalised, 1.0e-6f);
        EXPECT_EQ (parameter->getText (parameter->getValue(), 64), expected.text);
    }
}

TEST_P (HostedPluginTest, QuietSineComesOutCloseToTheInputAtDefaults)
{
    auto instance = createPreparedInstance();
    ASSERT_NE (instance, nullptr);

    constexpr auto numBlocks = 16;
    const auto output = renderSine (*instance, 2, 0.25f, numBlocks);
    const auto input = makeSine (2, numBlocks * blockSize, 0.25f, 0);
    ASSERT_TRUE (isFinite (output));

    // The clip stage's oversampling filters shift the phase, so the level is what matches.
    const auto settled = output.getNumSamples() / 2;
    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel);
        const auto inputRms = input.getRMSLevel (channel, settled, settled);
        EXPECT_NEAR (output.getRMSLevel (channel, settled, settled), inputRms, 0.01f * inputRms);
    }

    EXPECT_GT (countDifferingSamples (input, output), 0) << "the signal did not pass through the clip stage";
}

TEST_P (HostedPluginTest, LoudSineIsClampedBelowFullScaleAtDefaults)
{
    auto instance = createPreparedInstance();
    ASSERT_NE (instance, nullptr);

    const auto output = renderSine (*instance, 2, 1.5f, 8);
    ASSERT_TRUE (isFinite (output));

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel);
        const auto peak = output.getMagnitude (channel, 0, output.getNumSamples());
        EXPECT_LE (peak, 0.99f);
        EXPECT_GT (peak, 0.9f);
    }
}

TEST_P (HostedPluginTest, FormatsBypassPassesBothChannelsThroughUntouched)
{
    auto instance = createPreparedInstance();
    ASSERT_NE (instance, nullptr);
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    bypass->setValueNotifyingHost (1.0f);
    processSilentBlock (*instance);

    // Above full scale and different per channel: neither the clipper nor a channel copy may touch it.
    auto input = makeSine (2, blockSize, 1.5f, 0);
    input.applyGain (1, 0, blockSize, 0.5f);
    auto output = input;
    processBlock (*instance, output);

    EXPECT_EQ (countDifferingSamples (input, output), 0);
}

TEST_P (HostedPluginTest, SavedStateRestoresParametersAndOutputInAFreshInstance)
{
    auto original = createPreparedInstance();
    ASSERT_NE (original, nullptr);

    for (const auto& setting : offDefaultSettings)
        writeParameter (*original, setting.name, setting.normalised);

    processSilentBlock (*original);
    juce::MemoryBlock state;
    original->getStateInformation (state);

    auto restored = createPreparedInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    processSilentBlock (*restored);

    for (const auto& setting : offDefaultSettings)
    {
        SCOPED_TRACE (setting.name);
        EXPECT_NEAR (findParameter (*original, setting.name)->getValue(), setting.normalised, 1.0e-6f);
        auto* restoredParameter = findParameter (*restored, setting.name);
        EXPECT_NEAR (restoredParameter->getValue(), setting.normalised, 1.0e-6f);
        EXPECT_EQ (restoredParameter->getText (restoredParameter->getValue(), 64), setting.text);
    }

    // A new transport start prepares both from scratch; the same blocks must give the same bits.
    original->prepareToPlay (sampleRate, blockSize);
    restored->prepareToPlay (sampleRate, blockSize);
    const auto originalOutput = renderSine (*original, 2, 0.5f, 8);
    const auto restoredOutput = renderSine (*restored, 2, 0.5f, 8);

    ASSERT_TRUE (isFinite (originalOutput));
    EXPECT_EQ (countDifferingSamples (originalOutput, restoredOutput), 0);
    EXPECT_GT (countDifferingSamples (originalOutput, makeSine (2, originalOutput.getNumSamples(), 0.5f, 0)), 0);
}

TEST_P (HostedPluginTest, HostReadsRestoredValuesBackFromItsOwnParameters)
{
    struct Overwrite
    {
        const char* description;
        float HostCacheCase::*value;
    };

    const Overwrite overwrites[] {
        { "overwritten with values the plug-in holds as the saved ones", &HostCacheCase::heldInside },
        { "overwritten with values that change the plug-in", &HostCacheCase::changedInside },
    };

    for (const auto& overwrite : overwrites)
    {
        SCOPED_TRACE (overwrite.description);
        auto instance = createPreparedInstance();
        ASSERT_NE (instance, nullptr);

        for (const auto& testCase : hostCacheCases)
            writeParameter (*instance, testCase.name, testCase.written);

        processSilentBlock (*instance);
        juce::MemoryBlock state;
        instance->getStateInformation (state);

        for (const auto& testCase : hostCacheCases)
            writeParameter (*instance, testCase.name, testCase.*overwrite.value);

        processSilentBlock (*instance);
        instance->setStateInformation (state.getData(), (int) state.getSize());
        processSilentBlock (*instance);

        // An LV2 control port belongs to the host, which saves and restores the value it wrote;
        // the plug-in snaps the value where it reads it.
        for (const auto& testCase : hostCacheCases)
            EXPECT_NEAR (findParameter (*instance, testCase.name)->getValue(),
                         GetParam() == HostedFormat::lv2 ? testCase.written : testCase.restored, 1.0e-6f) << testCase.name;
    }
}

TEST_P (HostedPluginTest, MonoLayoutsAreOfferedExceptStereoToMono)
{
    if (GetParam() == HostedFormat::lv2)
        GTEST_SKIP() << "an LV2 plug-in declares one fixed set of audio ports; the bundle's mono plug-in is a plug-in of its own (tests/lv2)";

    struct LayoutCase
    {
        const char* description;
        juce::AudioChannelSet input, output;
        bool accepted;
    };

    const LayoutCase layouts[] {
        { "mono to mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true },
        { "stereo to mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
    };

    for (const auto& testCase : layouts)
    {
        SCOPED_TRACE (testCase.description);
        auto instance = createInstance();
        ASSERT_NE (instance, nullptr);

        const auto layout = makeLayout (testCase.input, testCase.output);
        EXPECT_EQ (instance->checkBusesLayoutSupported (layout), testCase.accepted);

        if (! testCase.accepted)
            continue;

        ASSERT_TRUE (instance->setBusesLayout (layout));
        instance->prepareToPlay (sampleRate, blockSize);
        const auto numChannels = testCase.output.size();
        const auto output = renderSine (*instance, numChannels, 0.25f, 8);

        ASSERT_TRUE (isFinite (output));
        EXPECT_GT (output.getRMSLevel (0, 0, output.getNumSamples()), 0.1f);

        EXPECT_EQ (countSamplesDifferingFromChannel (output, output, 0), 0) << "output channels differ";

        // Bypassed, the mono input reaches every output channel as it is.
        instance->getBypassParameter()->setValueNotifyingHost (1.0f);
        processSilentBlock (*instance);
        juce::AudioBuffer<float> input (numChannels, blockSize);
        input.clear();
        input.copyFrom (0, 0, makeSine (1, blockSize, 1.5f, 0), 0, 0, blockSize);
        auto bypassed = input;
        processBlock (*instance, bypassed);
        EXPECT_EQ (countSamplesDifferingFromChannel (bypassed, input, 0), 0) << "bypassed";
    }
}

// JUCE's LV2 host offers the bundle's presets as programs: the factory presets, each by its
// name (the names of the VST3 preset files), and no nameless one for the processor's single
// unnamed program. (JUCE's VST3 host finds programs only through a program-change
// parameter, which the VST3 wrapper adds for two programs or more.)
TEST (Lv2Bundle, OffersTheFactoryPresetsAsNamedPrograms)
{
    HostedPlugin plugin (HostedFormat::lv2);
    ASSERT_TRUE (plugin.wasFound()) << plugin.getScanError();
    juce::String error;
    const auto instance = plugin.createInstance (sampleRate, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;

    juce::StringArray programs, presetFiles;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        programs.add (instance->getProgramName (i));
    for (const auto& presetFile : juce::File (TARVOK_HOST_VST3_PRESETS).findChildFiles (juce::File::findFiles, false, "*.vstpreset"))
        presetFiles.add (presetFile.getFileNameWithoutExtension());

    EXPECT_FALSE (programs.contains (""));
    programs.sort (false);
    presetFiles.sort (false);
    EXPECT_FALSE (programs.isEmpty());
    EXPECT_EQ (programs, presetFiles);
}

// The bundle's description of the plug-in names its maker with the home page and no e-mail
// address: an empty link ("<>") would read as the description file itself.
TEST (Lv2Bundle, NamesTheMakerWithoutAnEmptyLink)
{
    const auto description = juce::File (TARVOK_HOST_LV2_BUNDLE).getChildFile ("dsp.ttl").loadFileAsString();
    ASSERT_TRUE (description.contains ("doap:maintainer")) << description;
    EXPECT_TRUE (description.contains ("foaf:homepage <https://"));
    EXPECT_FALSE (description.contains ("<>"));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPluginTest,
                          ::testing::Values (HostedFormat::vst3, HostedFormat::lv2),
                          [] (const auto& info) { return HostedPlugin::getFormatName (info.param).toStdString(); });
} // namespace
