/*
 * Backs an image with an anonymous private memory mapping, so physical memory is spent only on
 * pages that get written. makeImage computes the byte count, has reserve map it and wraps the
 * result in a reference-counted object whose destructor unmaps it. When reserve returns null, a
 * cleared software image takes its place, so callers get a usable image either way. Renderers and
 * BitmapData then work directly on the mapping.
 */
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <sys/mman.h>
 #define VRX_RESERVES_PIXELS 1
#endif

namespace juce
{
namespace
{
    int pixelStrideOf (Image::PixelFormat format) { return format == Image::RGB ? 3 : (format == Image::ARGB ? 4 : 1); }

    // Rows start on four-byte boundaries, as in JUCE's own software images.
    int lineStrideOf (Image::PixelFormat format, int width) { return (pixelStrideOf (format) * jmax (1, width) + 3) & ~3; }
}

Image VRXReservedPixelData::makeImage (Image::PixelFormat format, int imageWidth, int imageHeight)
{
    // Uses the same stride function as the constructor, so size and row offsets agree: an RGB row
    // 5 pixels wide needs 15 bytes and takes 16.
    const auto size = (size_t) lineStrideOf (format, imageWidth) * (size_t) jmax (1, imageHeight);

    if (auto* reserved = reserve (size))
        return Image (*new VRXReservedPixelData (format, imageWidth, imageHeight, reserved, size));

    return Image (format, imageWidth, imageHeight, true, SoftwareImageType());
}

VRXReservedPixelData::VRXReservedPixelData (Image::PixelFormat format, int imageWidth, int imageHeight, uint8* pixelsToUse, size_t size)
    : ImagePixelData (format, imageWidth, imageHeight),
      pixels (pixelsToUse),
      numBytes (size),
      pixelStride (pixelStrideOf (format)),
      lineStride (lineStrideOf (format, imageWidth))
{
}

VRXReservedPixelData::~VRXReservedPixelData()
{
   #if VRX_RESERVES_PIXELS
    munmap (pixels, numBytes);
   #endif
}

uint8* VRXReservedPixelData::reserve (size_t size)
{
   #if VRX_RESERVES_PIXELS
    auto* memory = mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap signals failure with MAP_FAILED, which is not null; makeImage tests for null.
    return memory != MAP_FAILED ? static_cast<uint8*> (memory) : nullptr;
   #else
    ignoreUnused (size);
    return nullptr;
   #endif
}

std::unique_ptr<LowLevelGraphicsContext> VRXReservedPixelData::createLowLevelContext()
{
    sendDataChangeMessage();
    // The Image made here holds a reference, keeping the mapping alive while the renderer draws.
    return std::make_unique<LowLevelGraphicsSoftwareRenderer> (Image (*this));
}

void VRXReservedPixelData::initialiseBitmapData (Image::BitmapData& bitmap, int x, int y, Image::BitmapData::ReadWriteMode mode)
{
    const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
    bitmap.data = pixels + offset;
    // Bytes left from the requested pixel to the end of the mapping, not the size of the requested
    // area.
    bitmap.size = numBytes - offset;
    bitmap.pixelFormat = pixelFormat;
    bitmap.lineStride = lineStride;
    bitmap.pixelStride = pixelStride;

    if (mode != Image::BitmapData::readOnly)
        sendDataChangeMessage();
}

ImagePixelData::Ptr VRXReservedPixelData::clone()
{
    // A copy has every pixel written: an ordinary software image holds it as well.
    Image copy (pixelFormat, width, height, false, SoftwareImageType());
    const Image::BitmapData target (copy, Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        memcpy (target.getLinePointer (y), pixels + (size_t) y * (size_t) lineStride, (size_t) (width * pixelStride));

    return copy.getPixelData();
}

std::unique_ptr<ImageType> VRXReservedPixelData::createType() const
{
    return std::make_unique<SoftwareImageType>();
}
} // namespace juce
