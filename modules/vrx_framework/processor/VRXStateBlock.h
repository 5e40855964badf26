#pragma once

namespace juce
{
/**
    The host state block: JUCE's XML-in-binary format ("VC2!", little-endian length,
    UTF-8 XML, zero byte). Blocks come from project files that users share, so decoding
    treats them as untrusted: anything malformed, oversized, deeply nested or carrying a
    document type declaration (entity tricks) is refused as a whole.
*/
class VRXStateBlock
{
public:
    static constexpr uint32 magic = 0x21324356;
    static constexpr int maxXmlBytes = 1 << 20;
    static constexpr int maxNestingDepth = 32;

    static void write (const XmlElement& xml, MemoryBlock& destination);
    static std::unique_ptr<XmlElement> read (const void* data, int sizeInBytes);

    /** True if the XML text's elements nest no deeper than maxDepth. */
    static bool nestsWithin (const char* text, size_t numBytes, int maxDepth) noexcept;
};
} // namespace juce
