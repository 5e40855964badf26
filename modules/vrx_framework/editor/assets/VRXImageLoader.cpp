#if JUCE_LINUX
 #include <malloc.h>
#endif

namespace juce
{
namespace
{
    // Scales closer than this count as the same (the sizes table and the build both write
    // them with two decimals).
    constexpr float scaleTolerance = 1.0e-3f;

    // A few threads cover the window's handful of large strips; more would only compete
    // with the host for the cores.
    constexpr int maxDecodeThreads = 4;

    // Width and height from a PNG's header chunk, which every PNG file starts with.
    Rectangle<int> pngBounds (const void* data, int32 size)
    {
        static const uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
        const auto* bytes = static_cast<const uint8*> (data);

        if (size < 24 || std::memcmp (bytes, signature, sizeof (signature)) != 0 || std::memcmp (bytes + 12, "IHDR", 4) != 0)
            return {};

        const auto bigEndian = [bytes] (int offset) { return (int) ByteOrder::bigEndianInt (bytes + offset); };
        return { bigEndian (16), bigEndian (20) };
    }
}

JUCE_IMPLEMENT_SINGLETON (VRXImageLoader)

VRXImageLoader::~VRXImageLoader()
{
    clearSingletonInstance();
}

Image VRXImageLoader::Entry::decode()
{
    const ScopedLock sl (decodeLock);

    if (decoded.isNull())
    {
        MemoryInputStream stream (data, (size_t) size, false);
        decoded = ImageFileFormat::loadFrom (stream);
    }

    return decoded;
}

void VRXImageLoader::add (const String& name, const void* data, int32 size)
{
    addEntry (name, 1.0f, data, size);
}

void VRXImageLoader::addScaled (const String& name, float scale, const void* data, int32 size)
{
    addEntry (name, scale, data, size);
}

void VRXImageLoader::addEntry (const String& name, float scale, const void* data, int32 size)
{
    const ScopedLock sl (entriesLock);

    // Every editor registers its images when it opens: the first registration stands.
    for (auto* entry : entries)
        if (entry->name == name && std::abs (entry->scale - scale) < scaleTolerance)
            return;

    auto* entry = entries.add (new Entry());
    entry->name = name;
    entry->scale = scale;
    entry->data = data;
    entry->size = size;
}

Image VRXImageLoader::getImage (const String& name)
{
    return getImage (name, 1.0f);
}

Image VRXImageLoader::getImage (const String& name, float scale)
{
    auto* entry = findEntry (name, scale);
    return entry != nullptr ? entry->decode() : Image();
}

float VRXImageLoader::getImageScale (const String& name, float scale) const
{
    auto* entry = findEntry (name, scale);
    return entry != nullptr ? entry->scale : 1.0f;
}

Rectangle<int> VRXImageLoader::getDesignBounds (const String& name)
{
    auto* entry = findEntry (name, 1.0f);

    if (entry == nullptr)
        return {};

    const auto bounds = pngBounds (entry->data, entry->size);
    return bounds.isEmpty() ? entry->decode().getBounds() : bounds;
}

VRXImageLoader::Entry* VRXImageLoader::findEntry (const String& name, float scale) const
{
    const ScopedLock sl (entriesLock);
    Entry* smallestLargeEnough = nullptr;
    Entry* largest = nullptr;

    for (auto* entry : entries)
    {
        if (entry->name != name)
            continue;

        if (largest == nullptr || entry->scale > largest->scale)
            largest = entry;

        if (entry->scale > scale - scaleTolerance && (smallestLargeEnough == nullptr || entry->scale < smallestLargeEnough->scale))
            smallestLargeEnough = entry;
    }

    return smallestLargeEnough != nullptr ? smallestLargeEnough : largest;
}

void VRXImageLoader::decodeInParallel (const StringArray& names, float scale)
{
    Array<Entry*> pending;

    for (const auto& name : names)
        if (auto* entry = findEntry (name, scale))
            pending.addIfNotAlreadyThere (entry);

    // Largest first, so that no big strip starts last while the other threads sit idle.
    std::sort (pending.begin(), pending.end(), [] (const Entry* a, const Entry* b) { return a->size > b->size; });

    std::atomic<int> next { 0 };
    const auto decodeNext = [&pending, &next]
    {
        for (auto index = next++; index < pending.size(); index = next++)
            pending.getUnchecked (index)->decode();
    };

    std::vector<std::thread> helpers;
    const auto numHelpers = jmin (pending.size(), jmin (maxDecodeThreads, SystemStats::getNumCpus())) - 1;

    for (int i = 0; i < numHelpers; ++i)
        helpers.emplace_back (decodeNext);

    decodeNext();

    for (auto& helper : helpers)
        helper.join();
}

void VRXImageLoader::releaseUnusedImages()
{
    const ScopedLock sl (entriesLock);

    for (auto* entry : entries)
    {
        const ScopedLock decodeSl (entry->decodeLock);

        if (entry->decoded.getReferenceCount() == 1)
            entry->decoded = {};
    }

   #if JUCE_LINUX
    // The decoding threads leave the freed pixels in their own malloc arenas, which glibc
    // hands back to the system only when asked.
    malloc_trim (0);
   #endif
}

int VRXImageLoader::getNumEntries() const
{
    const ScopedLock sl (entriesLock);
    return entries.size();
}

Image VRXImageLoader::getFrame (const VRXLookAndFeel& filmstrip, int frameIndex, bool highResolution) const
{
    const auto& strip = highResolution && filmstrip.stripImageHiRes.isValid() ? filmstrip.stripImageHiRes : filmstrip.stripImage;

    return VRXFilmstripFrames::frameOf (strip, filmstrip.numFrames, frameIndex, filmstrip.horizontal);
}
} // namespace juce
