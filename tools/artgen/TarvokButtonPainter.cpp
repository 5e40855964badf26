/*
 * Draws the small controls into transparent ARGB images. The header buttons share one path:
 * plateButton makes a blank image, paints the plate over its whole area and then calls a lambda
 * that draws the symbol on top, shifted down one pixel when pressed. The round button paints its
 * own disc and symbol, and the mode switch goes through TarvokFilmstrip, which stacks its frames
 * into one strip. The shape helpers return plain paths and leave colour, stroke and fill to their
 * callers. No state is kept between calls.
 */
#include "TarvokButtonPainter.h"

#include "TarvokArtColours.h"
#include "TarvokArtFonts.h"
#include <product/TarvokArtLayout.h>
#include "TarvokFilmstrip.h"

juce::Image TarvokButtonPainter::blank (int width, int height)
{
    // The fourth argument clears the pixels, so whatever a painter leaves untouched, such as the
    // corners outside a rounded plate, stays fully transparent. The software image type keeps the
    // pixels in ordinary memory on every platform.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

juce::Colour TarvokButtonPainter::symbolColour (bool pressed)
{
    return pressed ? TarvokArtColours::accent : TarvokArtColours::engraving;
}

juce::Image TarvokButtonPainter::plateButton (int width, int height, bool pressed, const SymbolPainter& paintSymbol)
{
    // The plate has to come before the symbol because it covers the middle of the image. The plate
    // itself keeps its position when pressed; its reversed shading and the symbol's one pixel
    // shift make the press visible.
    auto image = blank (width, height);
    juce::Graphics g (image);
    auto area = image.getBounds().toFloat();
    paintPlate (g, area, pressed);
    paintSymbol (g, area, pressed ? 1.0f : 0.0f);
    return image;
}

void TarvokButtonPainter::paintPlate (juce::Graphics& g, juce::Rectangle<float> area, bool pressed)
{
    // The shorter side sets the corner, so wide buttons do not turn into pills: a 53 by 54 plate
    // gets about 11.7 pixels and a 140 by 32 plate about 7.
    auto corner = juce::jmin (area.getWidth(), area.getHeight()) * 0.22f;

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRoundedRectangle (area, corner);

    // Insetting the face by two pixels leaves a dark rim of the fill beneath it.
    auto face = area.reduced (2.0f);
    // Released, the face is lighter at the top, like a raised surface lit from above; pressed, the
    // lighter end is at the bottom, which reads as a hollow.
    auto top = pressed ? juce::Colour (0xff1b1d20) : juce::Colour (0xff3a3e44);
    auto bottom = pressed ? juce::Colour (0xff26292d) : juce::Colour (0xff202226);
    g.setGradientFill ({ top, face.getTopLeft(), bottom, face.getBottomLeft(), false });
    g.fillRoundedRectangle (face, corner - 1.0f);

    g.setColour (juce::Colours::white.withAlpha (pressed ? 0.04f : 0.12f));
    // The half pixel inset puts the one pixel line wholly inside the face's edge, so it does not
    // blend into the dark rim.
    g.drawRoundedRectangle (face.reduced (0.5f), corner - 1.0f, 1.0f);
}

juce::Image TarvokButtonPainter::createBypass (bool on) const
{
    auto image = blank (TarvokArtLayout::bypassSize, TarvokArtLayout::bypassSize);
    juce::Graphics g (image);
    auto area = image.getBounds().toFloat();
    auto c = area.getCentre();

    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.fillEllipse (area.reduced (1.0f));
    // The gradient runs between fixed points 17 pixels above and below the centre, and beyond them
    // the end colours continue. These offsets and the symbol's sizes do not follow bypassSize, so
    // a new size needs them adjusted by hand.
    g.setGradientFill ({ on ? juce::Colour (0xff2a2c30) : juce::Colour (0xff3c4046), c.translated (0.0f, -17.0f),
                         juce::Colour (0xff1a1b1e), c.translated (0.0f, 17.0f), false });
    g.fillEllipse (area.reduced (3.0f));

    // Power symbol: an open ring with a bar through the gap.
    juce::Path ring;
    // Angles count clockwise from the top, so starting at 0.62 and stopping 0.62 short of a full
    // turn leaves a gap of 1.24 radians, about 71 degrees, centred at the top. The ends lie
    // roughly 5.2 pixels either side of the centre line, which leaves room for the bar.
    ring.addCentredArc (c.x, c.y, 9.0f, 9.0f, 0.0f, 0.62f, juce::MathConstants<float>::twoPi - 0.62f, true);
    // A new sub-path keeps the bar from being joined to the end of the ring by a line.
    ring.startNewSubPath (c.x, c.y - 12.0f);
    ring.lineTo (c.x, c.y - 2.5f);
    juce::PathStrokeType stroke (2.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // The glow is the same path in a wider, translucent stroke. It goes under the sharp symbol and
    // reaches (6.5 - 2.8) / 2 = 1.85 pixels past it on each side.
    if (on)
    {
        g.setColour (TarvokArtColours::accent.withAlpha (0.3f));
        g.strokePath (ring, juce::PathStrokeType (6.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (on ? TarvokArtColours::accentHot : TarvokArtColours::engravingDim);
    g.strokePath (ring, stroke);
    return image;
}

void TarvokButtonPainter::paintModeSwitch (juce::Graphics& g, bool hard)
{
    // The slot sits at the origin, so the caller must have moved the origin to the frame's corner,
    // as TarvokFilmstrip does.
    auto slot = juce::Rectangle<float> (0.0f, 0.0f, (float) TarvokArtLayout::switchWidth, (float) TarvokArtLayout::switchHeight);
    auto radius = slot.getHeight() * 0.5f;

    g.setColour (TarvokArtColours::recess);
    g.fillRoundedRectangle (slot.reduced (1.0f), radius - 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.drawRoundedRectangle (slot.reduced (1.0f), radius - 1.0f, 1.0f);

    // The lit track runs from the lever to the side it points at.
    auto inner = slot.reduced (5.0f);
    // The lever's size comes from the slot's height alone: a slot 40 high leaves 30 inside the 5
    // pixel margin and gives a lever 40.5 wide. The slot must be clearly wider than that for the
    // two positions to look different.
    auto thumb = juce::Rectangle<float> (inner.getHeight() * 1.35f, inner.getHeight());
    thumb = hard ? thumb.withPosition (inner.getRight() - thumb.getWidth(), inner.getY())
                 : thumb.withPosition (inner.getTopLeft());

    g.setColour (hard ? TarvokArtColours::accentDeep : TarvokArtColours::bezelLight.withAlpha (0.5f));
    // The track fills the inner width in either state, and the lever painted afterwards hides one
    // end of it, so this has to come before the lever.
    g.fillRoundedRectangle (inner.reduced (2.0f, 8.0f), 4.0f);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A copy of the lever 1.5 pixels lower serves as its shadow; the lever then covers all but the
    // bottom edge.
    g.fillRoundedRectangle (thumb.translated (0.0f, 1.5f), thumb.getHeight() * 0.45f);
    g.setGradientFill ({ juce::Colour (0xff6a6f77), thumb.getTopLeft(), juce::Colour (0xff2c2f34), thumb.getBottomLeft(), false });
    g.fillRoundedRectangle (thumb, thumb.getHeight() * 0.45f);

    auto notch = thumb.getCentre();
    g.setColour (hard ? TarvokArtColours::accentHot : TarvokArtColours::engraving);
    g.fillRoundedRectangle (juce::Rectangle<float> (3.0f, thumb.getHeight() * 0.55f).withCentre (notch), 1.5f);
}

juce::Image TarvokButtonPainter::createModeSwitchStrip() const
{
    // Frame 1 shows the lever on the right and frame 0 on the left. Any index other than 1 would
    // also draw the left position.
    return TarvokFilmstrip::create (TarvokArtLayout::switchWidth, TarvokArtLayout::switchHeight, TarvokArtLayout::switchFrames,
                                    [] (juce::Graphics& g, int i) { paintModeSwitch (g, i == 1); });
}

juce::Path TarvokButtonPainter::expandArrows (juce::Rectangle<float> area)
{
    juce::Path arrows;
    // The arm is a share of the width and is used for both directions, so the brackets keep equal
    // legs even when the area is not square.
    auto arm = area.getWidth() * 0.34f;

    // Two corner brackets pointing outwards.
    arrows.startNewSubPath (area.getX(), area.getY() + arm);
    arrows.lineTo (area.getTopLeft());
    arrows.lineTo (area.getX() + arm, area.getY());
    arrows.startNewSubPath (area.getTopLeft());
    // The diagonals stop 8 percent of the area short of the centre on each side, so the two arrows
    // stay separate. The path is open and meant to be stroked, not filled.
    arrows.lineTo (area.getCentre().translated (-area.getWidth() * 0.08f, -area.getHeight() * 0.08f));
    arrows.startNewSubPath (area.getRight(), area.getBottom() - arm);
    arrows.lineTo (area.getBottomRight());
    arrows.lineTo (area.getRight() - arm, area.getBottom());
    arrows.startNewSubPath (area.getBottomRight());
    arrows.lineTo (area.getCentre().translated (area.getWidth() * 0.08f, area.getHeight() * 0.08f));
    return arrows;
}

juce::Image TarvokButtonPainter::createSizeButton (bool pressed) const
{
    return plateButton (53, 54, pressed, [pressed] (juce::Graphics& g, juce::Rectangle<float> area, float pressShift)
    {
        g.setColour (symbolColour (pressed));
        // The 15 pixel margin leaves 23 by 24 for the arrows. Their inner ends are then about 5.3
        // pixels apart, and the rounded ends of the 3.2 pixel stroke reduce that to a visible gap
        // of about 2.1, so a thicker stroke soon closes it.
        g.strokePath (expandArrows (area.reduced (15.0f).translated (0.0f, pressShift)),
                      juce::PathStrokeType (3.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    });
}

juce::Path TarvokButtonPainter::gear (juce::Point<float> centre, float radius)
{
    juce::Path wheel;
    constexpr int numTeeth = 8;

    for (int i = 0; i < numTeeth; ++i)
    {
        juce::Path tooth;
        // Each tooth is built around the origin pointing up, from the full radius down to half of
        // it, so that a plain rotation puts it in place, here in steps of 45 degrees.
        tooth.addRoundedRectangle (-radius * 0.2f, -radius, radius * 0.4f, radius * 0.5f, 1.0f);
        wheel.addPath (tooth, juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * (float) i / numTeeth));
    }

    // The disc reaches 0.72 of the radius while the teeth start at 0.5, so they overlap and no
    // seam opens. The overlap stays filled because a path uses non-zero winding by default;
    // even-odd filling would punch holes there.
    wheel.addEllipse (-radius * 0.72f, -radius * 0.72f, radius * 1.44f, radius * 1.44f);
    // Moving to the centre comes last, since the rotations above turn about the origin.
    wheel.applyTransform (juce::AffineTransform::translation (centre));
    return wheel;
}

juce::Image TarvokButtonPainter::createSettingsButton (bool pressed) const
{
    return plateButton (53, 54, pressed, [pressed] (juce::Graphics& g, juce::Rectangle<float> area, float pressShift)
    {
        auto centre = area.getCentre().translated (0.0f, pressShift);
        constexpr float radius = 13.0f;

        // The hub hole is cut out of the clip, so the plate shows through it.
        juce::Path outsideHub;
        outsideHub.addRectangle (area);
        outsideHub.addEllipse (juce::Rectangle<float> (radius * 0.6f, radius * 0.6f).withCentre (centre));
        // With even-odd filling the ellipse inside the rectangle counts as outside, which leaves a
        // round hole 7.8 pixels across in the clip. The clip must be set before the gear is
        // filled, and it can stay in place because the symbol is the last thing plateButton draws.
        outsideHub.setUsingNonZeroWinding (false);
        g.reduceClipRegion (outsideHub);

        g.setColour (symbolColour (pressed));
        g.fillPath (gear (centre, radius));
    });
}

juce::Path TarvokButtonPainter::makerMark (juce::Point<float> centre, float radius)
{
    // A ring with a tail cut through it: the maker's "Q".
    juce::Path mark;
    mark.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
    // The tail starts inside the ring and ends outside it, crossing the line at 45 degrees. As a
    // separate sub-path it is not connected to the circle.
    mark.startNewSubPath (centre.translated (radius * 0.25f, radius * 0.25f));
    mark.lineTo (centre.translated (radius * 1.05f, radius * 1.05f));
    return mark;
}

juce::Image TarvokButtonPainter::createMakerLogo (bool pressed) const
{
    return plateButton (93, 54, pressed, [pressed] (juce::Graphics& g, juce::Rectangle<float>, float pressShift)
    {
        g.setColour (symbolColour (pressed));
        // Mark and letters sit at fixed positions chosen for the 93 by 54 plate, so the area
        // argument goes unused. Changing the plate's size means moving both by hand.
        g.strokePath (makerMark ({ 24.0f, 25.0f + pressShift }, 10.5f),
                      juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (pressed ? TarvokArtColours::accentHot : TarvokArtColours::engraving);
        TarvokArtFonts::drawSpaced (g, "QLM", { 62.0f, 27.0f + pressShift }, 17.0f, 0.06f);
    });
}

juce::Image TarvokButtonPainter::createProductLogo (bool pressed) const
{
    return plateButton (140, 32, pressed, [pressed] (juce::Graphics& g, juce::Rectangle<float> area, float pressShift)
    {
        auto centre = area.getCentre().translated (0.0f, pressShift);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        // The dark copy 1.5 pixels lower acts as a shadow and must be drawn first. Both calls need
        // the same text and the same size arguments, or the shadow no longer matches the letters.
        TarvokArtFonts::drawSpaced (g, "TARVOK VESK", centre.translated (0.0f, 1.5f), 19.0f, 0.04f, 0.84f);
        // The released lettering already has the accent colour, so the pressed state takes the
        // hotter one to remain distinct.
        g.setColour (pressed ? TarvokArtColours::accentHot : TarvokArtColours::accent);
        TarvokArtFonts::drawSpaced (g, "TARVOK VESK", centre, 19.0f, 0.04f, 0.84f);
    });
}
