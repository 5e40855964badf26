#pragma once

namespace juce
{
class VRXLookAndFeel;

/**
    Process-wide registry of the embedded filmstrip images, looked up by name.

    The PNG bytes stay owned by the program image; each entry is decoded the first time
    it is asked for and the decoded pixels are shared by every later request, so all
    look-and-feels and editor windows draw from one copy of each strip.
*/
class VRXImageLoader : public DeletedAtShutdown
{
public:
    VRXImageLoader() = default;
    ~VRXImageLoader() override;

    /** Appends an entry; a name registered twice keeps its first entry for lookups. */
    void add (const String& name, const void* data, int32 size);

    /** The decoded image of the first entry with this name, or a null image. */
    Image getImage (const String& name);

    /** The sub-image of one frame of the filmstrip, sharing the strip's pixels. */
    Image getFrame (const VRXLookAndFeel& filmstrip, int frameIndex, bool highResolution) const;

    JUCE_DECLARE_SINGLETON (VRXImageLoader, false)

private:
    struct Entry
    {
        String name;
        const void* data = nullptr;
        int32 size = 0;
        Image decoded;
    };

    Entry* findEntry (const String& name) const;

    OwnedArray<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXImageLoader)
};
} // namespace juce
