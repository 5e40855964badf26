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

    Image load (const void* data, int32 size)
    {
        MemoryInputStream stream (data, (size_t) size, false);
        return ImageFileFormat::loadFrom (stream);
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

    if (decoded.isValid())
        return decoded;

    if (reducedFrom == nullptr)
    {
        decoded = load (data, size);
        return decoded;
    }

    const auto fullResolution = reducedFrom->decodedOrLoaded();

    if (fullResolution.isValid())
        decoded = VRXImageScaler::reduceStrip (fullResolution, reducedFrom->numFrames, scale);

    return decoded;
}

Image VRXImageLoader::Entry::decodedOrLoaded()
{
    // A reduced copy needs the full-resolution pixels only while it is made: they are kept
    // only if something holds them already.
    {
        const ScopedLock sl (decodeLock);

        if (decoded.isValid())
            return decoded;
    }

    return load (data, size);
}

int32 VRXImageLoader::Entry::encodedSize() const
{
    return reducedFrom != nullptr ? reducedFrom->size : size;
}

void VRXImageLoader::add (const String& name, const void* data, int32 size, int numFrames)
{
    addEntry (name, 1.0f, data, size, jmax (1, numFrames));
}

void VRXImageLoader::addScaled (const String& name, float scale, const void* data, int32 size)
{
    addEntry (name, scale, data, size, 1);
}

VRXImageLoader::Entry* VRXImageLoader::addEntry (const String& name, float scale, const void* data, int32 size,
                                                 int numFrames, Entry* reducedFrom)
{
    const ScopedLock sl (entriesLock);

    // Every editor registers its images when it opens: the first registration stands.
    for (auto* entry : entries)
        if (entry->name == name && std::abs (entry->scale - scale) < scaleTolerance)
            return entry;

    auto* entry = entries.add (new Entry());
    entry->name = name;
    entry->scale = scale;
    entry->data = data;
    entry->size = size;
    entry->numFrames = numFrames;
    entry->reducedFrom = reducedFrom;
    return entry;
}

Image VRXImageLoader::getImage (const String& name)
{
    return getImage (name, 1.0f);
}

Image VRXImageLoader::getImage (const String& name, float scale)
{
    auto* entry = entryToDraw (name, scale);
    return entry != nullptr ? entry->decode() : Image();
}

float VRXImageLoader::getImageScale (const String& name, float scale)
{
    auto* entry = entryToDraw (name, scale);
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
        // A copy reduced at decode serves its own scale only.
        if (entry->name != name || (entry->reducedFrom != nullptr && std::abs (entry->scale - scale) >= scaleTolerance))
            continue;

        if (largest == nullptr || entry->scale > largest->scale)
            largest = entry;

        if (entry->scale > scale - scaleTolerance && (smallestLargeEnough == nullptr || entry->scale < smallestLargeEnough->scale))
            smallestLargeEnough = entry;
    }

    return smallestLargeEnough != nullptr ? smallestLargeEnough : largest;
}

VRXImageLoader::Entry* VRXImageLoader::entryToDraw (const String& name, float scale)
{
    const ScopedLock sl (entriesLock);
    auto* entry = findEntry (name, scale);

    if (entry == nullptr || entry->reducedFrom != nullptr || entry->scale < 1.0f || scale >= 1.0f - scaleTolerance || scale <= 0.0f)
        return entry;

    // Only the full-resolution image is large enough: a copy reduced to this scale, made
    // once. Entries stay until the registry goes, so pointers to them stay valid.
    return addEntry (name, scale, nullptr, 0, 1, entry);
}

void VRXImageLoader::decodeInParallel (const StringArray& names, float scale)
{
    Array<Entry*> pending;

    for (const auto& name : names)
        if (auto* entry = entryToDraw (name, scale))
            pending.addIfNotAlreadyThere (entry);

    // Largest first, so that no big strip starts last while the other threads sit idle.
    std::sort (pending.begin(), pending.end(), [] (const Entry* a, const Entry* b) { return a->encodedSize() > b->encodedSize(); });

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

    returnFreedMemory();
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

    returnFreedMemory();
}

void VRXImageLoader::returnFreedMemory()
{
   #if JUCE_LINUX
    // The decoding threads leave freed pixels (and the full-resolution images that reduced
    // copies are made from) in their own malloc arenas, which glibc hands back to the
    // system only when asked.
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
