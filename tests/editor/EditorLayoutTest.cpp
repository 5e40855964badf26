/*
 * Checks the editor's geometry against tables written in design pixels, where the whole picture is
 * 1786 by 1225. The main test picks each window size in turn, looks the components up by their
 * table names and compares them with bounds worked out from the scale. The others pin down literal
 * Medium figures, the stacking order, what setGuiSize records in the settings, and that no sampled
 * pixel of the window stays transparent.
 */
#include "EditorFixture.h"

namespace
{
// Width and height are the window's, with the fraction dropped: at 0.36 the design width gives
// 642.96, listed as 642.
struct SizeCase { int id; float scale; int width; int height; };

const SizeCase sizes[] = {
    { 1, 0.36f, 642, 441 },
    { 2, 0.42f, 750, 514 },
    { 3, 0.5f,  893, 612 },
};

// Position and size in design pixels, before any scaling. A negative x starts left of the window's
// edge, and the name has to be a key in componentNamed.
struct Placement { const char* name; int x, y, width, height; };

// Components that get scaled bounds, at their design position and artwork size.
const Placement scaledPlacements[] = {
    { "sizeButton",          57,   44,  53,   54 },
    { "guiSizeBox",          57,   37,  200,  64 },
    { "settingsButton",      120,  44,  53,   54 },
    { "makerLogoButton",     176,  44,  93,   54 },
    { "productLogoButton",   1587, 55,  140,  32 },
    { "inputClipIndicator",  -37,  139, 197,  196 },
    { "outputClipIndicator", 1629, 139, 197,  196 },
    { "punchBypassButton",   256,  363, 38,   38 },
    { "clipBypassButton",    1387, 363, 38,   38 },
    { "clipModeSwitch",      1410, 753, 77,   41 },
    { "lavaAnimation",       558,  278, 670,  670 },
    { "glowOverlay",         0,    0,   1786, 1225 },
    { "inputMeter",          -10,  235, 139,  706 },
    { "outputMeter",         1656, 235, 139,  706 },
    { "helpLabel",           0,    1178, 1786, 40 },
};

// Components laid out at design size and scaled by their transform.
const Placement transformedPlacements[] = {
    { "background", 0,    0,   1786, 1225 },
    { "punchKnob",  100,  341, 475,  475 },
    { "clipKnob",   1210, 341, 475,  475 },
    { "inputKnob",  579,  928, 220,  220 },
    { "outputKnob", 783,  928, 220,  220 },
    { "mixKnob",    986,  928, 220,  220 },
};

juce::Component& componentNamed (QuelmoraTarvokVeskAudioProcessorEditor& e, const juce::String& name)
{
    // Built anew on each call because the pointers belong to the editor passed in. A table name
    // without an entry here makes at() throw, so a misspelt placement fails the test instead of
    // being skipped.
    const std::map<juce::String, juce::Component*> components {
        { "background", &e.background }, { "sizeButton", &e.sizeButton }, { "guiSizeBox", &e.guiSizeBox },
        { "settingsButton", &e.settingsButton }, { "makerLogoButton", &e.makerLogoButton },
        { "productLogoButton", &e.productLogoButton }, { "inputClipIndicator", &e.inputClipIndicator },
        { "outputClipIndicator", &e.outputClipIndicator }, { "punchKnob", &e.punchKnob }, { "clipKnob", &e.clipKnob },
        { "inputKnob", &e.inputKnob }, { "outputKnob", &e.outputKnob }, { "mixKnob", &e.mixKnob },
        { "punchBypassButton", &e.punchBypassButton }, { "clipBypassButton", &e.clipBypassButton },
        { "clipModeSwitch", &e.clipModeSwitch }, { "lavaAnimation", e.lavaAnimation.get() },
        { "glowOverlay", &e.glowOverlay }, { "inputMeter", e.inputMeter.get() }, { "outputMeter", e.outputMeter.get() },
        { "helpLabel", &e.helpLabel },
    };
    return *components.at (name);
}

juce::Rectangle<int> scaledRect (const Placement& p, float s)
{
    // Each of the four figures is rounded by itself, so the right edge can differ from the rounded
    // design edge. For settingsButton at 0.42, x 50.4 gives 50 and width 22.26 gives 22, ending at
    // 72, while the design edge 173 scales to 72.66.
    return { juce::roundToInt ((float) p.x * s), juce::roundToInt ((float) p.y * s),
             juce::roundToInt ((float) p.width * s), juce::roundToInt ((float) p.height * s) };
}

/** True when a point just inside the inset hits and the point on the inset line does not. */
void expectInsetHitArea (juce::Component& component, int inset)
{
    // The points are in the component's own coordinates, and the inset must stay below half its
    // width and height for the middle lines to hit. A big knob at 0.42 is still 475 wide with an
    // inset of 92: x 92 misses, 93 hits and 383 misses, while y 382 hits and 383 misses.
    const auto w = component.getWidth(), h = component.getHeight();
    EXPECT_FALSE (component.hitTest (inset, h / 2)) << component.getName();
    EXPECT_TRUE (component.hitTest (inset + 1, h / 2));
    EXPECT_FALSE (component.hitTest (w - inset, h / 2));
    EXPECT_TRUE (component.hitTest (w / 2, h - inset - 1));
    EXPECT_FALSE (component.hitTest (w / 2, h - inset));
}
}

class EditorLayout : public EditorFixture {};

TEST_F (EditorLayout, EveryComponentSitsAtItsDesignPlaceAtEachSize)
{
    auto& e = openEditor();

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.id);
        // The synchronous notification applies the new size before this call returns, so the
        // checks below see it. The editor opens at Medium, and as Small comes first in the table,
        // each selection is a real change.
        e.guiSizeBox.setSelectedId (size.id, juce::sendNotificationSync);
        const auto s = size.scale;

        EXPECT_FLOAT_EQ (e.uiScale, s);
        EXPECT_EQ (e.getWidth(), size.width);
        EXPECT_EQ (e.getHeight(), size.height);
        // The container is rounded where the window size is cut off, so at 0.36 it is 643 wide
        // inside a window of 642.
        EXPECT_EQ (e.mainContainer.viewContainer.getBounds(), juce::Rectangle<int> (juce::roundToInt (1786 * s), juce::roundToInt (1225 * s)));
        EXPECT_NEAR (e.popupMenuLookAndFeel.getPopupMenuFont().getHeight(), 32.0f * s, 1.0e-4f);
        EXPECT_NEAR (e.helpLabel.getFont().getHeight(), 36.0f * s, 1.0e-4f);

        for (const auto& placement : scaledPlacements)
        {
            auto& component = componentNamed (e, placement.name);
            EXPECT_EQ (component.getBounds(), scaledRect (placement, s)) << placement.name;
            // These components already have scaled bounds; a transform on top would scale them
            // twice.
            EXPECT_TRUE (component.getTransform().isIdentity()) << placement.name;
        }

        for (const auto& placement : transformedPlacements)
        {
            auto& component = componentNamed (e, placement.name);
            // Here the bounds stay the same at every window size and only the transform changes,
            // so code working in local coordinates sees design pixels.
            EXPECT_EQ (component.getBounds(), juce::Rectangle<int> (placement.x, placement.y, placement.width, placement.height)) << placement.name;
            EXPECT_EQ (component.getTransform(), juce::AffineTransform::scale (s)) << placement.name;
        }

        for (auto* bigKnob : { &e.punchKnob, &e.clipKnob })
        {
            expectInsetHitArea (*bigKnob, (int) (220 * s));
            // The drag distance of the big knobs follows the window size, cut to a whole number:
            // 171, 199 and 237 for the three sizes. The small knobs below keep 100 throughout.
            EXPECT_EQ (bigKnob->getMouseDragSensitivity(), (int) (475 * s));
            EXPECT_EQ (bigKnob->popupInset, juce::Point<int> (0, (int) (20 * s)));
        }

        for (auto* smallKnob : { &e.inputKnob, &e.outputKnob, &e.mixKnob })
        {
            expectInsetHitArea (*smallKnob, (int) (80 * s));
            EXPECT_EQ (smallKnob->getMouseDragSensitivity(), 100);
            EXPECT_EQ (smallKnob->popupInset, juce::Point<int> (0, (int) (40 * s)));
        }

        for (auto* light : { &e.inputClipIndicator, &e.outputClipIndicator })
            expectInsetHitArea (*light, (int) (60 * s));
    }
}

TEST_F (EditorLayout, MediumMatchesTheReferenceFigures)
{
    auto& e = openEditor();

    // Medium is what a new editor shows with an empty settings folder, so no size is chosen first.
    // The figures are written out rather than calculated, which also catches a mistake in
    // scaledRect that the table test would share.
    EXPECT_EQ (e.getBounds().getWidth(), 750);
    EXPECT_EQ (e.getBounds().getHeight(), 514);
    EXPECT_EQ (e.background.getBounds(), juce::Rectangle<int> (0, 0, 1786, 1225));
    EXPECT_EQ (e.background.getTransform(), juce::AffineTransform::scale (0.42f));
    EXPECT_EQ (e.inputKnob.getBounds(), juce::Rectangle<int> (579, 928, 220, 220));
    EXPECT_EQ (e.settingsButton.getBounds(), juce::Rectangle<int> (50, 18, 22, 23));
    EXPECT_NEAR (e.popupMenuLookAndFeel.getPopupMenuFont().getHeight(), 13.44f, 1.0e-4f);
    EXPECT_EQ (e.punchKnob.getMouseDragSensitivity(), 199);
    EXPECT_FALSE (e.guiSizeBox.isVisible());
}

TEST_F (EditorLayout, ComponentsStackInTheOrderTheyWereAdded)
{
    auto& e = openEditor();
    const juce::Component* expected[] = {
        &e.background, &e.makerLogoButton, &e.sizeButton, &e.guiSizeBox, &e.settingsButton, &e.productLogoButton,
        &e.inputKnob, &e.outputKnob, &e.mixKnob, &e.punchKnob, &e.clipKnob, &e.clipModeSwitch,
        &e.punchBypassButton, &e.clipBypassButton, &e.helpLabel, e.lavaAnimation.get(), &e.glowOverlay,
        e.inputMeter.get(), e.outputMeter.get(), &e.inputClipIndicator, &e.outputClipIndicator,
    };

    // The knobs' typing boxes live in the same container; they are hidden and left out here.
    std::vector<const juce::Component*> stacked;
    for (auto* child : e.mainContainer.viewContainer.getChildren())
        if (dynamic_cast<juce::TextEditor*> (child) == nullptr)
            stacked.push_back (child);

    // Children are listed from back to front, and comparing the whole vectors makes a missing or
    // additional component fail as well as a wrong order.
    EXPECT_EQ (stacked, std::vector<const juce::Component*> (std::begin (expected), std::end (expected)));
}

TEST_F (EditorLayout, ChoosingTheSameSizeKeepsBoundsAndStillRecordsIt)
{
    auto& e = openEditor();
    const auto bounds = e.getBounds();
    // With the stored entry gone, the 2 found below can only have been written by setGuiSize, even
    // though Medium is already showing.
    e.settings.removeAllChildren (nullptr);

    e.setGuiSize (2);

    EXPECT_EQ (e.getBounds(), bounds);
    EXPECT_EQ ((int) e.settings.getChildWithName ("gui").getProperty ("size"), 2);
}

TEST_F (EditorLayout, AnUnknownSizeShowsTheDesignAtFullScaleAndRecordsMinusOne)
{
    auto& e = openEditor();

    // Only ids 1 to 3 have a scale of their own. Any such unknown id is recorded as -1, not as the
    // number passed in.
    e.setGuiSize (7);

    EXPECT_FLOAT_EQ (e.uiScale, 1.0f);
    EXPECT_EQ (e.getWidth(), 1786);
    EXPECT_EQ (e.getHeight(), 1225);
    EXPECT_EQ ((int) e.settings.getChildWithName ("gui").getProperty ("size"), -1);
}

TEST_F (EditorLayout, EveryPixelIsPaintedWhateverThePictureCovers)
{
    auto& e = openEditor();

    // Black has to fill in wherever the picture does not hide what lies below it.
    struct Case { const char* name; int sizeId; bool pictureShown; float pictureAlpha; };
    const Case cases[] = {
        { "picture", 2, true, 1.0f },
        { "picture at another size", 3, true, 1.0f },
        { "no picture", 2, false, 1.0f },
        { "translucent picture", 2, true, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All cases share one editor, so each sets size, visibility and alpha again; otherwise the
        // hidden picture of one case would carry over into the next.
        e.setGuiSize (c.sizeId);
        e.background.setVisible (c.pictureShown);
        e.background.setAlpha (c.pictureAlpha);

        // Into a transparent image: a snapshot of an opaque component has no alpha to tell by.
        juce::Image window (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        juce::Graphics g (window);
        e.paintEntireComponent (g, true);
        // Every seventh pixel in both directions is sampled, 108 by 74 points at Medium. A
        // half-transparent picture over black still ends at alpha 255, but over nothing it would
        // stay near 128 and be counted.
        auto unpainted = 0;

        for (int y = 0; y < window.getHeight(); y += 7)
            for (int x = 0; x < window.getWidth(); x += 7)
                unpainted += window.getPixelAt (x, y).getAlpha() != 255 ? 1 : 0;

        EXPECT_EQ (unpainted, 0);
    }
}
