#pragma once

namespace juce
{
class VRXLookAndFeel;

/**
    Process-wide registry of the embedded images, looked up by name.

    Each name has its image at the design's full resolution and, optionally, copies reduced
    in advance for given drawing scales. The PNG bytes stay owned by the program image; an
    image is decoded the first time it is asked for and the decoded pixels are shared by
    every later request, so all look-and-feels and editor windows draw from one copy.

    Safe to use from any thread: decoding takes only the lock of the image being decoded,
    so several images decode at once (see decodeInParallel).
*/
class VRXImageLoader : public DeletedAtShutdown
{
public:
    VRXImageLoader() = default;
    ~VRXImageLoader() override;

    /** Registers the full-resolution image of a name; a name registered before keeps its entry. */
    void add (const String& name, const void* data, int32 size);

    /** Registers a copy of a name's image reduced for drawing at the given scale of the design. */
    void addScaled (const String& name, float scale, const void* data, int32 size);

    /** The decoded full-resolution image of the name, or a null image. */
    Image getImage (const String& name);

    /**
        The decoded image to draw the name at this scale of the design: the smallest reduced
        copy made for at least that scale, or the full-resolution image when none is.
    */
    Image getImage (const String& name, float scale);

    /** The scale of the design the image that getImage (name, scale) returns was made for. */
    float getImageScale (const String& name, float scale) const;

    /** The full-resolution size of the name's image, read without decoding it; empty if unknown. */
    Rectangle<int> getDesignBounds (const String& name);

    /** Decodes the images of these names for this scale, several at once on a few threads. */
    void decodeInParallel (const StringArray& names, float scale);

    /** Forgets decoded pixels that nothing but the registry still holds. */
    void releaseUnusedImages();

    /** The number of entries of all names and scales. */
    int getNumEntries() const;

    /** The sub-image of one frame of the filmstrip, sharing the strip's pixels. */
    Image getFrame (const VRXLookAndFeel& filmstrip, int frameIndex, bool highResolution) const;

    JUCE_DECLARE_SINGLETON (VRXImageLoader, false)

private:
    struct Entry
    {
        String name;
        float scale = 1.0f;
        const void* data = nullptr;
        int32 size = 0;

        CriticalSection decodeLock;
        Image decoded;

        Image decode();
    };

    void addEntry (const String& name, float scale, const void* data, int32 size);
    Entry* findEntry (const String& name, float scale) const;

    CriticalSection entriesLock;
    OwnedArray<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXImageLoader)
};
} // namespace juce
