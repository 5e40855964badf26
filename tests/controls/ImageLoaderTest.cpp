#include <gtest/gtest.h>

#include "FilmstripImages.h"
#include "ResidentMemory.h"

#include <thread>

using namespace juce;

namespace
{
VRXImageLoader& loader() { return *VRXImageLoader::getInstance(); }
}

TEST (VRXImageLoader, UnregisteredNameGivesNullImage)
{
    EXPECT_TRUE (loader().getImage ("LOADER_NEVER_REGISTERED").isNull());
}

TEST (VRXImageLoader, DecodesEachEntryOnceAndSharesThePixels)
{
    FilmstripImages::registerStrip ("LOADER_SHARED", FilmstripImages::makeStrip (3, 6, 5));

    const auto first = loader().getImage ("LOADER_SHARED");
    const auto second = loader().getImage ("LOADER_SHARED");

    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), 6);
    EXPECT_EQ (first.getHeight(), 15);
    EXPECT_EQ (first.getPixelData(), second.getPixelData());

    const VRXLookAndFeel one ("LOADER_SHARED", 3), other ("LOADER_SHARED", 3);
    EXPECT_EQ (one.stripImage.getPixelData(), first.getPixelData());
    EXPECT_EQ (one.stripImageHiRes.getPixelData(), first.getPixelData());
    EXPECT_EQ (other.stripImage.getPixelData(), first.getPixelData());
}

TEST (VRXImageLoader, RegisteringANameAgainKeepsTheFirstEntry)
{
    FilmstripImages::registerStrip ("LOADER_TWICE", FilmstripImages::makeStrip (2, 4, 4, 10));
    FilmstripImages::registerStrip ("LOADER_TWICE", FilmstripImages::makeStrip (2, 4, 4, 200));

    const auto image = loader().getImage ("LOADER_TWICE");

    EXPECT_EQ (image.getPixelAt (1, 1), FilmstripImages::frameColour (0, 10));
}

TEST (VRXImageLoader, FrameOfASwitchStripIsTheSecondHalfSharingPixels)
{
    FilmstripImages::registerStrip ("LOADER_SWITCH", FilmstripImages::makeStrip (2, 77, 41));
    VRXLookAndFeel switchStrip ("LOADER_SWITCH", 2);

    EXPECT_EQ (switchStrip.frameWidth, 77);
    EXPECT_EQ (switchStrip.frameHeight, 41);

    auto frame = loader().getFrame (switchStrip, 1, false);

    EXPECT_EQ (frame.getBounds(), Rectangle<int> (77, 41));
    EXPECT_EQ (frame.getPixelAt (0, 0), FilmstripImages::frameColour (1, 40));
    EXPECT_EQ (frame.getPixelAt (76, 40), FilmstripImages::frameColour (1, 40));

    frame.setPixelAt (0, 0, Colours::white);
    EXPECT_EQ (switchStrip.stripImage.getPixelAt (0, 41), Colours::white);
}

TEST (VRXImageLoader, FrameOfAHorizontalStripIsTakenSideBySide)
{
    VRXLookAndFeel strip ("LOADER_NEVER_REGISTERED", 3);
    strip.stripImage = Image (Image::ARGB, 30, 10, true);
    strip.stripImage.clear ({ 10, 0, 10, 10 }, Colours::red);
    strip.horizontal = true;
    strip.frameWidth = 10;
    strip.frameHeight = 10;

    const auto frame = loader().getFrame (strip, 1, false);

    EXPECT_EQ (frame.getBounds(), Rectangle<int> (10, 10));
    EXPECT_EQ (frame.getPixelAt (0, 0), Colours::red);
    EXPECT_EQ (frame.getPixelAt (9, 9), Colours::red);
}

TEST (VRXImageLoader, ACopyServesTheScaleItWasMadeForAndAnyOtherScaleGetsOneReducedAtDecode)
{
    // Full resolution 40 pixels wide, reduced copies for 0.5 (20) and 0.25 (10); any other
    // scale below 1 gets the full-resolution image reduced to it (a copy of another scale
    // would be resampled at every paint), and from 1 up the full-resolution image itself.
    FilmstripImages::registerStrip ("LOADER_SCALED", FilmstripImages::makeStrip (1, 40, 40));
    FilmstripImages::registerScaledStrip ("LOADER_SCALED", 0.5f, FilmstripImages::makeStrip (1, 20, 20));
    FilmstripImages::registerScaledStrip ("LOADER_SCALED", 0.25f, FilmstripImages::makeStrip (1, 10, 10));

    const std::tuple<float, int, float> cases[] = {
        { 0.1f, 4, 0.1f }, { 0.25f, 10, 0.25f }, { 0.3f, 12, 0.3f }, { 0.45f, 18, 0.45f }, { 0.5f, 20, 0.5f },
        { 0.84f, 34, 0.84f }, { 1.0f, 40, 1.0f }, { 2.0f, 40, 1.0f },
    };

    for (const auto& [scale, width, madeFor] : cases)
    {
        EXPECT_EQ (loader().getImage ("LOADER_SCALED", scale).getWidth(), width) << scale;
        EXPECT_FLOAT_EQ (loader().getImageScale ("LOADER_SCALED", scale), madeFor) << scale;
    }

    EXPECT_EQ (loader().getImage ("LOADER_SCALED").getWidth(), 40);
    EXPECT_EQ (loader().getDesignBounds ("LOADER_SCALED"), Rectangle<int> (40, 40));

    // The look-and-feel keeps design frame sizes and draws from the copy.
    const VRXLookAndFeel reduced ("LOADER_SCALED", 1, 0.5f);
    EXPECT_EQ (reduced.frameWidth, 40);
    EXPECT_EQ (reduced.stripImage.getWidth(), 20);
    EXPECT_TRUE (reduced.stripImageHiRes.isNull());
}

TEST (VRXImageLoader, RegisteringAgainAddsNoEntries)
{
    FilmstripImages::registerStrip ("LOADER_AGAIN", FilmstripImages::makeStrip (1, 4, 4));
    FilmstripImages::registerScaledStrip ("LOADER_AGAIN", 0.5f, FilmstripImages::makeStrip (1, 2, 2));
    const auto entries = loader().getNumEntries();

    FilmstripImages::registerStrip ("LOADER_AGAIN", FilmstripImages::makeStrip (1, 4, 4));
    FilmstripImages::registerScaledStrip ("LOADER_AGAIN", 0.5f, FilmstripImages::makeStrip (1, 2, 2));

    EXPECT_EQ (loader().getNumEntries(), entries);
}

TEST (VRXImageLoader, ThreadsAskingAtOnceShareOneDecodedImageEach)
{
    StringArray names;

    for (int i = 0; i < 6; ++i)
    {
        names.add ("LOADER_THREADS_" + String (i));
        FilmstripImages::registerStrip (names[i], FilmstripImages::makeStrip (4, 64 + i, 64));
    }

    std::vector<std::vector<Image>> seen (4);
    std::vector<std::thread> threads;

    for (auto& images : seen)
        threads.emplace_back ([&names, &images] { for (const auto& name : names) images.push_back (loader().getImage (name)); });

    loader().decodeInParallel (names, 1.0f);

    for (auto& thread : threads)
        thread.join();

    for (int i = 0; i < names.size(); ++i)
    {
        const auto decoded = loader().getImage (names[i]);
        EXPECT_EQ (decoded.getWidth(), 64 + i);

        for (const auto& images : seen)
            EXPECT_EQ (images[(size_t) i].getPixelData(), decoded.getPixelData()) << names[i];
    }
}

TEST (VRXImageLoader, UnusedPixelsAreReleasedAndDecodedAgainWhenAskedFor)
{
    FilmstripImages::registerStrip ("LOADER_RELEASE", FilmstripImages::makeStrip (2, 8, 8));
    auto held = loader().getImage ("LOADER_RELEASE");
    const auto* pixels = held.getPixelData();

    loader().releaseUnusedImages();
    EXPECT_EQ (loader().getImage ("LOADER_RELEASE").getPixelData(), pixels);

    held = {};
    loader().releaseUnusedImages();
    const auto again = loader().getImage ("LOADER_RELEASE");
    EXPECT_TRUE (again.isValid());
    EXPECT_EQ (again.getPixelAt (1, 9), FilmstripImages::frameColour (1, 40));
}

TEST (VRXImageLoader, AScaleWithoutACopyGetsTheFullResolutionStripReducedFrameByFrameOnce)
{
    // Five flat frames of 40 x 30: a strip reduced as a whole would blend neighbouring frames
    // at their borders and, where 30 x scale is no whole number, let the frames drift.
    constexpr int numFrames = 5;
    FilmstripImages::registerStrip ("LOADER_REDUCED", FilmstripImages::makeStrip (numFrames, 40, 30), numFrames);

    for (const auto& [scale, frameWidth, frameHeight] : { std::tuple { 0.5f, 20, 15 }, std::tuple { 0.84f, 34, 25 }, std::tuple { 0.3f, 12, 9 } })
    {
        SCOPED_TRACE (scale);
        const auto reduced = loader().getImage ("LOADER_REDUCED", scale);

        ASSERT_EQ (reduced.getBounds(), Rectangle<int> (frameWidth, frameHeight * numFrames));
        EXPECT_FLOAT_EQ (loader().getImageScale ("LOADER_REDUCED", scale), scale);
        EXPECT_EQ (loader().getImage ("LOADER_REDUCED", scale).getPixelData(), reduced.getPixelData());

        for (int y = 0; y < reduced.getHeight(); ++y)
            for (int x = 0; x < reduced.getWidth(); ++x)
                ASSERT_EQ (reduced.getPixelAt (x, y), FilmstripImages::frameColour (y / frameHeight, 40)) << x << ", " << y;
    }

    EXPECT_EQ (loader().getImage ("LOADER_REDUCED").getHeight(), 30 * numFrames);
}

TEST (VRXImageLoader, AStripReducedAtDecodeIsDrawnPixelForPixel)
{
    // Frames of 10 pixels with a pattern that resampling would blend, drawn at 0.84 (8.4, so 8 pixels).
    Image strip (Image::ARGB, 10, 10 * 3, true);
    for (int y = 0; y < strip.getHeight(); ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            strip.setPixelAt (x, y, (x + y) % 2 == 0 ? Colours::white : Colour ((uint8) (y / 10), 0, 90));
    FilmstripImages::registerStrip ("LOADER_DRAWN", strip, 3);

    VRXLookAndFeel lookAndFeel ("LOADER_DRAWN", 3, 0.84f);
    Slider slider;
    Image painted (Image::ARGB, 8, 8, true);
    {
        Graphics g (painted);
        g.addTransform (AffineTransform::scale (0.84f));
        lookAndFeel.drawRotarySlider (g, 0, 0, 10, 10, 0.5f, 0.0f, 5.0f, slider);
    }

    const auto frame = loader().getFrame (lookAndFeel, 1, false);
    ASSERT_EQ (frame.getBounds(), Rectangle<int> (8, 8));

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ (painted.getPixelAt (x, y), frame.getPixelAt (x, y)) << x << ", " << y;
}

namespace
{
// Frames of 10 pixels, each with its own checker pattern that reduction blends.
Image patternedStrip (int numFrames)
{
    Image strip (Image::ARGB, 10, 10 * numFrames, true);

    for (int y = 0; y < strip.getHeight(); ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            strip.setPixelAt (x, y, (x + y) % 2 == 0 ? Colours::white.withAlpha ((uint8) 200) : Colour ((uint8) (y / 10 * 60), 0, 90));

    return strip;
}

void expectSamePixels (const Image& got, const Image& expected, const String& what)
{
    ASSERT_EQ (got.getBounds(), expected.getBounds()) << what;

    for (int y = 0; y < got.getHeight(); ++y)
        for (int x = 0; x < got.getWidth(); ++x)
            ASSERT_EQ (got.getPixelAt (x, y), expected.getPixelAt (x, y)) << what << " at " << x << ", " << y;
}
}

TEST (VRXImageLoader, AStripWithFramesOfItsOwnDecodesOnlyTheFramesDrawnWithThePixelsOfTheWholeStrip)
{
    // The same strip twice, once with its frames registered: the whole strip, reduced as a
    // whole, is what the frames must give, even where a copy was made in advance (here one
    // of plain frames, which would show if it were drawn).
    constexpr int numFrames = 4;
    const auto strip = patternedStrip (numFrames);
    FilmstripImages::registerStrip ("LOADER_FRAMED", strip, numFrames);
    FilmstripImages::registerFrames ("LOADER_FRAMED", FilmstripImages::framesFile (strip, numFrames));
    FilmstripImages::registerScaledStrip ("LOADER_FRAMED", 0.42f, FilmstripImages::makeStrip (numFrames, 4, 4));
    FilmstripImages::registerStrip ("LOADER_WHOLE", strip, numFrames);

    for (const auto scale : { 1.0f, 0.84f, 0.63f, 0.42f })
    {
        SCOPED_TRACE (scale);
        VRXLookAndFeel framed ("LOADER_FRAMED", numFrames, scale), whole ("LOADER_WHOLE", numFrames, scale);
        ASSERT_EQ (framed.stripImage.getBounds(), whole.stripImage.getBounds());
        EXPECT_FLOAT_EQ (loader().getImageScale ("LOADER_FRAMED", scale), scale);

        // Nothing is decoded before it is drawn.
        const auto lastFrame = VRXFilmstripFrames::frameOf (framed.stripImage, numFrames, numFrames - 1);
        EXPECT_EQ (lastFrame.getPixelAt (0, 0), Colours::transparentBlack);

        for (int i = 0; i < numFrames; ++i)
            expectSamePixels (loader().getFrame (framed, i, scale >= 1.0f), loader().getFrame (whole, i, scale >= 1.0f), "frame " + String (i));
    }

    // Asked for as a whole, the full-resolution strip comes complete.
    expectSamePixels (loader().getImage ("LOADER_FRAMED"), loader().getImage ("LOADER_WHOLE"), "whole strip");
}

TEST (VRXImageLoader, AFramesFileThatDoesNotFitItsStripIsIgnored)
{
    constexpr int numFrames = 3;
    const auto strip = patternedStrip (numFrames);
    const auto good = FilmstripImages::framesFile (strip, numFrames);

    auto truncated = good;
    truncated.setSize (good.getSize() - 10);
    auto otherCount = FilmstripImages::framesFile (strip.getClippedImage ({ 0, 0, 10, 20 }), 2);
    // A count whose table would end past the file (and past the largest int), before lengths
    // of one byte that would lead the reading on beyond the end.
    juce::MemoryOutputStream countPastTheEnd;
    for (const auto value : { 0x40000000, 1, 1 })
        countPastTheEnd.writeIntBigEndian (value);
    const std::pair<const char*, juce::MemoryBlock> cases[] = { { "truncated", truncated },
                                                                { "other frame count", otherCount },
                                                                { "count past the end", countPastTheEnd.getMemoryBlock() },
                                                                { "empty", {} } };

    for (const auto& [what, file] : cases)
    {
        SCOPED_TRACE (what);
        const auto name = "LOADER_BAD_FRAMES_" + String (what).removeCharacters (" ");
        FilmstripImages::registerStrip (name, strip, numFrames);
        FilmstripImages::registerFrames (name, file);

        // Drawn from the whole strip instead, complete from the start.
        const VRXLookAndFeel lookAndFeel (name, numFrames, 0.84f);
        const auto expected = VRXImageScaler::reduceStrip (loader().getImage (name), numFrames, 0.84f);
        expectSamePixels (lookAndFeel.stripImage, expected, "strip");
    }
}

TEST (VRXReservedPixelData, AStripHoldsMemoryOnlyForTheFramesWritten)
{
    // Freeing a large mapped block makes glibc serve blocks up to its size from the heap,
    // where memory given back before is cleared, and so held, whole: a strip allocated there
    // would hold every frame at once.
    void* volatile mapped = std::calloc (1, 31 << 20);
    std::free (mapped);
    void* volatile fromHeap = std::malloc (27 << 20);
    std::free (fromHeap);

    constexpr int width = 400, frameHeight = 400, numFrames = 40; // 25.6 MB of ARGB pixels
    const auto before = residentKilobytes();
    auto strip = VRXReservedPixelData::makeImage (Image::ARGB, width, frameHeight * numFrames);
    strip.clear ({ 0, 7 * frameHeight, width, frameHeight }, Colours::orange);

    // The frame written and nothing much else.
   #if ! TARVOK_ADDRESS_SANITIZER
    EXPECT_LT (residentKilobytes() - before, 8 * 1024);
   #endif

    EXPECT_EQ (strip.getPixelAt (5, 7 * frameHeight + 5), Colours::orange);
    EXPECT_EQ (strip.getPixelAt (5, 8 * frameHeight + 5), Colours::transparentBlack);

    // A copy is an ordinary image with the same pixels.
    const auto copy = strip.createCopy();
    EXPECT_EQ (copy.getPixelAt (width - 1, 7 * frameHeight), Colours::orange);
    EXPECT_EQ (copy.getPixelAt (0, 0), Colours::transparentBlack);
}
