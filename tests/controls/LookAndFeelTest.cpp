/*
 * Paints through the look-and-feel into small in-memory images and reads pixels back to learn
 * which filmstrip frame, colour or outline was drawn. Strips whose frames can be told apart are
 * registered under a name first, and a VRXLookAndFeel built from that name then draws them,
 * directly for a knob or through a FilmstripComponent. The repaint tests put a counting cached
 * image into the component and call its timer callback by hand, so they need no running timer. The
 * last tests compare VRXImageComponent with a reference drawing, pixel by pixel.
 */
#include <gtest/gtest.h>

#include "FilmstripImages.h"

using namespace juce;

namespace
{
// Side of a square frame in pixels. The helpers paint at this size too, so at scale 1 one strip
// pixel lands on one image pixel.
constexpr int frameSize = 8;

struct FrameCase
{
    int numFrames;
    float position;
    // Added after truncation, and the sum stops at the last frame: 0.999 of 101 frames gives 99,
    // and 99 + 5 is expected to show 100.
    int frameOffset;
    bool reversed;
    int expectedFrame;
};

const FrameCase frameCases[] = {
    { 101, 0.0f,   0, false, 0 },
    { 101, 0.5f,   0, false, 50 },
    { 101, 0.999f, 0, false, 99 },
    { 101, 1.0f,   0, false, 100 },
    { 2,   0.999f, 0, false, 0 },
    { 2,   1.0f,   0, false, 1 },
    { 101, 0.5f,   3, false, 53 },
    { 101, 0.999f, 5, false, 100 },
    { 101, 0.25f,  0, true,  75 },
    { 101, 1.0f,   0, true,  0 },
    { 101, 0.0f,   0, true,  100 },
};

// The frame count is part of the name, so both strips stay registered side by side and each case
// finds its own.
String stripName (int numFrames) { return "LAF_STRIP_" + String (numFrames); }

void registerStrips()
{
    // A static local is initialised once per process, so each test can call this first, in
    // whatever order or alone, and the strips are registered a single time.
    static const bool registered = []
    {
        for (auto frames : { 2, 101 })
            FilmstripImages::registerStrip (stripName (frames), FilmstripImages::makeStrip (frames, frameSize, frameSize));
        return true;
    }();
    ignoreUnused (registered);
}

// The image grows with the scale and the transform grows the drawing to match, so the knob fills
// the image at each scale: at 2, the 8-unit frame covers 16 pixels.
Image paintKnob (VRXLookAndFeel& lookAndFeel, float position, float scale = 1.0f)
{
    Slider slider;
    Image image (Image::ARGB, roundToInt (frameSize * scale), roundToInt (frameSize * scale), true);
    Graphics g (image);
    g.addTransform (AffineTransform::scale (scale));
    lookAndFeel.drawRotarySlider (g, 0, 0, frameSize, frameSize, position, 0.0f, 5.0f, slider);
    return image;
}

// Calls paint directly, without a parent or window, so the result holds just what the component
// itself draws.
Image paintFilmstrip (VRXLookAndFeel& lookAndFeel, float value)
{
    VRX::FilmstripComponent filmstrip;
    filmstrip.setBounds (0, 0, frameSize, frameSize);
    filmstrip.setLookAndFeel (&lookAndFeel);
    filmstrip.setValue (value);

    Image image (Image::ARGB, frameSize, frameSize, true);
    Graphics g (image);
    filmstrip.paint (g);
    // The look-and-feel belongs to the caller, so the component lets go of it before it is
    // destroyed.
    filmstrip.setLookAndFeel (nullptr);
    return image;
}

/** A 40 x 40 picture, fully transparent but for random, partly transparent pixels in the content area. */
Image makePictureWithMargin (Rectangle<int> content, int64 seed)
{
    Image picture (Image::ARGB, 40, 40, true);
    // A fixed seed gives the same picture on each run, so a failure can be repeated.
    Random random (seed);

    // Alpha runs from 1 to 255, never 0, so each content pixel counts as visible and the visible
    // bounds are exactly the content rectangle.
    for (int y = content.getY(); y < content.getBottom(); ++y)
        for (int x = content.getX(); x < content.getRight(); ++x)
            picture.setPixelAt (x, y, Colour ((uint8) random.nextInt (256), (uint8) random.nextInt (256),
                                              (uint8) random.nextInt (256), (uint8) (1 + random.nextInt (255))));

    return picture;
}

// Looks at alpha alone, since the colour of a fully transparent pixel doesn't show. An image
// without pixels counts as blank.
bool isBlank (const Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}
}

TEST (VRXLookAndFeel, KnobAndFilmstripShowTheTruncatedFrame)
{
    registerStrips();

    for (const auto& c : frameCases)
    {
        SCOPED_TRACE ("frames " + std::to_string (c.numFrames) + ", position " + std::to_string (c.position)
                      + ", offset " + std::to_string (c.frameOffset) + (c.reversed ? ", reversed" : ""));

        VRXLookAndFeel lookAndFeel (stripName (c.numFrames), c.numFrames);
        lookAndFeel.frameOffset = c.frameOffset;
        lookAndFeel.reversed = c.reversed;

        // frameShownAt reads the frame's number back from the painted pixels, so the strip must be
        // one that makeStrip produced.
        EXPECT_EQ (FilmstripImages::frameShownAt (paintKnob (lookAndFeel, c.position)), c.expectedFrame);

        // The display component has no reversed mode of its own.
        if (! c.reversed)
        {
            EXPECT_EQ (FilmstripImages::frameShownAt (paintFilmstrip (lookAndFeel, c.position)), c.expectedFrame);
        }
    }
}

/** Counts the repaints asked of the component it is installed in, and draws nothing. */
struct RepaintCounter : CachedComponentImage
{
    int repaints = 0;
    // Set by partial repaints alone. After a whole repaint it still holds the older area, so check
    // lastWasWhole before reading it.
    Rectangle<int> lastArea;
    bool lastWasWhole = false;

    void paint (Graphics&) override {}
    // JUCE calls this for a repaint of the whole component and invalidate for a part of it.
    // Returning true lets the request travel on to the parent as usual.
    bool invalidateAll() override { ++repaints; lastWasWhole = true; return true; }
    bool invalidate (const Rectangle<int>& area) override { ++repaints; lastArea = area; lastWasWhole = false; return true; }
    void releaseResources() override {}
};

TEST (VRXLookAndFeel, FilmstripRepaintsOnlyForAnotherFrame)
{
    registerStrips();
    VRXLookAndFeel lookAndFeel (stripName (101), 101);

    // tickedBefore tells whether a timer tick has already settled on a frame for the shown value,
    // which is what the next tick compares with.
    struct Case { float shown, next; bool tickedBefore, repaints; };
    const Case cases[] = {
        { 0.5f, 0.505f, true,  false }, // frame 50 either way
        { 0.5f, 0.52f,  true,  true },  // frame 52
        { 0.5f, 0.499f, true,  true },  // frame 49
        { 0.5f, 0.505f, false, true },  // the first tick draws what the value picks
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.shown) + " to " + std::to_string (c.next) + (c.tickedBefore ? "" : ", first tick"));
        VRX::FilmstripComponent filmstrip;
        filmstrip.setBounds (0, 0, frameSize, frameSize);
        filmstrip.setVisible (true);
        filmstrip.setLookAndFeel (&lookAndFeel);
        filmstrip.setValue (c.shown);

        if (c.tickedBefore)
            filmstrip.timerCallback();

        // The component takes ownership of the counter, so nothing here deletes it and the pointer
        // is good only while the component lives.
        auto* counter = new RepaintCounter();
        filmstrip.setCachedComponentImage (counter); // which repaints once itself
        // Taken after installation, so that the repaint caused by installing is left out of the
        // difference.
        const auto before = counter->repaints;
        filmstrip.setValue (c.next);
        filmstrip.timerCallback();

        EXPECT_EQ (counter->repaints - before, c.repaints ? 1 : 0);
        // The tick must clear the flag even when the frame stays the same and no repaint is asked
        // for.
        EXPECT_FALSE (filmstrip.dirty);
        filmstrip.setLookAndFeel (nullptr);
    }
}

TEST (VRXLookAndFeel, FilmstripRepaintsWhereFramesDrawAndNowhereElse)
{
    // Three 40-pixel frames, each a 6-pixel square in a place of its own, the rest transparent.
    constexpr int numFrames = 3, size = 40;
    // Top left corners within a frame. They lie apart, so an area that covers just the newest
    // frame would miss another square.
    const Point<int> squares[] = { { 2, 3 }, { 30, 28 }, { 17, 4 } };
    Image strip (Image::ARGB, size, size * numFrames, true);

    for (int i = 0; i < numFrames; ++i)
        strip.clear ({ squares[i].x, i * size + squares[i].y, 6, 6 }, Colours::orange);

    FilmstripImages::registerStrip ("LAF_SQUARES", strip, numFrames);
    VRXLookAndFeel lookAndFeel ("LAF_SQUARES", numFrames);

    VRX::FilmstripComponent filmstrip;
    filmstrip.setBounds (0, 0, size, size);
    filmstrip.setVisible (true);
    filmstrip.setLookAndFeel (&lookAndFeel);
    auto* counter = new RepaintCounter();
    filmstrip.setCachedComponentImage (counter);

    // The image is thrown away. Painting is done for its effect on the component, which remembers
    // where the frames it drew left pixels. With three frames, 0, 0.5 and 1 pick frames 0, 1 and
    // 2.
    const auto paintFrameAt = [&filmstrip] (float value)
    {
        filmstrip.setValue (value);
        Image image (Image::ARGB, size, size, true);
        Graphics g (image);
        filmstrip.paint (g);
    };

    // Nothing drawn yet: the whole component.
    filmstrip.setValue (0.0f);
    filmstrip.timerCallback();
    EXPECT_TRUE (counter->lastWasWhole);

    // Then the squares of every frame drawn so far and of the new one, and little else.
    paintFrameAt (0.0f);
    paintFrameAt (0.5f);
    filmstrip.setValue (1.0f);
    filmstrip.timerCallback();
    // A whole repaint leaves lastArea stale, so the checks below would mean nothing after one.
    ASSERT_FALSE (counter->lastWasWhole);

    for (const auto& square : squares)
        EXPECT_TRUE (counter->lastArea.contains (Rectangle<int> (square.x, square.y, 6, 6))) << square.toString();

    // The smallest rectangle around the three squares runs from (2, 3) to (36, 34), 34 * 31 = 1054
    // pixels of the frame's 1600, which leaves room for a small margin.
    EXPECT_LT (counter->lastArea.getWidth() * counter->lastArea.getHeight(), size * size);

    // A resize empties the buffered image: what frames drew before it no longer counts.
    filmstrip.setBounds (0, 0, size / 2, size / 2);
    paintFrameAt (1.0f);
    filmstrip.setValue (0.0f);
    filmstrip.timerCallback();
    ASSERT_FALSE (counter->lastWasWhole);
    // The bound is now the halved component, 20 * 20 = 400 pixels.
    EXPECT_LT (counter->lastArea.getWidth() * counter->lastArea.getHeight(), (size / 2) * (size / 2));
    filmstrip.setLookAndFeel (nullptr);
}

TEST (VRXLookAndFeel, FrameSizeComesFromTheStrip)
{
    // The strip is one column of frames, so the frame height is 71306 / 101 = 706 and the width is
    // that of the strip.
    FilmstripImages::registerStrip ("LAF_METER", Image (Image::ARGB, 139, 71306, true));
    const VRXLookAndFeel meter ("LAF_METER", 101);

    EXPECT_EQ (meter.frameWidth, 139);
    EXPECT_EQ (meter.frameHeight, 706);
}

TEST (VRXLookAndFeel, DenseDisplaysDrawFromTheHighResolutionStrip)
{
    registerStrips();
    VRXLookAndFeel lookAndFeel (stripName (101), 101);
    // Same frames and size as the registered strip, but with 222 in the blue channel where the
    // registered one has 40, so one pixel tells which strip was used.
    lookAndFeel.stripImageHiRes = FilmstripImages::makeStrip (101, frameSize, frameSize, 222);

    // The centre lies away from the frame's edges, where scaling could blend in other colours.
    const auto centreBlue = [] (const Image& image) { return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2).getBlue(); };

    EXPECT_EQ (centreBlue (paintKnob (lookAndFeel, 0.5f, 1.0f)), 40);
    EXPECT_EQ (centreBlue (paintKnob (lookAndFeel, 0.5f, 2.0f)), 222);
}

TEST (VRXLookAndFeel, AFrameMadeForTheDrawingScaleGoesOnPixelForPixel)
{
    // A 101-frame strip of 8-pixel frames with a copy for 0.42 whose frames are 3 pixels (3.36 rounded),
    // each of them a three-colour pattern that any resampling would blend.
    static const bool registered = []
    {
        FilmstripImages::registerStrip ("LAF_EXACT", FilmstripImages::makeStrip (101, frameSize, frameSize));
        Image reduced (Image::ARGB, 3, 3 * 101, true);
        // Red holds the frame number, green the column (0, 80, 160) and blue the row within the
        // frame (0, 100, 200). No two pixels of a frame are alike, so a shift or blend by one
        // pixel changes a colour.
        for (int y = 0; y < reduced.getHeight(); ++y)
            for (int x = 0; x < 3; ++x)
                reduced.setPixelAt (x, y, Colour ((uint8) (y / 3), (uint8) (80 * x), (uint8) (100 * (y % 3))));
        FilmstripImages::registerScaledStrip ("LAF_EXACT", 0.42f, reduced);
        return true;
    }();
    ignoreUnused (registered);

    VRXLookAndFeel lookAndFeel ("LAF_EXACT", 101, 0.42f);
    const auto image = paintKnob (lookAndFeel, 0.5f, 0.42f);

    // The loop below reads 3 x 3 pixels, so a wrong size has to stop the test here.
    ASSERT_EQ (image.getWidth(), 3);
    // Position 0.5 picks frame 50, so pixel (2, 1) must be exactly red 50, green 160, blue 100.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ (image.getPixelAt (x, y), Colour ((uint8) 50, (uint8) (80 * x), (uint8) (100 * y))) << x << ", " << y;
}

TEST (VRXLookAndFeel, UnregisteredStripFallsBackToJuceDrawing)
{
    VRXLookAndFeel lookAndFeel ("LAF_NEVER_REGISTERED", 101);
    // The reference: without a strip the knob must look just as this class draws it.
    LookAndFeel_V2 juceDrawing;
    Slider slider;

    EXPECT_TRUE (lookAndFeel.stripImage.isNull());

    const auto draw = [&slider] (LookAndFeel& laf)
    {
        Image image (Image::ARGB, 40, 40, true);
        Graphics g (image);
        laf.drawRotarySlider (g, 0, 0, 40, 40, 0.6f, 3.5f, 8.8f, slider);
        return image;
    };

    const auto fallback = draw (lookAndFeel);
    const auto expected = draw (juceDrawing);

    // Two empty images would also match each other, so this makes sure that the comparison has
    // something to compare.
    EXPECT_FALSE (isBlank (fallback));

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (fallback.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;

    // The display component has no JUCE drawing to fall back on, so without a strip it leaves the
    // image untouched.
    EXPECT_TRUE (isBlank (paintFilmstrip (lookAndFeel, 0.5f)));
}

namespace
{
// BubbleComponent is abstract. Empty content keeps the picture down to the bubble's own fill and
// outline.
struct PlainBubble : public BubbleComponent
{
    void getContentSize (int& width, int& height) override { width = height = 0; }
    void paintContent (Graphics&, int, int) override {}
};

Image paintBubble (VRXLookAndFeel& lookAndFeel)
{
    PlainBubble bubble;
    Image image (Image::ARGB, 60, 40, true);
    Graphics g (image);
    // The tip is at (30, 35) and the body covers x 10 to 50 and y 10 to 30. So (30, 20) is the
    // middle, (10, 20) lies on the left edge and (10, 10) on a corner.
    lookAndFeel.drawBubble (g, bubble, { 30.0f, 35.0f }, { 10.0f, 10.0f, 40.0f, 20.0f });
    return image;
}
}

TEST (VRXLookAndFeel, BubbleFillOutlineAndCorners)
{
    VRXLookAndFeel lookAndFeel ("LAF_NEVER_REGISTERED", 0);

    {
        const auto image = paintBubble (lookAndFeel);
        const auto inside = image.getPixelAt (30, 20), edge = image.getPixelAt (10, 20), corner = image.getPixelAt (10, 10);
        // The default fill is black at half opacity, about 128 of 255. The tolerance of 2 allows
        // for rounding in the blend.
        EXPECT_NEAR (inside.getAlpha(), 128, 2);
        EXPECT_EQ (inside.getRed(), 0);
        EXPECT_EQ (edge, Colour (255, 255, 0));
        EXPECT_EQ (corner, Colour (255, 255, 0));
    }

    lookAndFeel.bubbleOutlineThickness = 0.0f;
    lookAndFeel.bubbleFillOpacity = 0.2f;
    {
        const auto image = paintBubble (lookAndFeel);
        EXPECT_NEAR (image.getPixelAt (30, 20).getAlpha(), 51, 2);
        // Without an outline the edge pixel shows the black fill, so its red is 0 where the
        // outline had 255.
        EXPECT_EQ (image.getPixelAt (10, 20).getRed(), 0);
        EXPECT_GT (image.getPixelAt (10, 20).getAlpha(), 0);
    }

    lookAndFeel.bubbleCornerSize = 10;
    lookAndFeel.bubbleOutlineThickness = 1.0f;
    {
        const auto image = paintBubble (lookAndFeel);
        // With a radius of 10 the arc passes more than 3 pixels inside this corner, so at most a
        // faint trace may be left there.
        EXPECT_LT (image.getPixelAt (10, 10).getAlpha(), 30);
        EXPECT_NEAR (image.getPixelAt (30, 20).getAlpha(), 51, 2);
    }
}

TEST (VRXLookAndFeel, PopupFontPlacementAndTextColour)
{
    VRXLookAndFeel lookAndFeel ("LAF_NEVER_REGISTERED", 0);
    VRXSlider knob;
    Slider plainSlider;
    // Differs from the answer expected for a plain slider, so one fixed answer could not satisfy
    // both placement checks.
    knob.popupPlacement = BubbleComponent::below;

    EXPECT_FLOAT_EQ (lookAndFeel.getSliderPopupFont (knob).getHeight(), 15.0f);
    EXPECT_EQ (lookAndFeel.getSliderPopupPlacement (knob), BubbleComponent::below);
    EXPECT_EQ (lookAndFeel.getSliderPopupPlacement (plainSlider), BubbleComponent::above);
    EXPECT_EQ (lookAndFeel.getSliderThumbRadius (knob), 0);
    EXPECT_EQ (lookAndFeel.findColour (TooltipWindow::textColourId), Colours::white);
}

TEST (PopupMenuLookAndFeel, FontHeightFollowsFontSizeWithinLimits)
{
    const std::pair<float, float> cases[] = { { 13.44f, 13.44f }, { 32.0f, 32.0f }, { 0.0f, 0.1f }, { 1.0e6f, 10000.0f } };
    VRX::PopupMenuLookAndFeel lookAndFeel;
    ComboBox box;

    for (const auto& [fontSize, expectedHeight] : cases)
    {
        // The same object serves all cases, so the fonts must be worked out from fontSize at each
        // call. Sizes beyond the limits are clamped: 0 becomes 0.1 and a million becomes 10000.
        lookAndFeel.fontSize = fontSize;
        EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), expectedHeight);
        EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), expectedHeight);
    }
}

TEST (VRXImageComponent, DrawingOnlyTheVisiblePartGivesTheSamePixels)
{
    // A frame with a transparent margin around half-transparent content, as the knobs have.
    const auto frame = makePictureWithMargin ({ 6, 9, 23, 22 }, 7);

    EXPECT_EQ (VRXImageComponent::getVisibleBounds (frame), Rectangle<int> (6, 9, 23, 22));
    EXPECT_TRUE (VRXImageComponent::getVisibleBounds (Image (Image::ARGB, 5, 5, true)).isEmpty());

    for (const auto scale : { 1.0f, 1.25f, 1.5f, 2.0f })
    {
        for (const auto origin : { Point<int> (0, 0), Point<int> (1, 3), Point<int> (5, 2) })
        {
            SCOPED_TRACE (std::to_string (scale) + "x at " + origin.toString().toStdString());
            // The logical size is chosen to cover about 40 real pixels: 32 units at 1.25 and 20 at
            // 2. At 1.5 it rounds to 27 units, or 40.5 pixels, so a case with resampling is
            // covered too.
            const Rectangle<int> area (origin.x, origin.y, roundToInt (40.0f / scale), roundToInt (40.0f / scale));

            // An empty visiblePart has the whole frame drawn, which serves as the reference.
            const auto paint = [&] (Rectangle<int> visiblePart)
            {
                Image target (Image::ARGB, 64, 64, false);
                // The image is created uncleared, so this fill is needed. An opaque background
                // also makes the blending of half-transparent pixels count in the comparison.
                target.clear (target.getBounds(), Colours::darkseagreen);
                Graphics g (target);
                g.addTransform (AffineTransform::scale (scale));
                VRXImageComponent::drawImageOver (g, frame, area, visiblePart);
                return target;
            };

            const auto whole = paint ({}), part = paint (VRXImageComponent::getVisibleBounds (frame));
            auto differing = 0;

            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    differing += whole.getPixelAt (x, y) != part.getPixelAt (x, y) ? 1 : 0;

            // Counting first gives one failure with the number of wrong pixels instead of up to
            // 4096 messages.
            EXPECT_EQ (differing, 0);
        }
    }
}

TEST (VRXImageComponent, ATranslucentImageLooksAsThroughJucesOwnLayer)
{
    // Half-transparent content inside a transparent margin, over a parent of one colour.
    const auto picture = makePictureWithMargin ({ 8, 5, 22, 28 }, 11);

    struct Backdrop : Component
    {
        void paint (Graphics& g) override { g.fillAll (Colours::darkseagreen); }
    };

    // Takes the base class, so JUCE's component and the derived one go through exactly the same
    // steps.
    const auto paintWith = [&] (ImageComponent& image, float scale, float alpha)
    {
        Backdrop parent;
        parent.setBounds (0, 0, 64, 64);
        image.setImage (picture, RectanglePlacement::stretchToFit);
        image.setBounds (3, 2, roundToInt (40.0f / scale), roundToInt (40.0f / scale));
        image.setAlpha (alpha);
        parent.addAndMakeVisible (image);

        Image target (Image::ARGB, roundToInt (64.0f * scale), roundToInt (64.0f * scale), true);
        Graphics g (target);
        g.addTransform (AffineTransform::scale (scale));
        // The flag ignores the alpha of the parent alone. The child is still painted with its own
        // alpha, which is what is compared.
        parent.paintEntireComponent (g, true);
        parent.removeChildComponent (&image);
        return target;
    };

    for (const auto scale : { 1.0f, 2.0f })
    {
        // Includes both ends, fully transparent and fully opaque, besides two values that need
        // real blending.
        for (const auto alpha : { 0.0f, 0.3f, 0.75f, 1.0f })
        {
            SCOPED_TRACE (std::to_string (scale) + "x, alpha " + std::to_string (alpha));
            ImageComponent juces;
            VRXImageComponent ours;
            const auto expected = paintWith (juces, scale, alpha), drawn = paintWith (ours, scale, alpha);
            auto differing = 0;

            for (int y = 0; y < expected.getHeight(); ++y)
                for (int x = 0; x < expected.getWidth(); ++x)
                    differing += expected.getPixelAt (x, y) != drawn.getPixelAt (x, y) ? 1 : 0;

            EXPECT_EQ (differing, 0);
        }
    }
}
