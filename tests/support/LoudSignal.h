#pragma once

#include "ProcessorHarness.h"
#include "product/QuelmoraTarvokVeskAudioProcessorEditor.h"

/** A signal that drives the window's displays to the top: meters, clip lights, lava and glow. */
namespace LoudSignal
{
/** Without the clip stage and with the output raised, both levels pass full scale. */
inline void setUp (QuelmoraTarvokVeskAudioProcessor& processor)
{
    ProcessorHarness::setPlain (processor, "paramClipBypass", 0.0f);
    ProcessorHarness::setPlain (processor, "paramOut", 6.0f);
    ProcessorHarness::setPlain (processor, "paramPunch", 60.0f);
    ProcessorHarness::setPlain (processor, "paramClip", 75.0f);
}

inline void processBlocks (QuelmoraTarvokVeskAudioProcessor& processor, int count)
{
    auto loud = ProcessorHarness::noiseBuffer (2, 512, 1.3f, 3);

    for (int i = 0; i < count; ++i)
    {
        auto block = loud;
        ProcessorHarness::processInBlocks (processor, block, 512);
    }
}
/** The window's ticks, each after three loud blocks when loud, with the displays' repaints at once. */
inline void tickWindow (QuelmoraTarvokVeskAudioProcessor& processor, QuelmoraTarvokVeskAudioProcessorEditor& editor,
                        int ticks, bool loud)
{
    for (int tick = 0; tick < ticks; ++tick)
    {
        if (loud)
            processBlocks (processor, 3);

        editor.updateEditor();
        editor.inputMeter->timerCallback();
        editor.outputMeter->timerCallback();
        editor.lavaAnimation->timerCallback();
    }
}
/** A picture of the window at a size and display scale, after 24 ticks, silent or loud: as a
    host shows it, every image it draws decoded for that size and scale. */
inline juce::Image drawWindow (int sizeId, float displayScale, bool loud)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    ProcessorHarness::prepare (processor, ProcessorHarness::stereo(), 48000.0, 512);

    if (loud)
        setUp (processor);

    std::unique_ptr<juce::AudioProcessorEditor> holder (processor.createEditorIfNeeded());
    auto& editor = dynamic_cast<QuelmoraTarvokVeskAudioProcessorEditor&> (*holder);
    editor.guiSizeBox.setSelectedId (sizeId, juce::sendNotificationSync);

    // How a host on a dense display scales the window (JUCE's plug-in wrappers call this).
    editor.setScaleFactor (displayScale);

    tickWindow (processor, editor, 24, loud);
    const auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, displayScale);
    processor.editorBeingDeleted (&editor);
    return picture;
}
} // namespace LoudSignal
