namespace juce
{
void VRXStateBlock::write (const XmlElement& xml, MemoryBlock& destination)
{
    AudioProcessor::copyXmlToBinary (xml, destination);
}

std::unique_ptr<XmlElement> VRXStateBlock::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto storedLength = ByteOrder::littleEndianInt (bytes + 4);
    const auto textLength = (int) jmin ((uint32) (sizeInBytes - 8), storedLength);

    if (storedLength == 0 || textLength > maxXmlBytes)
        return {};

    const auto* text = bytes + 8;

    if (! CharPointer_UTF8::isValidString (text, textLength))
        return {};

    if (! nestsWithin (text, (size_t) textLength, maxNestingDepth))
        return {};

    const auto xmlText = String::fromUTF8 (text, textLength);

    // No state of ours carries a document type; a DTD only brings entity expansion.
    if (xmlText.containsIgnoreCase ("<!DOCTYPE") || xmlText.containsIgnoreCase ("<!ENTITY"))
        return {};

    return XmlDocument::parse (xmlText);
}

bool VRXStateBlock::nestsWithin (const char* text, size_t numBytes, int maxDepth) noexcept
{
    // Counts opening and closing tags. It may overcount inside comments or CDATA, which
    // only makes the check stricter; the parser recurses once per level, so the bound
    // protects the host thread's stack.
    int depth = 0;

    for (size_t i = 0; i + 1 < numBytes; ++i)
    {
        if (text[i] == '<')
        {
            const auto next = text[i + 1];

            if (next == '/')
                --depth;
            else if (next != '?' && next != '!' && ++depth > maxDepth)
                return false;
        }
        else if (text[i] == '/' && text[i + 1] == '>')
        {
            --depth;
        }
    }

    return true;
}
} // namespace juce
