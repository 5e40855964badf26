/*
 * Checks image reduction against a separate reference scaler and against one pixel pair worked out
 * by hand. Seeded noise is reduced by both scalers and the rows are compared as raw bytes, so one
 * level of rounding in one channel is enough to fail. The hand-worked pair needs no reference: it
 * pins how alpha weights colour.
 */
#include <gtest/gtest.h>
#include <vrx_framework/vrx_framework.h>
#include "ReferenceImageScaler.h"

namespace
{
/** Random premultiplied pixels, a quarter of them fully transparent. */
juce::Image noiseImage (juce::Image::PixelFormat format, int width, int height, juce::int64 seed)
{
    juce::Image image (format, width, height, true, juce::SoftwareImageType());
    juce::Random random (seed);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // An RGB image still draws an alpha but uses 255 instead.
            const auto alpha = (juce::uint8) (random.nextInt (4) == 0 ? 0 : random.nextInt (256));
            const auto colour = juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                              (juce::uint8) random.nextInt (256), format == juce::Image::RGB ? (juce::uint8) 255 : alpha);
            image.setPixelAt (x, y, colour);
        }

    return image;
}

// Compares width times pixelStride bytes per row, which leaves out any padding between rows. Size
// and stride come from a, so b must have the same size and format.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;

    return true;
}
}

TEST (VRXImageScaler, ReducesByteForByteAsThePixelByPixelAreaAverage)
{
    struct Case { const char* what; juce::Image::PixelFormat format; int width, height, targetWidth, targetHeight; };
    const Case cases[] {
        { "same size",                     juce::Image::ARGB, 37, 23, 37, 23 },
        { "halved",                        juce::Image::ARGB, 64, 48, 32, 24 },
        { "a window scale (0.36)",         juce::Image::ARGB, 250, 180, 90, 65 },
        { "a ratio that is no fraction",   juce::Image::ARGB, 101, 77, 43, 29 },
        { "one axis only",                 juce::Image::ARGB, 80, 60, 80, 17 },
        { "to a single pixel",             juce::Image::ARGB, 19, 13, 1, 1 },
        { "a tall strip",                  juce::Image::ARGB, 12, 300, 5, 123 },
        { "an opaque image",               juce::Image::RGB,  90, 70, 33, 25 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The seed is repeatable and differs per case: 37 by 23 gives 37 * 1000 + 23 = 37023.
        const auto source = noiseImage (c.format, c.width, c.height, c.width * 1000 + c.height);
        const auto reduced = juce::VRXImageScaler::reduce (source, c.targetWidth, c.targetHeight);

        // Asserted rather than expected, because samePixels takes its bounds from this image. An
        // RGB source must come out as ARGB too.
        ASSERT_EQ (reduced.getBounds(), juce::Rectangle<int> (c.targetWidth, c.targetHeight));
        ASSERT_EQ (reduced.getFormat(), juce::Image::ARGB);
        EXPECT_TRUE (samePixels (reduced, ReferenceImageScaler::reduce (source, c.targetWidth, c.targetHeight)));
    }
}

TEST (VRXImageScaler, TransparentPixelsAddNoColourToTheirNeighbours)
{
    // Opaque red beside transparent white, two to one: half-transparent red, not pink.
    juce::Image source (juce::Image::ARGB, 2, 1, true, juce::SoftwareImageType());
    source.setPixelAt (0, 0, juce::Colours::red);
    source.setPixelAt (1, 0, juce::Colours::white.withAlpha ((juce::uint8) 0));

    const auto pixel = juce::VRXImageScaler::reduce (source, 1, 1).getPixelAt (0, 0);

    // Alpha averages (255 + 0) / 2 = 127.5, rounded up to 128. Premultiplied red averages to the
    // same 128, so dividing by alpha gives full red; unweighted averaging would bring in green and
    // blue from the white pixel.
    EXPECT_EQ (pixel.getAlpha(), 128);
    EXPECT_EQ (pixel.getRed(), 255);
    EXPECT_EQ (pixel.getGreen(), 0);
    EXPECT_EQ (pixel.getBlue(), 0);
}
