/*
 * Follows the factory presets through a host's steps: lilv lists them, loads each one's file and
 * builds a state, which is restored into a new instance before it is activated and run. One test
 * compares the names with the product's own list. The other renders the drum loop with each preset
 * by name and expects the same samples from both plug-ins. The states are raw lilv pointers, so
 * whoever calls loadPresets must also call freeStates.
 */
#include "Lv2TestInstance.h"
#include "RenderFixture.h"
#include "SampleComparison.h"
#include "TestDrumLoop.h"

#include <lilv/lilv.h>
#include <lv2/presets/presets.h>
#include <product/TarvokFactoryPresets.h>

namespace
{
constexpr int blockSize = 512;
constexpr float clipCeiling = 0.99f;

struct PluginCase
{
    const char* uri;
    int numChannels;
    // Each preset's render overwrites it, so it has to be compared before the next preset's turn.
    const char* renderedFile; // what tarvok-render writes for this plug-in's loop
};

const PluginCase pluginCases[] {
    { TARVOK_LV2_URI, 2, "presets/loop.wav" },
    { TARVOK_LV2_MONO_URI, 1, "presets/loop-mono.wav" },
};

/** The presets of a plug-in as an LV2 host lists and loads them through lilv. */
class Lv2PresetTest : public RenderFixture
{
protected:
    struct Preset
    {
        juce::String label;
        // Owned by the list's holder; null when lilv could build no state, which the tests check.
        LilvState* state;
    };

    /** Every preset lilv relates to the plug-in, its file loaded and its state read as a host
        does before restoring it; free the states with freeStates. */
    std::vector<Preset> loadPresets (const char* uri)
    {
        auto* world = host.getWorld();
        auto* presetClass = lilv_new_uri (world, LV2_PRESETS__Preset);
        auto* label = lilv_new_uri (world, LILV_NS_RDFS "label");
        auto* related = lilv_plugin_get_related (host.findPlugin (uri), presetClass);
        std::vector<Preset> presets;

        LILV_FOREACH (nodes, i, related)
        {
            const auto* node = lilv_nodes_get (related, i);
            // Has to come before the state is read: until then the world holds only what the
            // bundle's manifest says about the preset.
            lilv_world_load_resource (world, node);
            auto* name = lilv_world_get (world, node, label, nullptr);
            presets.push_back ({ name != nullptr ? lilv_node_as_string (name) : "", lilv_state_new_from_world (world, host.getMap(), node) });
            lilv_node_free (name);
        }

        lilv_nodes_free (related);
        lilv_node_free (label);
        lilv_node_free (presetClass);
        return presets;
    }

    static void freeStates (std::vector<Preset>& presets)
    {
        // The pointers stay in the vector but are dead afterwards, so call this once and last.
        for (auto& preset : presets)
            lilv_state_free (preset.state);
    }

    Lv2TestHost host;
};

juce::StringArray factoryPresetNames()
{
    juce::StringArray names;
    for (const auto& preset : TarvokFactoryPresets::all())
        names.add (preset.name);
    return names;
}
}

TEST_F (Lv2PresetTest, EveryPluginListsTheFactoryPresetsByName)
{
    for (const auto& plugin : pluginCases)
    {
        SCOPED_TRACE (plugin.uri);
        ASSERT_NE (host.findPlugin (plugin.uri), nullptr);
        auto presets = loadPresets (plugin.uri);
        juce::StringArray labels;

        for (const auto& preset : presets)
        {
            labels.add (preset.label);
            EXPECT_NE (preset.state, nullptr) << preset.label;
        }

        freeStates (presets);
        // lilv's order need not be the product's, so both lists are sorted, with case counting. A
        // missing, extra or doubled preset still makes them differ.
        labels.sort (false);
        auto expected = factoryPresetNames();
        expected.sort (false);
        EXPECT_EQ (labels, expected);
    }
}

// A host restores a preset's state and port values into the instance before it runs; the
// output must be the renderer's for the same preset, and stay within the clip stage's ceiling.
TEST_F (Lv2PresetTest, EveryPresetRestoredThroughLilvGivesTheRenderersOutputBitForBit)
{
    const auto stereoLoop = TestDrumLoop::make (2);
    writeWav (file ("loop.wav"), stereoLoop);
    writeWav (file ("loop-mono.wav"), TestDrumLoop::make (1));
    ASSERT_TRUE (file ("presets").createDirectory());

    for (const auto& name : factoryPresetNames())
    {
        SCOPED_TRACE (name);
        // One run renders both loops into the presets folder under their own names, which serves
        // both plug-ins in the loop below.
        const auto rendered = run ({ "--preset", name, "--bits", "32", "--force", "--block", juce::String (blockSize),
                                     "-o", "presets", "loop.wav", "loop-mono.wav" });
        ASSERT_EQ (rendered.exitCode, 0) << rendered.err;

        for (const auto& plugin : pluginCases)
        {
            SCOPED_TRACE (plugin.uri);
            auto presets = loadPresets (plugin.uri);
            const auto preset = std::find_if (presets.begin(), presets.end(), [&] (const Preset& p) { return p.label == name; });
            ASSERT_NE (preset, presets.end());
            ASSERT_NE (preset->state, nullptr);

            Lv2TestInstance instance (host, plugin.uri, TestDrumLoop::sampleRate, blockSize);
            ASSERT_TRUE (instance.wasCreated());
            instance.restoreState (*preset->state);
            // Frees every state in the list, including the one just restored, so preset->state
            // must not be used below.
            freeStates (presets);
            instance.activate();

            // Made anew instead of read from the file, so the match relies on make giving the same
            // samples for the same channel count each time.
            const auto input = TestDrumLoop::make (plugin.numChannels);
            const auto output = instance.process (input, blockSize);
            EXPECT_EQ (countDifferingSamples (output, readAudio (file (plugin.renderedFile))), 0);
            EXPECT_GT (countDifferingSamples (output, input), 0) << "the preset left the loop as it was";
            // getMagnitude gives the highest absolute sample of all channels: a peak of exactly
            // 0.99 passes, 1.0 fails.
            EXPECT_LE (output.getMagnitude (0, output.getNumSamples()), clipCeiling);
        }
    }
}
