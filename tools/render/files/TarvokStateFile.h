#pragma once

#include <vrx_framework/vrx_framework.h>

/** State blocks on disk, in the format the plug-in saves for its host. */
class TarvokStateFile
{
public:
    /** Reads a state block and makes sure the plug-in would take it: the processor
        ignores unusable blocks without a word, which would render with the wrong settings.
        Throws a file failure for a missing, unreadable or foreign file. */
    static juce::MemoryBlock load (const juce::File& file, const juce::String& stateType);

    static bool isAcceptedState (const juce::MemoryBlock& block, const juce::String& stateType);
};
