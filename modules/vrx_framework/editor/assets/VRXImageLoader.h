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

    A scale below the full resolution that no copy was made for (a window on a denser
    display, say 0.84 or 0.45) gets a copy reduced once at decode from the full-resolution
    image, frame by frame for a filmstrip, so that it too is drawn pixel for pixel.

    A filmstrip whose frames are registered one PNG each (addFrames, which needs no image of
    the whole strip) is drawn at every scale from a strip filled frame by frame as getFrame
    asks for them, each frame reduced from its own file: a window decodes and holds only the
    frames it shows, where the whole strip would be decoded before the first paint (and, at
    full resolution, take hundreds of megabytes). A copy registered for the scale is not used
    then. The strip's pixels are reserved at once but the system backs only the frames written.

    Safe to use from any thread: decoding takes only the lock of the image being decoded
    (and, for a reduced copy, briefly that of its full-resolution image), so several images
    decode at once (see decodeInParallel).
*/
class VRXImageLoader : public DeletedAtShutdown
{
public:
    VRXImageLoader() = default;
    ~VRXImageLoader() override;

    /**
        Registers the full-resolution image of a name; a name registered before keeps its entry.
        A filmstrip gives its number of frames (stacked top to bottom), so that copies reduced
        at decode keep its frame layout.
    */
    void add (const String& name, const void* data, int32 size, int numFrames = 1);

    /** Registers a copy of a name's image reduced for drawing at the given scale of the design. */
    void addScaled (const String& name, float scale, const void* data, int32 size);

    /**
        Registers the frames of a name's full-resolution filmstrip, each a PNG file of its own:
        the number of frames and each frame's length in bytes (32-bit big endian), then the
        frames' files one after another from the top frame on. A name added before keeps its
        image and takes the frames if their number matches; a new name is the strip of the
        frames alone.
    */
    void addFrames (const String& name, const void* data, int32 size);

    /** The decoded full-resolution image of the name, complete, or a null image. */
    Image getImage (const String& name);

    /**
        The decoded image to draw the name at this scale of the design: the copy made for that
        scale; when none is, the full-resolution image reduced to this scale, or the
        full-resolution image itself from a scale of 1 up. A filmstrip with registered frames
        comes without them there: getFrame fills in each frame it gives.
    */
    Image getImage (const String& name, float scale);

    /** The scale of the design the image that getImage (name, scale) returns was made for. */
    float getImageScale (const String& name, float scale);

    /** The full-resolution size of the name's image, read without decoding it; empty if unknown. */
    Rectangle<int> getDesignBounds (const String& name);

    /** Decodes the images of these names for this scale, several at once on a few threads. */
    void decodeInParallel (const StringArray& names, float scale);

    /** Forgets decoded pixels that nothing but the registry still holds. */
    void releaseUnusedImages();

    /** The number of entries of all names and scales. */
    int getNumEntries() const;

    /** True once the registered file at these bytes (an image, or a filmstrip's frames) has
        been decoded for drawing: what never is, the program need not carry. */
    bool hasDecodedFrom (const void* fileData) const;

    /** The sub-image of one frame of the filmstrip, sharing the strip's pixels (decoded first if it is not yet). */
    Image getFrame (const VRXLookAndFeel& filmstrip, int frameIndex, bool highResolution);

    JUCE_DECLARE_SINGLETON (VRXImageLoader, false)

private:
    struct Entry
    {
        String name;
        float scale = 1.0f;
        const void* data = nullptr;
        int32 size = 0;
        int numFrames = 1;

        // Set for a copy made at decode: the full-resolution entry it is made from.
        Entry* reducedFrom = nullptr;

        // Of a full-resolution filmstrip: its frames' own PNG files, where they were registered,
        // and the file that holds them.
        std::vector<std::pair<const uint8*, int32>> framePngs;
        const void* framesFile = nullptr;

        // Whether data, and any of framePngs, were ever decoded.
        std::atomic<bool> dataDecoded { false }, framesDecoded { false };

        CriticalSection decodeLock;
        Image decoded;
        // Of a copy filled frame by frame (from reducedFrom's frame files): the frames written so far.
        std::vector<bool> framesFilled;

        Image decode();
        Image decodedOrLoaded();
        Image loadData();
        Image loadFrame (int frameIndex);
        Image assembleFrames();
        void fillFrame (int frameIndex);
        Rectangle<int> designBounds() const;
        bool fillsByFrames() const { return reducedFrom != nullptr && ! reducedFrom->framePngs.empty(); }
        int32 encodedSize() const;
    };

    /** reducedFrom: the full-resolution entry a copy is made from at decode, or null. */
    Entry* addEntry (const String& name, float scale, const void* data, int32 size, int numFrames,
                     Entry* reducedFrom = nullptr);
    /** The registered entry of the name that best serves this scale. */
    Entry* findEntry (const String& name, float scale) const;
    Entry* entryToDraw (const String& name, float scale);
    static void returnFreedMemory();

    CriticalSection entriesLock;
    OwnedArray<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXImageLoader)
};
} // namespace juce
