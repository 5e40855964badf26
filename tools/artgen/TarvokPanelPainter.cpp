/*
 * Paints the two window-sized images that lie behind and over the controls: an opaque background
 * and a transparent glow overlay. The background is built from back to front, first the plate
 * pixel by pixel, then shading, wells, scales, lettering and screws through one graphics context,
 * so a later call covers an earlier one. The helpers keep no state; they take their places from
 * the constants in TarvokArtLayout. Both images find the knobs and the lava window through the
 * same centre functions, which keeps the glow rings concentric with the wells.
 */
#include "TarvokPanelPainter.h"

#include "TarvokArtColours.h"
#include "TarvokArtFonts.h"

#include <cmath>

namespace
{
    using namespace TarvokArtLayout;

    // The layout stores the top left corner of each control, while wells, scales and rings are
    // drawn round a centre, so these convert using the size of the matching control.
    juce::Point<float> bigKnobCentre (juce::Point<int> topLeft) { return centreOf (topLeft, bigKnobSize); }
    juce::Point<float> smallKnobCentre (juce::Point<int> topLeft) { return centreOf (topLeft, smallKnobSize); }
    juce::Point<float> lavaCentre() { return centreOf (lava, lavaSize); }

    // Per-row brightness offsets: a brushed grain that runs along the plate. Rows differ, pixels in
    // a row change only slowly, which keeps the texture fine to look at and cheap to compress.
    int grainAt (int x, int y)
    {
        // Hashes the row number; unsigned arithmetic wraps by definition, so the result is the
        // same on each run. The row offset is -2 to 2, and the sine scales it by 0.1 to 1 along
        // the row, with a starting phase taken from the hash. Row 0 hashes to 0, giving an offset
        // of -2; at x = 0 the sine is 0, so the grain is -2 * 0.55 = -1.1, rounded to -1.
        auto h = (uint32_t) y * 2654435761u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        auto row = (int) (h % 5u) - 2;
        auto sweep = std::sin ((float) x * 0.0041f + (float) (h % 628u) * 0.01f);
        return juce::roundToInt ((float) row * (0.55f + 0.45f * sweep));
    }
}

juce::Image TarvokPanelPainter::createBackground() const
{
    juce::Image image (juce::Image::RGB, windowWidth, windowHeight, true, juce::SoftwareImageType());
    // The plate has to come first: it sets every pixel and would wipe out anything drawn before
    // it. Its pixel access also ends before the graphics context below is opened.
    paintPlate (image);

    juce::Graphics g (image);
    paintVignette (g);
    paintHeader (g);

    paintLavaBezel (g);

    // Each well goes down before its scale, so the ticks stay on top wherever the two meet.
    for (auto knob : { punchKnob, clipKnob })
    {
        paintKnobWell (g, bigKnobCentre (knob), bigKnobGeometry);
        paintKnobScale (g, bigKnobCentre (knob), bigKnobGeometry, 11);
    }

    for (auto knob : { inputKnob, outputKnob, mixKnob })
    {
        paintKnobWell (g, smallKnobCentre (knob), smallKnobGeometry);
        paintKnobScale (g, smallKnobCentre (knob), smallKnobGeometry, 11);
    }

    // One height serves both big labels, taken from punchKnob alone, so PUNCH and CLIP line up
    // with their knobs only while the two share the same y. The small labels below depend on
    // inputKnob in the same way.
    auto labelY = (float) punchKnob.y + (float) bigKnobSize + 36.0f;
    TarvokArtFonts::drawEngraved (g, "PUNCH", { bigKnobCentre (punchKnob).x, labelY }, 46.0f, 0.22f, TarvokArtColours::engraving);
    TarvokArtFonts::drawEngraved (g, "CLIP", { bigKnobCentre (clipKnob).x, labelY }, 46.0f, 0.22f, TarvokArtColours::engraving);

    auto smallLabelY = (float) inputKnob.y + (float) smallKnobSize - 3.0f;
    TarvokArtFonts::drawEngraved (g, "INPUT", { smallKnobCentre (inputKnob).x, smallLabelY }, 25.0f, 0.16f, TarvokArtColours::engraving);
    TarvokArtFonts::drawEngraved (g, "OUTPUT", { smallKnobCentre (outputKnob).x, smallLabelY }, 25.0f, 0.16f, TarvokArtColours::engraving);
    TarvokArtFonts::drawEngraved (g, "MIX", { smallKnobCentre (mixKnob).x, smallLabelY }, 25.0f, 0.16f, TarvokArtColours::engraving);

    // The extra 5 pixels of radius leave a rim showing round the bypass button.
    for (auto bypass : { punchBypass, clipBypass })
        paintSocket (g, centreOf (bypass, bypassSize), bypassSize * 0.5f + 5.0f);

    paintModeSwitchLabels (g);
    paintMeterWell (g, inputMeter, "IN");
    paintMeterWell (g, outputMeter, "OUT");
    // The scales face opposite ways: to the right of the input meter and to the left of the output
    // meter.
    paintMeterScale (g, inputMeter, true);
    paintMeterScale (g, outputMeter, false);
    paintHelpStrip (g);

    paintScrew (g, { 26.0f, 26.0f }, 0.4f);
    paintScrew (g, { (float) windowWidth - 26.0f, 26.0f }, 1.3f);
    paintScrew (g, { 26.0f, (float) windowHeight - 26.0f }, 2.2f);
    paintScrew (g, { (float) windowWidth - 26.0f, (float) windowHeight - 26.0f }, 0.9f);
    return image;
}

void TarvokPanelPainter::paintPlate (juce::Image& image)
{
    // Write-only access is enough because the loops set every pixel without reading one.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        // The row's base colour is worked out once, outside the inner loop. The fraction stays
        // just below 1, so the last row stops short of panelBottom.
        auto base = TarvokArtColours::panelTop.interpolatedWith (TarvokArtColours::panelBottom, (float) y / (float) image.getHeight());

        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto grain = grainAt (x, y);
            // Clamping must happen before the cast: a channel of 1 with a grain of -2 gives -1,
            // which would wrap to 255 and leave a bright speck.
            pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) juce::jlimit (0, 255, base.getRed() + grain),
                                                       (juce::uint8) juce::jlimit (0, 255, base.getGreen() + grain),
                                                       (juce::uint8) juce::jlimit (0, 255, base.getBlue() + grain)));
        }
    }
}

void TarvokPanelPainter::paintVignette (juce::Graphics& g)
{
    // The darkening is centred slightly above the middle of the window.
    auto centre = juce::Point<float> (windowWidth * 0.5f, windowHeight * 0.46f);
    juce::ColourGradient vignette (juce::Colours::transparentBlack, centre,
                                   juce::Colours::black.withAlpha (0.55f), centre.translated (windowWidth * 0.62f, 0.0f), true);
    // This stop keeps the middle clear up to 55% of the gradient's radius, about 0.34 of the
    // window width. Level with the centre, the left and right edges lie at 0.5 / 0.62 = 0.81 of
    // the radius, where the black has reached an alpha of about 0.31.
    vignette.addColour (0.55, juce::Colours::transparentBlack);
    g.setGradientFill (vignette);
    g.fillRect (0, 0, windowWidth, windowHeight);
}

void TarvokPanelPainter::paintHeader (juce::Graphics& g)
{
    auto centreX = windowWidth * 0.5f;
    TarvokArtFonts::drawEngraved (g, "QUELMORA TARVOK VESK", { centreX, 78.0f }, 44.0f, 0.26f, TarvokArtColours::engraving);
    TarvokArtFonts::drawEngraved (g, "TRANSIENT PUNCH  /  DENSE CLIP", { centreX, 126.0f }, 22.0f, 0.3f, TarvokArtColours::engravingDim);

    // A milled groove under the header, with a short warm inlay in the middle.
    auto grooveY = 160.0f;
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // Taking 660 off the width leaves 330 pixels free on both sides, so the groove stays centred
    // if the window width changes.
    g.fillRect (juce::Rectangle<float> (330.0f, grooveY, windowWidth - 660.0f, 2.0f));
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRect (juce::Rectangle<float> (330.0f, grooveY + 2.0f, windowWidth - 660.0f, 1.0f));
    // Drawn after the groove so that the inlay covers its middle 120 pixels.
    g.setColour (TarvokArtColours::accent.withAlpha (0.8f));
    g.fillRect (juce::Rectangle<float> (centreX - 60.0f, grooveY, 120.0f, 2.0f));
}

// The radius reaches half an arcWidth beyond arcRadius, plus 3 pixels, so a stroke of that width
// centred on arcRadius stays inside the well.
void TarvokPanelPainter::paintKnobWell (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry)
{
    // A shallow counterbore the knob sits in; its lip catches light from above.
    auto radius = geometry.arcRadius + geometry.arcWidth * 0.5f + 3.0f;
    auto well = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    // Darker at the top and lighter at the bottom, the reverse of a raised part, which makes the
    // surface read as sunken.
    g.setGradientFill ({ juce::Colour (0xff141518), centre.translated (0.0f, -radius),
                         juce::Colour (0xff1e2024), centre.translated (0.0f, radius), false });
    g.fillEllipse (well);
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.8f), centre.translated (0.0f, -radius),
                         juce::Colours::white.withAlpha (0.12f), centre.translated (0.0f, radius), false });
    g.drawEllipse (well, 2.0f);
}

void TarvokPanelPainter::paintKnobScale (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry, int numTicks)
{
    for (int i = 0; i < numTicks; ++i)
    {
        // Needs at least two ticks because of the division. With 11 the fractions run 0, 0.1 and
        // so on to 1, and ticks 0, 5 and 10 are the major ones; an even count would have no tick
        // exactly in the middle.
        auto fraction = (float) i / (float) (numTicks - 1);
        auto angle = angleForValue (fraction);
        auto major = i == 0 || i == numTicks - 1 || i == numTicks / 2;
        auto outer = major ? geometry.tickOuter + 3.0f : geometry.tickOuter;
        // Angle 0 points straight up and angles grow clockwise, as y runs downwards: a quarter
        // turn gives (1, 0), to the right.
        auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));

        juce::Line<float> tick (centre + direction * geometry.tickInner, centre + direction * outer);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        // A negative shortening lengthens the line by half a pixel at its inner end. Together with
        // the wider stroke, this leaves a dark edge about one pixel wide around the lighter tick
        // drawn over it.
        g.drawLine (tick.withShortenedStart (-0.5f), major ? 4.5f : 3.5f);
        g.setColour (major ? TarvokArtColours::engraving : TarvokArtColours::engravingDim);
        g.drawLine (tick, major ? 2.6f : 1.8f);
    }
}

// Stacks shrinking discs: shadow, outer ring, inner ring, recess. The inner ring's gradient runs
// the opposite way to the outer one, and that reversal makes the bevel.
void TarvokPanelPainter::paintLavaBezel (juce::Graphics& g)
{
    auto c = lavaCentre();
    auto outer = juce::Rectangle<float> (lavaBezelRadius * 2.0f, lavaBezelRadius * 2.0f).withCentre (c);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (outer.expanded (6.0f).translated (0.0f, 5.0f));
    g.setGradientFill ({ TarvokArtColours::bezelLight, c.translated (0.0f, -lavaBezelRadius),
                         TarvokArtColours::bezelDark, c.translated (0.0f, lavaBezelRadius), false });
    g.fillEllipse (outer);
    g.setGradientFill ({ TarvokArtColours::bezelDark, c.translated (0.0f, -lavaBezelRadius),
                         TarvokArtColours::bezelLight.darker (0.3f), c.translated (0.0f, lavaBezelRadius), false });
    g.fillEllipse (outer.reduced (7.0f));
    g.setColour (TarvokArtColours::recess);
    // One pixel larger in radius than the lava itself, so a thin dark line separates the lava from
    // the metal.
    g.fillEllipse (juce::Rectangle<float> (lavaRadius * 2.0f + 2.0f, lavaRadius * 2.0f + 2.0f).withCentre (c));
}

void TarvokPanelPainter::paintMeterWell (juce::Graphics& g, juce::Point<int> meterOrigin, const juce::String& label)
{
    // meterWell is relative to the meter's own corner. TarvokMeterPainter fills the same rectangle
    // inside its frames, so a frame drawn at meterOrigin lands exactly in this well; moving one
    // without the other breaks the fit.
    auto well = meterWell.translated ((float) meterOrigin.x, (float) meterOrigin.y);
    auto bezel = well.expanded (7.0f);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (bezel.translated (0.0f, 4.0f).expanded (2.0f), 14.0f);
    g.setGradientFill ({ TarvokArtColours::bezelDark, bezel.getTopLeft(),
                         TarvokArtColours::bezelLight.darker (0.2f), bezel.getBottomLeft(), false });
    g.fillRoundedRectangle (bezel, 13.0f);
    g.setColour (TarvokArtColours::recess);
    g.fillRoundedRectangle (well.expanded (1.0f), 9.0f);

    TarvokArtFonts::drawEngraved (g, label, { well.getCentreX(), bezel.getBottom() + 30.0f }, 24.0f, 0.16f,
                                  TarvokArtColours::engraving);
}

void TarvokPanelPainter::paintMeterScale (juce::Graphics& g, juce::Point<int> meterOrigin, bool onRight)
{
    // Where the window's meter scale puts these levels, from 0 at the bottom to 1 at the top.
    struct Mark { const char* text; float position; };
    // The scale is linear, with 50 units over the full ladder: -30 sits at 1 - 30 / 50 = 0.4, and
    // the bottom edge stands for -50. These positions must follow the mapping that drives the
    // meter, or the marks will mislead.
    const Mark marks[] = { { "0", 1.0f }, { "-5", 0.9f }, { "-10", 0.8f }, { "-20", 0.6f }, { "-30", 0.4f }, { "-40", 0.2f } };

    // Sized to read at the smallest window (digits about 7 pixels tall there), in the
    // brighter engraving; the narrow gap to the big knob's scale leaves no room for more.
    constexpr float textHeight = 26.0f;
    auto ladder = meterLadder.translated ((float) meterOrigin.x, (float) meterOrigin.y);
    // The edge is measured from the ladder, not the well, and side mirrors each offset below, so
    // one loop serves both meters.
    auto bezelEdge = onRight ? ladder.getRight() + 17.0f : ladder.getX() - 17.0f;
    auto side = onRight ? 1.0f : -1.0f;

    for (const auto& mark : marks)
    {
        // Subtracted because y grows downwards: -20 lies 0.6 of the ladder's height above its
        // bottom.
        auto y = ladder.getBottom() - mark.position * ladder.getHeight();
        g.setColour (TarvokArtColours::engravingDim);
        g.fillRect (juce::Rectangle<float> (6.0f, 2.0f).withCentre ({ bezelEdge + side * 6.0f, y }));
        // The dash covers 3 to 9 pixels beyond bezelEdge. Adding half the text's width to 11 moves
        // wider labels further out, which keeps their near ends clear of the dash.
        auto halfWidth = TarvokArtFonts::bold (textHeight).getStringWidthFloat (mark.text) * 0.5f;
        TarvokArtFonts::drawEngraved (g, mark.text, { bezelEdge + side * (11.0f + halfWidth), y }, textHeight, 0.0f,
                                      TarvokArtColours::engraving);
    }
}

void TarvokPanelPainter::paintSocket (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    auto socket = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.85f), centre.translated (0.0f, -radius),
                         juce::Colours::white.withAlpha (0.10f), centre.translated (0.0f, radius), false });
    g.fillEllipse (socket);
    g.setColour (TarvokArtColours::recess);
    // Leaves 2.5 pixels of the gradient visible as the rim.
    g.fillEllipse (socket.reduced (2.5f));
}

void TarvokPanelPainter::paintModeSwitchLabels (juce::Graphics& g)
{
    auto slot = juce::Rectangle<float> ((float) clipModeSwitch.x, (float) clipModeSwitch.y, (float) switchWidth, (float) switchHeight);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // The corner radius is half the height of the enlarged slot, so both ends are full half
    // circles.
    g.fillRoundedRectangle (slot.expanded (4.0f), slot.getHeight() * 0.5f + 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    // The outline sits one pixel lower, so its light edge shows below the slot like a lip lit from
    // above.
    g.drawRoundedRectangle (slot.expanded (4.0f).translated (0.0f, 1.0f), slot.getHeight() * 0.5f + 4.0f, 1.0f);

    TarvokArtFonts::drawEngraved (g, "SOFT", { slot.getX() - 48.0f, slot.getCentreY() }, 24.0f, 0.1f, TarvokArtColours::engraving);
    TarvokArtFonts::drawEngraved (g, "HARD", { slot.getRight() + 50.0f, slot.getCentreY() }, 24.0f, 0.1f, TarvokArtColours::engraving);
}

void TarvokPanelPainter::paintHelpStrip (juce::Graphics& g)
{
    auto strip = helpLine.toFloat().reduced (60.0f, 2.0f);
    g.setColour (TarvokArtColours::helpStrip.withAlpha (0.85f));
    g.fillRoundedRectangle (strip, 8.0f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    // Both edge lines stop 8 pixels short at each end, matching the corner radius, so they do not
    // stick out past the rounded corners.
    g.drawHorizontalLine ((int) strip.getY(), strip.getX() + 8.0f, strip.getRight() - 8.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawHorizontalLine ((int) strip.getBottom(), strip.getX() + 8.0f, strip.getRight() - 8.0f);
}

void TarvokPanelPainter::paintScrew (juce::Graphics& g, juce::Point<float> centre, float angle)
{
    auto head = juce::Rectangle<float> (22.0f, 22.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (head.expanded (2.0f).translated (0.0f, 1.5f));
    g.setGradientFill ({ TarvokArtColours::bezelLight, head.getTopLeft(), TarvokArtColours::bezelDark, head.getBottomRight(), false });
    g.fillEllipse (head);

    juce::Path slot;
    // The slot is built around the origin so that the rotation below turns it about its own
    // middle. Moving it to the screw before rotating would swing it around the image's corner
    // instead.
    slot.addRoundedRectangle (-8.0f, -1.6f, 16.0f, 3.2f, 1.2f);
    g.setColour (TarvokArtColours::recess);
    g.fillPath (slot, juce::AffineTransform::rotation (angle).translated (centre));
}

// Draws a radial gradient that is clear up to innerRadius, brightest at peakRadius and clear again
// at outerRadius. Stops are fractions of outerRadius, so the radii must increase in that order and
// outerRadius must be above zero.
void TarvokPanelPainter::paintGlowRing (juce::Graphics& g, juce::Point<float> centre, float innerRadius, float peakRadius,
                                        float outerRadius, float peakAlpha)
{
    auto warm = TarvokArtColours::accent;
    juce::ColourGradient ring (warm.withAlpha (0.0f), centre, warm.withAlpha (0.0f), centre.translated (outerRadius, 0.0f), true);
    ring.addColour (innerRadius / outerRadius, warm.withAlpha (0.0f));
    ring.addColour (peakRadius / outerRadius, warm.withAlpha (peakAlpha));
    // An extra stop makes the outer fall-off steep at first and then long and faint. For the big
    // knobs, the glow drops from 0.2 at the peak to 0.07 within 24.5 of the 70 pixels outside it.
    ring.addColour ((peakRadius + (outerRadius - peakRadius) * 0.35f) / outerRadius, warm.withAlpha (peakAlpha * 0.35f));
    g.setGradientFill (ring);
    g.fillEllipse (juce::Rectangle<float> (outerRadius * 2.0f, outerRadius * 2.0f).withCentre (centre));
}

juce::Image TarvokPanelPainter::createGlowOverlay() const
{
    // The image starts cleared and has an alpha channel, so whatever lies outside the rings stays
    // fully transparent and leaves the window beneath unchanged.
    juce::Image image (juce::Image::ARGB, windowWidth, windowHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);

    // The ring begins 6 pixels inside the lava's edge, so the bloom spills slightly over the glass
    // as well as the bezel.
    paintGlowRing (g, lavaCentre(), lavaRadius - 6.0f, lavaBezelRadius + 4.0f, lavaBezelRadius + 150.0f, 0.42f);

    for (auto knob : { punchKnob, clipKnob })
        paintGlowRing (g, bigKnobCentre (knob), bigKnobGeometry.bodyRadius + 8.0f, bigKnobGeometry.arcRadius,
                       bigKnobGeometry.arcRadius + 70.0f, 0.2f);

    for (auto knob : { inputKnob, outputKnob, mixKnob })
        paintGlowRing (g, smallKnobCentre (knob), smallKnobGeometry.bodyRadius + 4.0f, smallKnobGeometry.arcRadius,
                       smallKnobGeometry.arcRadius + 30.0f, 0.14f);

    return image;
}
