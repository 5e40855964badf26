#include <gtest/gtest.h>

#include <vrx_framework/lv2/VRXLv2.h>
#include <product/QuelmoraTarvokVeskAudioProcessorEditor.h>

#include <functional>

namespace
{
/** The settings menu's last line: the format, the build's word size and the version. */
juce::String versionLine (QuelmoraTarvokVeskAudioProcessorEditor& editor)
{
    juce::String last;
    for (juce::PopupMenu::MenuItemIterator items (editor.settingsMenu); items.next();)
        last = items.getItem().text;
    return last;
}
}

// The window's settings menu names the format the host loaded, each processor created the
// way that format's client creates it: the LV2 bundle for both of its plug-ins, JUCE's VST3
// and Standalone clients by their wrapper type.
TEST (PluginFormatName, TheSettingsMenuNamesTheFormatThatCreatedTheProcessor)
{
    const auto settingsFolder = juce::File::createTempFile ("tarvok-format-name");
    ASSERT_TRUE (settingsFolder.createDirectory());
    setenv ("XDG_CONFIG_HOME", settingsFolder.getFullPathName().toRawUTF8(), 1);

    using Create = std::function<std::unique_ptr<juce::AudioProcessor>()>;
    const auto fromBundle = [] (const juce::VRXLv2Bundle::Plugin& plugin) -> Create
    {
        return [&plugin] { return std::unique_ptr<juce::AudioProcessor> (juce::VRXLv2Bundle::createProcessor (plugin)); };
    };
    const auto ofType = [] (juce::AudioProcessor::WrapperType type) -> Create
    {
        return [type] { return juce::createPluginFilterOfType (type); };
    };

    const struct { const char* client; Create create; const char* expected; } cases[] {
        { "LV2 stereo", fromBundle (juce::VRXLv2Bundle::plugins[0]), "LV2 64-bit v1.1.0" },
        { "LV2 mono", fromBundle (juce::VRXLv2Bundle::plugins[1]), "LV2 64-bit v1.1.0" },
        { "VST3", ofType (juce::AudioProcessor::wrapperType_VST3), "VST3 64-bit v1.1.0" },
        { "Standalone", ofType (juce::AudioProcessor::wrapperType_Standalone), "Standalone 64-bit v1.1.0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.client);
        const auto processor = c.create();
        ASSERT_NE (processor, nullptr);
        processor->prepareToPlay (48000.0, 512);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        auto* tarvokEditor = dynamic_cast<QuelmoraTarvokVeskAudioProcessorEditor*> (editor.get());
        ASSERT_NE (tarvokEditor, nullptr);
        EXPECT_EQ (versionLine (*tarvokEditor), juce::String (c.expected));
        processor->editorBeingDeleted (editor.get());
    }

    settingsFolder.deleteRecursively();
}
