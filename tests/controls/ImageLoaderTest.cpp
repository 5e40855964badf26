#include <gtest/gtest.h>

#include "FilmstripImages.h"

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
