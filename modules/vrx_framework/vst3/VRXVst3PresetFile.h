#pragma once

namespace juce
{
/**
    A VST3 preset file (.vstpreset) in Steinberg's documented layout: the header ("VST3",
    format version 1, the processor component's class id as 32 hex digits, the offset of
    the chunk list), the component state, and the chunk list naming it as the "Comp" chunk.
    Hosts hand that chunk to the component's setState, which for JUCE's wrapper is the
    processor's state block.
*/
class VRXVst3PresetFile
{
public:
    static constexpr const char* fileExtension = ".vstpreset";

    /** The class id of the component that JUCE's VST3 wrapper registers for a plug-in
        with these four-character manufacturer and plug-in codes, as the file stores it. */
    static String componentClassId (const char* manufacturerCode, const char* pluginCode);

    static MemoryBlock create (const String& classId, const MemoryBlock& componentState);
};
} // namespace juce
