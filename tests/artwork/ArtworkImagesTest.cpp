/*
 * Checks the plugin's artwork as data: sizes, alpha, reduced copies, filmstrip frames and the look
 * of particular images, then runs the generator again and compares its files byte for byte. Two
 * tables drive the tests, one with the expected layout of each image and one with the frames files
 * of the filmstrips. Single images are read from the data embedded in the program, while whole
 * filmstrips come from the build's artwork folder, so that folder must be filled before the tests
 * start. The helpers decode an image by its table name, cut out a frame and reduce it to a number,
 * such as brightness or lit pixels, which the tests compare.
 */
#include "ChildProgram.h"
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <TarvokArtwork.h>
#include <map>

namespace
{
    // Compared for equality with hasAlphaChannel(), so an alpha channel on a forbidden image fails
    // just as a missing one does on a required image.
    enum class Alpha { required, forbidden };

    // One row of expectations. The data pointer is not owned: it refers to embedded bytes or to a
    // block kept by drawnStrip(). Width and height are those of the whole image, with frames
    // stacked downwards, so big_knob_strip has frames of 47975 / 101 = 475 pixels.
    struct EmbeddedImage
    {
        const char* name;
        const char* data;
        int size;
        int width;
        int height;
        int numFrames;
        Alpha alpha;
    };

    // A whole filmstrip as the build drew it: the program embeds only its frames.
    const juce::MemoryBlock& drawnStrip (const char* name)
    {
        // The table of images keeps raw pointers into these blocks. Static storage keeps them
        // alive, and a std::map leaves existing entries where they are when another strip is
        // added; a container that moves its elements could leave the table with dangling pointers.
        static std::map<juce::String, juce::MemoryBlock> files;
        // A file that can't be read leaves its block empty, so the table row gets no data and the
        // failure shows up later, when a test decodes the image.
        auto& file = files[name];
        if (file.isEmpty())
            juce::File (TARVOK_ARTWORK_DIR).getChildFile (juce::String (name) + ".png").loadFileAsData (file);
        return file;
    }

// Each macro fills the first three fields of a row: name, data and size. TARVOK_EMBEDDED
// (bypass_on) becomes "bypass_on", TarvokArtwork::bypass_on_png and
// TarvokArtwork::bypass_on_pngSize, so a row's name always matches its resource.
#define TARVOK_EMBEDDED(name) #name, TarvokArtwork::name##_png, TarvokArtwork::name##_pngSize
#define TARVOK_DRAWN(name) #name, static_cast<const char*> (drawnStrip (#name).getData()), (int) drawnStrip (#name).getSize()

    // The images the generator draws: the single ones as embedded, the filmstrips whole.
    const EmbeddedImage embeddedImages[] = {
        { TARVOK_EMBEDDED (background), 1786, 1225, 1, Alpha::forbidden },
        { TARVOK_EMBEDDED (glow_overlay), 1786, 1225, 1, Alpha::required },
        { TARVOK_DRAWN (big_knob_strip), 475, 47975, 101, Alpha::required },
        { TARVOK_DRAWN (small_knob_strip), 220, 22220, 101, Alpha::required },
        { TARVOK_DRAWN (meter_strip), 139, 71306, 101, Alpha::required },
        { TARVOK_DRAWN (switch_strip), 77, 82, 2, Alpha::required },
        { TARVOK_DRAWN (lava_strip), 670, 20770, 31, Alpha::required },
        { TARVOK_EMBEDDED (clip_light_on), 197, 196, 1, Alpha::required },
        { TARVOK_EMBEDDED (clip_light_off), 144, 143, 1, Alpha::required },
        { TARVOK_EMBEDDED (bypass_off), 38, 38, 1, Alpha::required },
        { TARVOK_EMBEDDED (bypass_on), 38, 38, 1, Alpha::required },
        { TARVOK_EMBEDDED (maker_logo), 93, 54, 1, Alpha::required },
        { TARVOK_EMBEDDED (maker_logo_pressed), 93, 54, 1, Alpha::required },
        { TARVOK_EMBEDDED (size_button), 53, 54, 1, Alpha::required },
        { TARVOK_EMBEDDED (size_button_pressed), 53, 54, 1, Alpha::required },
        { TARVOK_EMBEDDED (settings_button), 53, 54, 1, Alpha::required },
        { TARVOK_EMBEDDED (settings_button_pressed), 53, 54, 1, Alpha::required },
        { TARVOK_EMBEDDED (product_logo), 140, 32, 1, Alpha::required },
        { TARVOK_EMBEDDED (product_logo_pressed), 140, 32, 1, Alpha::required },
    };

#undef TARVOK_DRAWN
#undef TARVOK_EMBEDDED

    // Each filmstrip's frames, one PNG file each, in "<strip>.frames".
    struct FramesFile { const char* stripName; const char* data; int size; };

    // Each strip name must also be a row of embeddedImages, because the frame count and the whole
    // strip to compare with are looked up there.
    const FramesFile framesFiles[] = {
        { "big_knob_strip", TarvokArtwork::big_knob_strip_frames, TarvokArtwork::big_knob_strip_framesSize },
        { "small_knob_strip", TarvokArtwork::small_knob_strip_frames, TarvokArtwork::small_knob_strip_framesSize },
        { "meter_strip", TarvokArtwork::meter_strip_frames, TarvokArtwork::meter_strip_framesSize },
        { "switch_strip", TarvokArtwork::switch_strip_frames, TarvokArtwork::switch_strip_framesSize },
        { "lava_strip", TarvokArtwork::lava_strip_frames, TarvokArtwork::lava_strip_framesSize },
    };

    // Gives a null image when the bytes can't be decoded, so callers that test the result itself
    // check isValid() first.
    juce::Image decode (const char* data, int size)
    {
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    juce::Image frameOf (const juce::Image& strip, int numFrames, int index)
    {
        auto frameHeight = strip.getHeight() / numFrames;
        return strip.getClippedImage ({ 0, index * frameHeight, strip.getWidth(), frameHeight });
    }

    // Mean of the premultiplied colour channels: transparent pixels count as black.
    double meanBrightness (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        double sum = 0.0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // getPixelColour() returns the colour without premultiplication, so the alpha
                // factor is applied here. An opaque white pixel adds 765, a fully transparent one
                // nothing whatever its colour.
                auto p = pixels.getPixelColour (x, y);
                sum += (p.getRed() + p.getGreen() + p.getBlue()) * p.getFloatAlpha();
            }

        return sum / (3.0 * image.getWidth() * image.getHeight());
    }

    // Mean absolute difference over the four channels, from 0 for equal images to 255. The loops
    // follow the size of the first image, so the second must be at least as large. Alpha counts as
    // a channel of its own and does not weight the colours.
    double meanDifference (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
        double sum = 0.0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
                sum += std::abs (ca.getRed() - cb.getRed()) + std::abs (ca.getGreen() - cb.getGreen())
                     + std::abs (ca.getBlue() - cb.getBlue()) + std::abs (ca.getAlpha() - cb.getAlpha());
            }

        return sum / (4.0 * a.getWidth() * a.getHeight());
    }

    // Pixels of the warm accent in the ring outside the knob body, where the value arc lights up.
    int countLitArcPixels (const juce::Image& frame)
    {
        // The ring is measured in fractions of half the frame's width, so one pair of limits fits
        // both knob sizes: 0.64 to 0.8 is 152 to 190 pixels from the centre in a 475-pixel frame,
        // and 70.4 to 88 in a 220-pixel one.
        const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readOnly);
        auto centre = frame.getBounds().toFloat().getCentre();
        auto halfSize = frame.getWidth() * 0.5f;
        int count = 0;

        for (int y = 0; y < frame.getHeight(); ++y)
            for (int x = 0; x < frame.getWidth(); ++x)
            {
                auto distance = centre.getDistanceFrom ({ x + 0.5f, y + 0.5f }) / halfSize;
                auto c = pixels.getPixelColour (x, y);
                // Red must exceed blue by more than 120, which keeps white and grey highlights out
                // of the count; the alpha limit drops faint glow.
                auto accent = c.getAlpha() > 200 && c.getRed() > 200 && c.getRed() > c.getBlue() + 120;
                count += accent && distance > 0.64f && distance < 0.8f ? 1 : 0;
            }

        return count;
    }

    // Zero means that the whole area is fully transparent. The area must lie inside the image, as
    // the pixel access is not clipped to it.
    int maxAlphaIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        int maxAlpha = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                maxAlpha = juce::jmax (maxAlpha, (int) pixels.getPixelColour (x, y).getAlpha());

        return maxAlpha;
    }

    // Centre and area of the solid part (the lamp body, not its translucent halo).
    struct SolidRegion
    {
        juce::Point<double> centre;
        int area = 0;
    };

    // Takes pixels with an alpha of 250 or more as solid and averages their positions. The centre
    // holds a plain sum until the division at the end; without a solid pixel it stays at the
    // origin with an area of 0.
    SolidRegion solidRegionOf (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        SolidRegion region;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixels.getPixelColour (x, y).getAlpha() >= 250)
                {
                    region.centre += { (double) x, (double) y };
                    ++region.area;
                }

        if (region.area > 0)
            region.centre /= (double) region.area;

        return region;
    }

    // Throws for a name that is not in the table, which makes the running test fail instead of
    // going on with a wrong image.
    const EmbeddedImage& embedded (const juce::String& name)
    {
        for (const auto& image : embeddedImages)
            if (name == image.name)
                return image;

        throw std::invalid_argument (name.toStdString());
    }

    juce::Image decodeEmbedded (const juce::String& name)
    {
        const auto& image = embedded (name);
        return decode (image.data, image.size);
    }
}

TEST (ArtworkImages, EveryImageHasItsSizeFrameLayoutAndAlpha)
{
    for (const auto& expected : embeddedImages)
    {
        SCOPED_TRACE (expected.name);
        auto image = decode (expected.data, expected.size);

        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), expected.width);
        EXPECT_EQ (image.getHeight(), expected.height);
        // frameOf() relies on this: with a remainder, its rounded-down frame height would make
        // later frames drift from their true positions.
        EXPECT_EQ (image.getHeight() % expected.numFrames, 0);
        EXPECT_EQ (image.hasAlphaChannel(), expected.alpha == Alpha::required);
    }
}

TEST (ArtworkImages, EverySingleImageIsAlsoEmbeddedReducedForEachWindowScaleAndNoFilmstripIs)
{
    // The window scales of the editor's size table. Filmstrips are reduced frame by frame
    // from their frames' files, as each frame is drawn: a copy of theirs would go unused.
    for (const auto* scale : { "0.36", "0.42", "0.5" })
    {
        for (const auto& full : embeddedImages)
        {
            const auto fileName = juce::String (full.name) + "-" + scale + ".png";
            SCOPED_TRACE (fileName);
            int size = 0;
            const char* data = nullptr;

            // Resources are looked up by original file name, since the resource names are C++
            // identifiers and can't hold the dash and dots of "bypass_on-0.42.png". Both lists
            // share one index, and getNamedResource() also sets the size.
            for (int i = 0; i < TarvokArtwork::namedResourceListSize; ++i)
                if (fileName == TarvokArtwork::originalFilenames[i])
                    data = TarvokArtwork::getNamedResource (TarvokArtwork::namedResourceList[i], size);

            if (full.numFrames > 1)
            {
                EXPECT_EQ (data, nullptr);
                continue;
            }

            ASSERT_NE (data, nullptr);
            const auto reduced = decode (data, size);
            const auto s = juce::String (scale).getFloatValue();

            ASSERT_TRUE (reduced.isValid());
            // The expected size is the full size times the scale, rounded: the background at 0.36
            // is 642.96 by 441, so 643 by 441 pixels.
            EXPECT_EQ (reduced.getWidth(), juce::roundToInt ((float) full.width * s));
            EXPECT_EQ (reduced.getHeight(), juce::roundToInt ((float) full.height * s));
            EXPECT_EQ (reduced.hasAlphaChannel(), full.alpha == Alpha::required);

            // The same picture: area averaging keeps the mean brightness.
            EXPECT_NEAR (meanBrightness (reduced), meanBrightness (decode (full.data, full.size)), 1.0);
        }
    }
}

TEST (ArtworkImages, EveryFilmstripIsAlsoEmbeddedFrameByFrameWithTheSamePixels)
{
    // The frames file: the number of frames, each frame's length (32-bit big endian), then
    // each frame as a PNG file of its own.
    for (const auto& framesFile : framesFiles)
    {
        SCOPED_TRACE (framesFile.stripName);
        const auto& strip = embedded (framesFile.stripName);
        const auto whole = decode (strip.data, strip.size);
        const auto* bytes = reinterpret_cast<const juce::uint8*> (framesFile.data);
        const auto readInt = [bytes] (int offset) { return (int) juce::ByteOrder::bigEndianInt (bytes + offset); };

        // Must hold before the table is read, because the start of the first PNG is worked out
        // from the expected count: 4 + 4 * 2 = 12 bytes for the switch strip, 408 for a strip of
        // 101 frames.
        ASSERT_EQ (readInt (0), strip.numFrames);
        auto position = 4 + 4 * strip.numFrames;

        for (int i = 0; i < strip.numFrames; ++i)
        {
            const auto length = readInt (4 + 4 * i);
            const auto frame = decode (framesFile.data + position, length);
            const auto expected = frameOf (whole, strip.numFrames, i);
            position += length;

            ASSERT_EQ (frame.getBounds(), expected.getBounds()) << "frame " << i;
            ASSERT_EQ (frame.hasAlphaChannel(), whole.hasAlphaChannel());
            // Lines are compared one at a time and only over their visible pixels, as the two
            // images may have different line strides.
            const juce::Image::BitmapData got (frame, juce::Image::BitmapData::readOnly), want (expected, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < frame.getHeight(); ++y)
                ASSERT_EQ (std::memcmp (got.getLinePointer (y), want.getLinePointer (y), (size_t) (frame.getWidth() * got.pixelStride)), 0)
                    << "frame " << i << ", line " << y;
        }

        // The lengths must add up to the exact end of the file, with no bytes left over.
        EXPECT_EQ (position, framesFile.size);
    }
}

TEST (ArtworkImages, KnobStripsLightMoreArcAsTheValueRises)
{
    for (auto* name : { "big_knob_strip", "small_knob_strip" })
    {
        SCOPED_TRACE (name);
        auto strip = decodeEmbedded (name);

        EXPECT_EQ (countLitArcPixels (frameOf (strip, 101, 0)), 0);
        // Starting from 0 means that frame 25 must already light at least one pixel; after that
        // each sampled frame must light strictly more than the one before.
        auto previous = 0;

        for (int index : { 25, 50, 75, 100 })
        {
            auto lit = countLitArcPixels (frameOf (strip, 101, index));
            EXPECT_GT (lit, previous) << "frame " << index;
            previous = lit;
        }
    }
}

// The spots are button positions minus the position of the knob's frame. The last one spans 200 to
// 277 across and 412 to 453 down, so it lies inside the 475-pixel frame as maxAlphaIn() needs.
TEST (ArtworkImages, BigKnobsLeaveTheSpotsOfTheButtonsOnTopOfThemClear)
{
    // Design positions of the stage switches and the mode switch, relative to their knob's frame.
    const juce::Rectangle<int> clearSpots[] = {
        { 256 - 100, 363 - 341, 38, 38 },
        { 1387 - 1210, 363 - 341, 38, 38 },
        { 1410 - 1210, 753 - 341, 77, 41 },
    };
    auto strip = decodeEmbedded ("big_knob_strip");

    for (int index : { 0, 50, 100 })
        for (auto spot : clearSpots)
            EXPECT_EQ (maxAlphaIn (frameOf (strip, 101, index), spot), 0) << "frame " << index << " at " << spot.toString();
}

TEST (ArtworkImages, MeterLightsFromDarkToFull)
{
    auto strip = decodeEmbedded ("meter_strip");
    auto empty = meanBrightness (frameOf (strip, 101, 0));
    auto half = meanBrightness (frameOf (strip, 101, 50));
    auto full = meanBrightness (frameOf (strip, 101, 100));

    EXPECT_LT (empty, half);
    EXPECT_LT (half, full);
}

TEST (ArtworkImages, LavaBrightensFromEmberToGlowAndChangesSmoothly)
{
    auto strip = decodeEmbedded ("lava_strip");
    EXPECT_GT (meanBrightness (frameOf (strip, 31, 30)), 2.0 * meanBrightness (frameOf (strip, 31, 0)));

    // Neighbouring frames must be close, or sweeping through them flickers.
    auto wholeRange = meanDifference (frameOf (strip, 31, 0), frameOf (strip, 31, 30));

    // The limit is 15% of the difference between the first and last frames. Thirty equal steps
    // along a straight fade would be about 3.3% each, so uneven steps pass but a jump does not.
    for (int i = 0; i < 30; ++i)
        EXPECT_LT (meanDifference (frameOf (strip, 31, i), frameOf (strip, 31, i + 1)), wholeRange * 0.15) << "frames " << i << " and " << i + 1;
}

TEST (ArtworkImages, TwoStateImagesDifferBetweenTheirStates)
{
    const std::pair<const char*, const char*> pairs[] = {
        { "bypass_off", "bypass_on" },
        { "maker_logo", "maker_logo_pressed" },
        { "size_button", "size_button_pressed" },
        { "settings_button", "settings_button_pressed" },
        { "product_logo", "product_logo_pressed" },
    };

    // Both images of a pair have the same size in the table, as meanDifference() requires. The
    // clip lights differ in size and have their own test below.
    for (auto [normal, pressed] : pairs)
        EXPECT_GT (meanDifference (decodeEmbedded (normal), decodeEmbedded (pressed)), 1.0) << normal;

    auto switchStrip = decodeEmbedded ("switch_strip");
    EXPECT_GT (meanDifference (frameOf (switchStrip, 2, 0), frameOf (switchStrip, 2, 1)), 1.0);
}

TEST (ArtworkImages, UnlitClipLampLinesUpWithTheLitOneOnceScaledIntoItsBounds)
{
    auto lit = decodeEmbedded ("clip_light_on");
    auto unlit = decodeEmbedded ("clip_light_off");

    // What the window's image component does with the smaller image in the lit image's bounds.
    juce::Image shown (juce::Image::ARGB, lit.getWidth(), lit.getHeight(), true);
    {
        // The inner scope ends the Graphics object, and with it any pending drawing, before the
        // pixels are read.
        juce::Graphics g (shown);
        // Centred placement keeps the proportions: the 144 by 143 image grows by 197 / 144, about
        // 1.368, to roughly 197 by 195.6 pixels.
        g.drawImage (unlit, lit.getBounds().toFloat(), juce::RectanglePlacement::centred);
    }

    auto litLamp = solidRegionOf (lit);
    auto unlitLamp = solidRegionOf (shown);

    // Makes sure that a real lamp body was found, so the centre means something and the ratio
    // below does not divide by zero.
    ASSERT_GT (litLamp.area, 1000);
    EXPECT_LT (litLamp.centre.getDistanceFrom (unlitLamp.centre), 1.0);
    EXPECT_NEAR ((double) unlitLamp.area / litLamp.area, 1.0, 0.06);
}

TEST (ArtworkImages, GeneratorRedrawsTheEmbeddedBytesExactly)
{
    // Used only for a unique path, which the generator receives as its output folder. The log is
    // placed beside that folder, not in it.
    juce::TemporaryFile folder;
    const auto log = folder.getFile().getSiblingFile (folder.getFile().getFileName() + ".log");
    const auto exit = ChildProgram::run ({ TARVOK_ARTGEN_PATH, folder.getFile().getFullPathName(), TARVOK_ART_FONT_PATH },
                                         { {}, {}, log, {} });
    // On failure the test stops here with the generator's output in the message, and the log is
    // not deleted.
    ASSERT_TRUE (exit.succeeded()) << "the generator ended with " << exit << ":\n" << log.loadFileAsString();
    log.deleteFile();

    for (const auto& expected : embeddedImages)
    {
        juce::MemoryBlock redrawn;
        // A file the generator did not write leaves the block empty, so the comparison fails and
        // names the image. For filmstrips the expected bytes are those of the build's own drawing.
        folder.getFile().getChildFile (juce::String (expected.name) + ".png").loadFileAsData (redrawn);
        EXPECT_TRUE (redrawn.matches (expected.data, (size_t) expected.size)) << expected.name;
    }

    for (const auto& expected : framesFiles)
    {
        juce::MemoryBlock redrawn;
        folder.getFile().getChildFile (juce::String (expected.stripName) + ".frames").loadFileAsData (redrawn);
        EXPECT_TRUE (redrawn.matches (expected.data, (size_t) expected.size)) << expected.stripName << ".frames";
    }

    // The folder is removed with its contents here, because the deletion done by TemporaryFile
    // does not remove a folder that still holds files.
    folder.getFile().deleteRecursively();
}
