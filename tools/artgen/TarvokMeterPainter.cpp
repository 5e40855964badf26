/*
 * Draws the level meter as a strip of frames, each a dark rounded well holding a ladder of
 * segments. createStrip spreads values from 0 to 1 evenly over the frames, and paintFrame turns
 * its value into a fractional count of lit segments. Painting goes in layers: well, segments from
 * the bottom up, then two gradients over everything for the glass.
 */
#include "TarvokMeterPainter.h"

#include "TarvokArtColours.h"
#include <product/TarvokArtLayout.h>
#include "TarvokFilmstrip.h"

juce::Image TarvokMeterPainter::createStrip (int numFrames) const
{
    // With 101 frames, frame 50 shows 0.5 and frame 100 shows 1. At least two frames are needed,
    // since the division is by numFrames - 1.
    return TarvokFilmstrip::create (TarvokArtLayout::meterWidth, TarvokArtLayout::meterHeight, numFrames,
                                    [this, numFrames] (juce::Graphics& g, int i)
                                    {
                                        paintFrame (g, (float) i / (float) (numFrames - 1));
                                    });
}

juce::Colour TarvokMeterPainter::segmentColour (int index)
{
    // Red is tested first because its indices pass the amber test too. With 32 segments, 29 to 31
    // are red, 23 to 28 amber and 0 to 22 green.
    if (index >= numSegments - 3)
        return TarvokArtColours::meterRed;

    if (index >= numSegments - 9)
        return TarvokArtColours::meterAmber;

    return TarvokArtColours::meterGreen;
}

void TarvokMeterPainter::paintFrame (juce::Graphics& g, float value) const
{
    auto well = TarvokArtLayout::meterWell;
    g.setColour (TarvokArtColours::meterGlass);
    g.fillRoundedRectangle (well, 8.0f);

    auto ladder = TarvokArtLayout::meterLadder;
    auto pitch = ladder.getHeight() / (float) numSegments;
    // At 0.51 this is 16.32: segments 0 to 15 light fully, segment 16 gets a glow of 0.32 and
    // those above stay dark.
    auto litSegments = value * (float) numSegments;

    for (int i = 0; i < numSegments; ++i)
    {
        auto segment = juce::Rectangle<float> (ladder.getX(), ladder.getBottom() - pitch * (float) (i + 1),
                                               ladder.getWidth(), pitch).reduced (0.0f, pitch * 0.16f);
        auto colour = segmentColour (i);
        // The top lit segment glows in proportion, so the 101 frames climb smoothly.
        auto glow = juce::jlimit (0.0f, 1.0f, litSegments - (float) i);

        // The unlit colour goes under lit segments too, so a partial glow blends from it.
        g.setColour (colour.withMultipliedBrightness (0.22f).withMultipliedSaturation (0.6f));
        g.fillRoundedRectangle (segment, 2.0f);

        if (glow <= 0.0f)
            continue;

        g.setColour (colour.withAlpha (0.22f * glow));
        g.fillRoundedRectangle (segment.expanded (4.0f, 3.0f), 5.0f);
        g.setColour (colour.withAlpha (glow));
        g.fillRoundedRectangle (segment, 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.35f * glow));
        g.fillRoundedRectangle (segment.reduced (segment.getWidth() * 0.18f, segment.getHeight() * 0.3f)
                                    .translated (0.0f, -segment.getHeight() * 0.1f), 1.5f);
    }

    // Glass: a faint reflection down the left side and an inner shadow at the top.
    g.setGradientFill ({ juce::Colours::white.withAlpha (0.07f), well.getTopLeft(),
                         juce::Colours::transparentWhite, well.getTopLeft().translated (well.getWidth() * 0.5f, 0.0f), false });
    g.fillRoundedRectangle (well, 8.0f);
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.6f), well.getTopLeft(),
                         juce::Colours::transparentBlack, well.getTopLeft().translated (0.0f, 24.0f), false });
    g.fillRoundedRectangle (well, 8.0f);
}
