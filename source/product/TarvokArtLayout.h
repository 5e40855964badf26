#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the window places each image, in pixels of the 1786 x 1225 background. The artwork
// generator draws the panel and its previews from these and the editor lays its components
// out at them, so the images and the window cannot drift apart.
namespace TarvokArtLayout
{
    constexpr int windowWidth = 1786;
    constexpr int windowHeight = 1225;

    constexpr int bigKnobSize = 475;
    constexpr int smallKnobSize = 220;
    constexpr int meterWidth = 139;
    constexpr int meterHeight = 706;
    constexpr int switchWidth = 77;
    constexpr int switchHeight = 41;
    constexpr int lavaSize = 670;
    constexpr int bypassSize = 38;

    // Frames of the filmstrips.
    constexpr int knobFrames = 101;
    constexpr int meterFrames = 101;
    constexpr int switchFrames = 2;
    constexpr int lavaFrames = 31;

    const juce::Point<int> punchKnob { 100, 341 };
    const juce::Point<int> clipKnob { 1210, 341 };
    const juce::Point<int> inputKnob { 579, 928 };
    const juce::Point<int> outputKnob { 783, 928 };
    const juce::Point<int> mixKnob { 986, 928 };
    const juce::Point<int> punchBypass { 256, 363 };
    const juce::Point<int> clipBypass { 1387, 363 };
    const juce::Point<int> clipModeSwitch { 1410, 753 };
    const juce::Point<int> lava { 558, 278 };
    const juce::Point<int> inputMeter { -10, 235 };
    const juce::Point<int> outputMeter { 1656, 235 };
    const juce::Point<int> inputClipLight { -37, 139 };
    const juce::Point<int> outputClipLight { 1629, 139 };
    const juce::Point<int> sizeButton { 57, 44 };
    const juce::Rectangle<int> sizeList { 57, 37, 200, 64 }; // anchors the list of window sizes
    const juce::Point<int> settingsButton { 120, 44 };
    const juce::Point<int> makerLogo { 176, 44 };
    const juce::Point<int> productLogo { 1587, 55 };
    const juce::Rectangle<int> helpLine { 0, 1178, 1786, 40 };
    constexpr float helpFontHeight = 36.0f;

    // Insets of the areas that take the mouse, from each side of the control's frame, and
    // how far down from its top a knob's value popup appears.
    constexpr float bigKnobHitInset = 220.0f;
    constexpr float bigKnobPopupInsetY = 20.0f;
    constexpr float smallKnobHitInset = 80.0f;
    constexpr float smallKnobPopupInsetY = 40.0f;
    constexpr int knobPopupCornerSize = 10;
    constexpr float clipLightHitInset = 60.0f;

    inline juce::Point<float> centreOf (juce::Point<int> topLeft, int size)
    {
        return topLeft.toFloat() + juce::Point<float> ((float) size * 0.5f, (float) size * 0.5f);
    }

    // Knob pointers sweep 300 degrees, leaving the gap at the bottom.
    constexpr float sweepStart = -juce::MathConstants<float>::pi * 5.0f / 6.0f;
    constexpr float sweepEnd = juce::MathConstants<float>::pi * 5.0f / 6.0f;

    inline float angleForValue (float value)
    {
        return sweepStart + value * (sweepEnd - sweepStart);
    }

    // Radii shared by the knob strips and the scales printed around them on the panel.
    struct KnobGeometry
    {
        int frameSize;
        float bodyRadius;
        float arcRadius;
        float arcWidth;
        float tickInner;
        float tickOuter;
        int numGrips;
    };

    const KnobGeometry bigKnobGeometry { bigKnobSize, 138.0f, 166.0f, 11.0f, 178.0f, 188.0f, 36 };
    const KnobGeometry smallKnobGeometry { smallKnobSize, 64.0f, 80.0f, 6.0f, 87.0f, 93.0f, 32 };

    // The molten window: content radius inside the lava frame and the bezel the panel draws around it.
    constexpr float lavaRadius = 298.0f;
    constexpr float lavaBezelRadius = 314.0f;

    // The clip lamp, in the lit image's coordinates (the unlit one is drawn to match once scaled up).
    const juce::Point<float> lampCentre { 98.5f, 98.0f };
    constexpr float lampRadius = 30.0f;

    // The meter's glass well inside its frame, and the ladder of segments inside the well.
    const juce::Rectangle<float> meterWell { 30.0f, 72.0f, 79.0f, 618.0f };
    const juce::Rectangle<float> meterLadder = meterWell.reduced (10.0f, 12.0f);
}
