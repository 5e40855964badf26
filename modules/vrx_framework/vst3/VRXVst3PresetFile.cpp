#include <vrx_framework/vrx_framework.h>
#include "VRXVst3PresetFile.h"

namespace juce
{
namespace
{
    constexpr int32 formatVersion = 1;
    constexpr int classIdLength = 32;
    constexpr int64 headerSize = 4 + 4 + classIdLength + 8;

    // The two fixed words JUCE's wrapper puts before the codes in its component's id.
    constexpr uint32 componentIdWord1 = 0xABCDEF01, componentIdWord2 = 0x9182FAEB;

    uint32 fourCharCode (const char* code)
    {
        jassert (std::strlen (code) == 4);
        return ByteOrder::bigEndianInt (code);
    }
}

String VRXVst3PresetFile::componentClassId (const char* manufacturerCode, const char* pluginCode)
{
    // Outside Windows a VST3 class id keeps its four words in big-endian order, so the
    // file's hex digits are the words written one after the other.
    String id;

    for (const auto word : { componentIdWord1, componentIdWord2, fourCharCode (manufacturerCode), fourCharCode (pluginCode) })
        id << String::toHexString ((int) word).paddedLeft ('0', 8).toUpperCase();

    return id;
}

MemoryBlock VRXVst3PresetFile::create (const String& classId, const MemoryBlock& componentState)
{
    jassert (classId.length() == classIdLength);
    const auto listOffset = headerSize + (int64) componentState.getSize();

    MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (formatVersion);
    out.write (classId.toRawUTF8(), classIdLength);
    out.writeInt64 (listOffset);
    out << componentState;

    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (headerSize);
    out.writeInt64 ((int64) componentState.getSize());
    return out.getMemoryBlock();
}
} // namespace juce
