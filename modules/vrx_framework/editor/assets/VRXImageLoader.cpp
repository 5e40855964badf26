namespace juce
{
JUCE_IMPLEMENT_SINGLETON (VRXImageLoader)

VRXImageLoader::~VRXImageLoader()
{
    clearSingletonInstance();
}

void VRXImageLoader::add (const String& name, const void* data, int32 size)
{
    entries.add (new Entry { name, data, size, {} });
}

Image VRXImageLoader::getImage (const String& name)
{
    auto* entry = findEntry (name);

    if (entry == nullptr)
        return {};

    if (entry->decoded.isNull())
    {
        MemoryInputStream stream (entry->data, (size_t) entry->size, false);
        entry->decoded = ImageFileFormat::loadFrom (stream);
    }

    return entry->decoded;
}

Image VRXImageLoader::getFrame (const VRXLookAndFeel& filmstrip, int frameIndex, bool highResolution) const
{
    const auto& strip = highResolution ? filmstrip.stripImageHiRes : filmstrip.stripImage;
    const auto origin = filmstrip.horizontal ? Point<int> (frameIndex * filmstrip.frameWidth, 0)
                                             : Point<int> (0, frameIndex * filmstrip.frameHeight);

    return strip.getClippedImage ({ origin.x, origin.y, filmstrip.frameWidth, filmstrip.frameHeight });
}

VRXImageLoader::Entry* VRXImageLoader::findEntry (const String& name) const
{
    for (auto* entry : entries)
        if (entry->name == name)
            return entry;

    return nullptr;
}
} // namespace juce
