#pragma once

namespace juce
{
/**
    Pixels of a software image whose memory is reserved at once and backed by the system only
    where they are written: a strip that fills in its frames as they are first drawn holds
    only those frames, however large it is.

    The allocator would give the same promise only for blocks above its mapping threshold,
    which glibc raises to the size of the last such block freed (up to 32 MB): after a window
    had closed, the next window's smaller strips came from the heap, cleared there whole and
    held whole. Mapped anonymously, untouched pages stay the system's shared zero page.
*/
class VRXReservedPixelData : public ImagePixelData
{
public:
    /** A cleared image whose pixels the system backs as they are written; a plain software image where it cannot. */
    static Image makeImage (Image::PixelFormat format, int imageWidth, int imageHeight);

    ~VRXReservedPixelData() override;

    std::unique_ptr<LowLevelGraphicsContext> createLowLevelContext() override;
    void initialiseBitmapData (Image::BitmapData& bitmap, int x, int y, Image::BitmapData::ReadWriteMode mode) override;
    Ptr clone() override;
    std::unique_ptr<ImageType> createType() const override;

private:
    VRXReservedPixelData (Image::PixelFormat format, int imageWidth, int imageHeight, uint8* pixelsToUse, size_t size);

    /** Zeroed memory that is backed only where written, or null. */
    static uint8* reserve (size_t numBytes);

    uint8* const pixels;
    const size_t numBytes;
    const int pixelStride, lineStride;

    JUCE_LEAK_DETECTOR (VRXReservedPixelData)
};
} // namespace juce
