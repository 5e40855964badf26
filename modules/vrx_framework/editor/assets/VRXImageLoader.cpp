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

    const uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    bool hasHeaderChunk (const uint8* bytes, int32 size)
    {
        return size >= 29 && std::memcmp (bytes, pngSignature, sizeof (pngSignature)) == 0 && std::memcmp (bytes + 12, "IHDR", 4) == 0;
    }

    // Width and height from a PNG's header chunk, which every PNG file starts with.
    Rectangle<int> pngBounds (const void* data, int32 size)
    {
        const auto* bytes = static_cast<const uint8*> (data);

        if (! hasHeaderChunk (bytes, size))
            return {};

        const auto bigEndian = [bytes] (int offset) { return (int) ByteOrder::bigEndianInt (bytes + offset); };
        return { bigEndian (16), bigEndian (20) };
    }

    // The format JUCE decodes a PNG into: with alpha when its colour type carries it.
    Image::PixelFormat pngFormat (const uint8* bytes, int32 size)
    {
        constexpr uint8 alphaBit = 4;
        return hasHeaderChunk (bytes, size) && (bytes[25] & alphaBit) != 0 ? Image::ARGB : Image::RGB;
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
        decoded = data != nullptr ? loadData() : assembleFrames();
        return decoded;
    }

    if (fillsByFrames())
    {
        // Room for every frame at this scale, written as each is first drawn.
        const auto& firstFrame = reducedFrom->framePngs.front();
        const auto frame = VRXFilmstripFrames::boundsOf (reducedFrom->designBounds(), numFrames, 0);
        decoded = VRXReservedPixelData::makeImage (pngFormat (firstFrame.first, firstFrame.second),
                                                   VRXImageScaler::scaledLength (frame.getWidth(), scale),
                                                   VRXImageScaler::scaledLength (frame.getHeight(), scale) * numFrames);
        framesFilled.assign ((size_t) numFrames, false);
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

    return data != nullptr ? loadData() : assembleFrames();
}

Image VRXImageLoader::Entry::loadData()
{
    dataDecoded = true;
    return load (data, size);
}

Image VRXImageLoader::Entry::loadFrame (int frameIndex)
{
    framesDecoded = true;
    const auto& png = framePngs[(size_t) frameIndex];
    return load (png.first, png.second);
}

Image VRXImageLoader::Entry::assembleFrames()
{
    // The whole strip of a filmstrip registered by its frames alone, asked for complete.
    if (framePngs.empty())
        return {};

    const auto& firstFrame = framePngs.front();
    const auto bounds = designBounds();
    Image strip (pngFormat (firstFrame.first, firstFrame.second), bounds.getWidth(), bounds.getHeight(), true);
    Graphics g (strip);

    for (int i = 0; i < (int) framePngs.size(); ++i)
        g.drawImageAt (loadFrame (i), 0, VRXFilmstripFrames::boundsOf (bounds, numFrames, i).getY());

    return strip;
}

Rectangle<int> VRXImageLoader::Entry::designBounds() const
{
    if (data != nullptr || framePngs.empty())
        return pngBounds (data, size);

    const auto frame = pngBounds (framePngs.front().first, framePngs.front().second);
    return frame.withHeight (frame.getHeight() * numFrames);
}

void VRXImageLoader::Entry::fillFrame (int frameIndex)
{
    const ScopedLock sl (decodeLock);

    if (! isPositiveAndBelow (frameIndex, (int) framesFilled.size()) || framesFilled[(size_t) frameIndex])
        return;

    // The same pixels as the frame of a strip decoded and reduced whole (see reduceStrip).
    auto frame = reducedFrom->loadFrame (frameIndex);
    const auto area = VRXFilmstripFrames::boundsOf (decoded.getBounds(), numFrames, frameIndex);

    if (frame.isValid() && frame.getBounds() != area.withZeroOrigin())
        frame = VRXImageScaler::reduce (frame, area.getWidth(), area.getHeight());

    Graphics g (decoded);
    g.drawImageAt (frame, area.getX(), area.getY());
    framesFilled[(size_t) frameIndex] = true;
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

void VRXImageLoader::addFrames (const String& name, const void* data, int32 size)
{
    const ScopedLock sl (entriesLock);
    auto* entry = findEntry (name, 1.0f);

    // Every editor registers its images when it opens: the first registration stands.
    if (entry != nullptr && (entry->scale < 1.0f || ! entry->framePngs.empty()))
        return;

    // A table of the frames' lengths, then the frames: only the table is read here, so the
    // frames' bytes stay out of memory until they are decoded.
    const auto* bytes = static_cast<const uint8*> (data);
    const auto readInt = [bytes] (int32 offset) { return (int32) ByteOrder::bigEndianInt (bytes + offset); };
    const auto numFrames = size >= 4 ? readInt (0) : 0;

    // Frames that do not match the strip's layout would be drawn from the wrong places.
    if (numFrames < 1 || numFrames > (size - 4) / 4 || (entry != nullptr && numFrames != entry->numFrames))
        return;

    auto position = 4 + 4 * numFrames;

    std::vector<std::pair<const uint8*, int32>> framePngs;

    for (int32 i = 0; i < numFrames; ++i)
    {
        const auto length = readInt (4 + 4 * i);

        if (length <= 0 || length > size - position)
            return;

        framePngs.emplace_back (bytes + position, length);
        position += length;
    }

    if (entry == nullptr)
        entry = addEntry (name, 1.0f, nullptr, 0, numFrames);

    entry->framePngs = std::move (framePngs);
    entry->framesFile = data;
}

VRXImageLoader::Entry* VRXImageLoader::addEntry (const String& name, float scale, const void* data, int32 size,
                                                 int numFrames, Entry* reducedFrom)
{
    const ScopedLock sl (entriesLock);

    // Every editor registers its images when it opens: the first registration stands.
    for (auto* entry : entries)
        if (entry->name == name && std::abs (entry->scale - scale) < scaleTolerance && entry->reducedFrom == reducedFrom)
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
    auto* entry = findEntry (name, 1.0f);
    return entry != nullptr ? entry->decode() : Image();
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

    const auto bounds = entry->designBounds();
    return bounds.isEmpty() ? entry->decode().getBounds() : bounds;
}

VRXImageLoader::Entry* VRXImageLoader::findEntry (const String& name, float scale) const
{
    const ScopedLock sl (entriesLock);
    Entry* madeForScale = nullptr;
    Entry* largest = nullptr;

    for (auto* entry : entries)
    {
        // Copies made at decode are found through the entry they are made from.
        if (entry->name != name || entry->reducedFrom != nullptr)
            continue;

        if (largest == nullptr || entry->scale > largest->scale)
            largest = entry;

        if (madeForScale == nullptr && std::abs (entry->scale - scale) < scaleTolerance)
            madeForScale = entry;
    }

    // A copy of another scale would be resampled at every paint: the largest image serves
    // to make one at decode instead.
    return madeForScale != nullptr ? madeForScale : largest;
}

VRXImageLoader::Entry* VRXImageLoader::entryToDraw (const String& name, float scale)
{
    const ScopedLock sl (entriesLock);
    auto* fullResolution = findEntry (name, 1.0f);

    if (fullResolution == nullptr)
        return nullptr;

    if (scale <= 0.0f)
        return findEntry (name, scale);

    // A filmstrip whose frames have files of their own is filled frame by frame at every
    // scale, from those files: a window decodes only the frames it shows, where a whole
    // copy, even one made in advance, would decode all of them. Entries stay until the
    // registry goes, so pointers to them stay valid.
    const auto atFullResolution = scale >= 1.0f - scaleTolerance;

    if (fullResolution->scale >= 1.0f && ! fullResolution->framePngs.empty())
        return addEntry (name, atFullResolution ? 1.0f : scale, nullptr, 0, fullResolution->numFrames, fullResolution);

    auto* entry = atFullResolution ? fullResolution : findEntry (name, scale);

    if (entry->scale < 1.0f)
        return entry;

    // Only the full-resolution image is large enough: a copy reduced to this scale, once.
    return atFullResolution ? entry : addEntry (name, scale, nullptr, 0, 1, entry);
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
    helpers.reserve ((size_t) jmax (0, numHelpers));

    // A helper the system will not start leaves its share to the others and to this thread.
    for (int i = 0; i < numHelpers; ++i)
    {
        try
        {
            helpers.emplace_back (decodeNext);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }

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
        {
            entry->decoded = {};
            entry->framesFilled.clear();
        }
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

bool VRXImageLoader::hasDecodedFrom (const void* fileData) const
{
    const ScopedLock sl (entriesLock);

    for (auto* entry : entries)
        if ((entry->data == fileData && entry->dataDecoded) || (entry->framesFile == fileData && entry->framesDecoded))
            return true;

    return false;
}

Image VRXImageLoader::getFrame (const VRXLookAndFeel& filmstrip, int frameIndex, bool highResolution)
{
    const auto& strip = highResolution && filmstrip.stripImageHiRes.isValid() ? filmstrip.stripImageHiRes : filmstrip.stripImage;

    // Both strips of a look-and-feel are the one copy made for its scale.
    if (auto* entry = entryToDraw (filmstrip.stripName, filmstrip.imageScale); entry != nullptr && entry->fillsByFrames())
        entry->fillFrame (frameIndex);

    return VRXFilmstripFrames::frameOf (strip, filmstrip.numFrames, frameIndex, filmstrip.horizontal);
}
} // namespace juce
