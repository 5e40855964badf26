/*
 * Writes small bundles to the temp folder with the Turtle writer and checks what comes out. The
 * first test loads one with lilv and compares preset names and descriptions that hold awkward
 * characters, using real controls so that the bundle is a complete one. The second looks only at
 * whether a set of preset names is accepted and whether a bundle then exists.
 */
#include <gtest/gtest.h>

#include <vrx_framework/lv2/VRXLv2.h>
#include <vrx_framework/lv2/VRXLv2TurtleWriter.h>
#include <lilv/lilv.h>
#include <lv2/presets/presets.h>

// The bundle's description as lilv parses it: every text comes back as it went in, whatever
// characters it holds (Turtle strings take no raw line breaks or other control characters).
TEST (Lv2TurtleText, PresetNamesAndDescriptionsReadBackAsWritten)
{
    const auto processor = juce::VRXLv2Bundle::createProcessor (juce::VRXLv2Bundle::plugins[0]);
    ASSERT_NE (processor, nullptr);
    juce::Array<juce::VRXLv2ControlPort> controls;
    juce::Array<float> values;
    // Both arrays grow in the same pass, so a value sits at the index of its control. The value is
    // turned from 0 to 1 into the parameter's own units.
    for (auto* parameter : juce::VRXLv2ControlPort::findParameters (*processor))
    {
        controls.add (juce::VRXLv2ControlPort::describe (*parameter));
        values.add (parameter->convertFrom0to1 (parameter->getValue()));
    }

    // Quotes, backslash, line breaks and tab have short escapes in Turtle; the bell (7) and 0x1f
    // (31) have none and need the numeric form.
    const juce::StringArray texts { "Quote \"A\"", "Back\\slash", "Two\nlines\r\nend", "Tab\there", "Bell\a and \x1f unit" };
    juce::Array<juce::VRXLv2TurtleWriter::Preset> presets;
    for (const auto& text : texts)
        presets.add ({ text, "about " + text, values, {} });

    const auto bundle = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarvok-turtle", ".lv2");
    ASSERT_TRUE (juce::VRXLv2TurtleWriter::writeBundle (bundle, controls, presets).wasOk());

    auto* world = lilv_world_new();
    // The trailing slash is required: lilv takes a bundle URI as a folder and resolves the
    // manifest against it.
    auto* bundleUri = lilv_new_file_uri (world, nullptr, (bundle.getFullPathName() + "/").toRawUTF8());
    lilv_world_load_bundle (world, bundleUri);
    auto* label = lilv_new_uri (world, LILV_NS_RDFS "label");
    auto* comment = lilv_new_uri (world, LILV_NS_RDFS "comment");

    // Gives "(none)" for a missing value, so that it cannot pass for an empty text.
    const auto read = [world] (const LilvNode* subject, const LilvNode* property)
    {
        auto* value = lilv_world_get (world, subject, property, nullptr);
        const juce::String text = value != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (value)) : "(none)";
        lilv_node_free (value);
        return text;
    };

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name.toStdString());
        auto* uri = lilv_new_uri (world, juce::VRXLv2TurtleWriter::presetUri (juce::VRXLv2Bundle::plugins[0], preset).toRawUTF8());
        // Read before the preset's file is loaded, so the name can only come from the manifest;
        // the description is checked after the load.
        EXPECT_EQ (read (uri, label), preset.name) << "in the manifest";
        lilv_world_load_resource (world, uri);
        EXPECT_EQ (read (uri, comment), preset.description) << "in the presets file";
        lilv_node_free (uri);
    }

    lilv_node_free (comment);
    lilv_node_free (label);
    lilv_node_free (bundleUri);
    lilv_world_free (world);
    bundle.deleteRecursively();
}

// A preset's URI is made from its name; names that give no URI of their own are refused
// before anything is written, as hosts would see one preset where there are two.
TEST (Lv2TurtleText, PresetsThatWouldShareAUriAreRefused)
{
    struct Case
    {
        juce::StringArray names;
        bool accepted;
    };

    // The second set differs only in case and punctuation, and the name "+++" has no letter or
    // digit to build a URI from.
    const Case cases[] { { { "Kick", "Snare", "Drum Bus" }, true },
                         { { "Drum Bus", "drum bus!" }, false },
                         { { "Kick", "+++" }, false } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.names.joinIntoString (", ").toStdString());
        juce::Array<juce::VRXLv2TurtleWriter::Preset> presets;
        for (const auto& name : testCase.names)
            presets.add ({ name, {}, {}, {} });

        const auto bundle = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarvok-uris", ".lv2");
        const auto result = juce::VRXLv2TurtleWriter::writeBundle (bundle, {}, presets);
        EXPECT_EQ (result.wasOk(), testCase.accepted) << result.getErrorMessage();
        // A refused set must leave nothing on disk, not even an empty folder.
        EXPECT_EQ (bundle.exists(), testCase.accepted);
        bundle.deleteRecursively();
    }
}
