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
} // namespace LoudSignal
