namespace juce
{
namespace
{
    // JUCE's parser keeps every copy of a repeated attribute; the state tree then reads the
    // first copy while a save writes the last, so such a block would not restore to itself.
    bool hasUniqueAttributes (const XmlElement& element)
    {
        StringArray names;

        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (! names.addIfNotAlreadyThere (element.getAttributeName (i)))
                return false;

        for (const auto* child : element.getChildIterator())
            if (! hasUniqueAttributes (*child))
                return false;

        return true;
    }

    // JUCE's parser steps one character past a hexadecimal character reference that the
    // text ends inside ("&#x41" with nothing after it), reading beyond the string. Every
    // reference a save writes ends in ';', so a reference left open at the end is refused.
    bool endsInsideCharacterReference (const String& xmlText)
    {
        const auto start = xmlText.lastIndexOf ("&#");
        return start >= 0 && xmlText.indexOfChar (start, ';') < 0;
    }
}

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

    // A stored length beyond the data means the block was cut short: refuse it rather than
    // parse a fragment. (The trailing zero byte may be missing; the text must be whole.)
    const auto storedLength = ByteOrder::littleEndianInt (bytes + 4);

    if (storedLength == 0 || storedLength > (uint32) (sizeInBytes - 8) || storedLength > (uint32) maxXmlBytes)
        return {};

    const auto textLength = (int) storedLength;

    const auto* text = bytes + 8;

    if (! CharPointer_UTF8::isValidString (text, textLength))
        return {};

    if (! nestsWithin (text, (size_t) textLength, maxNestingDepth))
        return {};

    const auto xmlText = String::fromUTF8 (text, textLength);

    // JUCE's UTF-8 check lets overlong sequences through; they would not survive the next save.
    if (xmlText.getNumBytesAsUTF8() != (size_t) textLength || std::memcmp (xmlText.toRawUTF8(), text, (size_t) textLength) != 0)
        return {};

    // No state of ours carries a document type; a DTD only brings entity expansion.
    if (xmlText.containsIgnoreCase ("<!DOCTYPE") || xmlText.containsIgnoreCase ("<!ENTITY"))
        return {};

    // A processing instruction after the declaration followed by text sends JUCE's parser
    // round an endless loop; no state of ours carries one.
    if (xmlText.indexOf (1, "<?") >= 0)
        return {};

    if (endsInsideCharacterReference (xmlText))
        return {};

    // The parser carries on past some errors; only a document that parsed cleanly counts.
    XmlDocument document (xmlText);
    auto xml = document.getDocumentElement();
    return document.getLastParseError().isEmpty() && xml != nullptr && hasUniqueAttributes (*xml) ? std::move (xml) : nullptr;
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
