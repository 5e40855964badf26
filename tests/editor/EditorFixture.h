#pragma once

#include <gtest/gtest.h>
#include <cstdlib>
#include "MessagePump.h"
#include "ProcessorHarness.h"
#include "product/QuelmoraTarvokVeskAudioProcessorEditor.h"

/**
    A processor with its editor on the desktop, the settings redirected into a fresh
    folder, and mouse input sent through the window's peer as the windowing system would.
*/
class EditorFixture : public ::testing::Test
{
protected:
    using Editor = QuelmoraTarvokVeskAudioProcessorEditor;

    void SetUp() override
    {
        configRoot = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("tarvok-editor-test", {}, false);
        configRoot.createDirectory();
        setenv ("XDG_CONFIG_HOME", configRoot.getFullPathName().toRawUTF8(), 1);
        ProcessorHarness::prepare (processor, ProcessorHarness::stereo(), 48000.0, 512);
    }

    void TearDown() override
    {
        closeEditor();
        configRoot.setReadOnly (false, true);
        configRoot.deleteRecursively();
    }

    static juce::File settingsFile() { return Editor::getSettingsFile(); }

    static void writeSettingsFile (const juce::String& content)
    {
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithText (content));
    }

    static juce::String settingsWithSize (const juce::String& size)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<settings>\r\n  <gui size=\"" + size + "\"/>\r\n</settings>\r\n";
    }

    /** The "size" stored in the settings file, or an empty var when the file has no such entry. */
    static juce::var storedSize()
    {
        auto xml = juce::XmlDocument::parse (settingsFile());
        if (xml == nullptr)
            return {};
        auto* gui = xml->getChildByName ("gui");
        return gui != nullptr && gui->hasAttribute ("size") ? juce::var (gui->getIntAttribute ("size")) : juce::var();
    }

    Editor& openEditor (bool onDesktop = true)
    {
        editorHolder.reset (processor.createEditorIfNeeded());
        auto* created = dynamic_cast<Editor*> (editorHolder.get());
        jassert (created != nullptr);

        if (onDesktop)
        {
            // Away from the pointer of the virtual display, so that its real position sends no events.
            created->setTopLeftPosition (300, 200);
            created->addToDesktop (0);
            created->setVisible (true);
        }

        return *created;
    }

    /** Closes the window the way a host does: the processor hears of it first. */
    void closeEditor()
    {
        if (editorHolder != nullptr)
            processor.editorBeingDeleted (editorHolder.get());
        editorHolder.reset();
    }

    Editor& editor() { return *dynamic_cast<Editor*> (editorHolder.get()); }

    /** A point given in design pixels, in window coordinates at the current scale. */
    juce::Point<float> design (float x, float y) { return { x * editor().uiScale, y * editor().uiScale }; }

    juce::Point<float> centreOf (juce::Component& component)
    {
        return editor().getLocalPoint (&component, component.getLocalBounds().getCentre()).toFloat();
    }

    void sendMouse (juce::Point<float> position, juce::ModifierKeys modifiers)
    {
        auto* peer = editor().getPeer();
        ASSERT_NE (peer, nullptr);
        eventTime += 1000; // far apart, so that no two clicks make a double-click
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, eventTime);
    }

    void moveMouse (juce::Point<float> position) { sendMouse (position, {}); }

    void click (juce::Point<float> position)
    {
        moveMouse (position);
        sendMouse (position, juce::ModifierKeys::leftButtonModifier);
        sendMouse (position, {});
    }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor().updateEditor();
    }

    void setLevels (float input, float output)
    {
        processor.lastInputLevel.store (input);
        processor.lastOutputLevel.store (output);
    }

    juce::File configRoot;
    QuelmoraTarvokVeskAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
    juce::int64 eventTime = juce::Time::currentTimeMillis();
};
