/*
 * Renders a rotary knob as a filmstrip, one frame per value from 0 to 1. The constructor draws the
 * shadow and the cap once into transparent layers, and paintFrame stacks them with the parts that
 * depend on the value: shadow, arc, skirt, cap, pointer. That order matters, since each part hides
 * the edges of those beneath it. Highlights and shading use fixed vertical gradients while the
 * grips and pointer turn, so the light seems to stay above the knob.
 */
#include "TarvokKnobPainter.h"

#include "TarvokArtColours.h"
#include "TarvokFilmstrip.h"

TarvokKnobPainter::TarvokKnobPainter (const TarvokArtLayout::KnobGeometry& g)
    : geometry (g),
      centre ((float) g.frameSize * 0.5f, (float) g.frameSize * 0.5f),
      capRadius (g.bodyRadius * 0.82f)
{
    // The layers are rendered in the body because the painters read geometry, centre and
    // capRadius, which must be set by then. Later changes to those fields would not reach the
    // finished layers.
    shadowLayer = renderLayer ([this] (juce::Graphics& layer) { paintShadow (layer); });
    capLayer = renderLayer ([this] (juce::Graphics& layer) { paintCap (layer); });
}

juce::Image TarvokKnobPainter::createStrip (int numFrames) const
{
    return TarvokFilmstrip::create (geometry.frameSize, geometry.frameSize, numFrames,
                                    [this, numFrames] (juce::Graphics& g, int i)
                                    {
                                        // Dividing by numFrames - 1 makes the last frame exactly
                                        // 1: five frames give 0, 0.25, 0.5, 0.75 and 1. At least
                                        // two frames are needed, as a single one would divide zero
                                        // by zero.
                                        paintFrame (g, (float) i / (float) (numFrames - 1));
                                    });
}

void TarvokKnobPainter::paintFrame (juce::Graphics& g, float value) const
{
    auto angle = TarvokArtLayout::angleForValue (value);

    g.drawImageAt (shadowLayer, 0, 0);
    paintArc (g, value);
    paintSkirt (g, angle);
    // The cap covers the inner ends of the grips, so it must follow the skirt; the pointer lies on
    // the cap and comes last.
    g.drawImageAt (capLayer, 0, 0);
    paintPointer (g, angle);
}

juce::Image TarvokKnobPainter::renderLayer (const std::function<void (juce::Graphics&)>& painter) const
{
    juce::Image layer (juce::Image::ARGB, geometry.frameSize, geometry.frameSize, true, juce::SoftwareImageType());
    juce::Graphics g (layer);
    painter (g);
    return layer;
}

void TarvokKnobPainter::paintShadow (juce::Graphics& g) const
{
    // Only the rim of the shadow shows past the skirt, so the gradient spends its stops there.
    auto r = geometry.bodyRadius;
    auto reach = r * 1.12f;
    auto offset = centre.translated (0.0f, r * 0.05f);
    juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.7f), offset,
                                 juce::Colours::transparentBlack, offset.translated (reach, 0.0f), true);
    // Full darkness holds to 0.98 of the body radius, which is 0.98 / 1.12 = 0.875 of the
    // gradient, and fades out over the rest. The shadow sits 0.05 of the radius low, so more of it
    // shows below the knob than above.
    shadow.addColour (r * 0.98f / reach, juce::Colours::black.withAlpha (0.7f));
    g.setGradientFill (shadow);
    g.fillEllipse (juce::Rectangle<float> (reach * 2.0f, reach * 2.0f).withCentre (offset));
}

juce::Path TarvokKnobPainter::arcPath (float fromAngle, float toAngle) const
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, geometry.arcRadius, geometry.arcRadius, 0.0f, fromAngle, toAngle, true);
    return arc;
}

void TarvokKnobPainter::paintArc (juce::Graphics& g, float value) const
{
    auto w = geometry.arcWidth;
    juce::PathStrokeType track (w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // The groove the arc lights up in, with a faint lit lip.
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    // Two extra pixels of width leave a lip of one pixel on each side once the track is painted
    // over it.
    g.strokePath (arcPath (TarvokArtLayout::sweepStart, TarvokArtLayout::sweepEnd),
                  juce::PathStrokeType (w + 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (TarvokArtColours::arcTrack);
    g.strokePath (arcPath (TarvokArtLayout::sweepStart, TarvokArtLayout::sweepEnd), track);

    // At zero the arc has no length, and its rounded ends could still leave a lit dot at the start
    // of the track.
    if (value <= 0.0f)
        return;

    auto lit = arcPath (TarvokArtLayout::sweepStart, TarvokArtLayout::angleForValue (value));

    g.setColour (TarvokArtColours::accent);
    // The lit arc is a tenth narrower than the track, so a thin dark edge of groove remains on
    // both sides.
    g.strokePath (lit, juce::PathStrokeType (w * 0.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void TarvokKnobPainter::paintSkirt (juce::Graphics& g, float angle) const
{
    auto r = geometry.bodyRadius;
    auto body = juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre);

    g.setGradientFill ({ TarvokArtColours::knobSkirtTop, centre.translated (0.0f, -r),
                         TarvokArtColours::knobSkirtBottom, centre.translated (0.0f, r), false });
    g.fillEllipse (body);

    // Knurls turn with the knob, so the skirt shows the motion as well as the pointer.
    juce::Path grips;
    // Each grip takes 42 percent of its share of the circumference and leaves 58 percent as the
    // gap, whatever the number of grips.
    auto gripWidth = juce::MathConstants<float>::twoPi * r / (float) geometry.numGrips * 0.42f;

    for (int i = 0; i < geometry.numGrips; ++i)
    {
        juce::Path grip;
        // A grip runs from the rim to two pixels inside the cap's edge. With a body radius of 100
        // the cap's is 82, so the grip spans 100 down to 80 and the cap hides its inner end.
        grip.addRectangle (-gripWidth * 0.5f, -r, gripWidth, r - capRadius + 2.0f);
        grips.addPath (grip, juce::AffineTransform::rotation (angle + juce::MathConstants<float>::twoPi * (float) i / (float) geometry.numGrips)
                                 .translated (centre));
    }

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillPath (grips);

    g.setGradientFill ({ juce::Colours::white.withAlpha (0.22f), centre.translated (0.0f, -r),
                         juce::Colours::transparentWhite, centre.translated (0.0f, r * 0.2f), false });
    g.drawEllipse (body.reduced (0.75f), 1.5f);
}

void TarvokKnobPainter::paintCap (juce::Graphics& g) const
{
    auto r = capRadius;
    auto cap = juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // The dark disc is 2.5 pixels larger than the cap and 1.5 lower, so it shows 4 pixels below
    // the cap but 1 above.
    g.fillEllipse (cap.expanded (2.5f).translated (0.0f, 1.5f));

    g.setGradientFill ({ TarvokArtColours::knobCapTop, centre.translated (0.0f, -r),
                         TarvokArtColours::knobCapBottom, centre.translated (0.0f, r), false });
    g.fillEllipse (cap);

    // Turned grooves, as left by a lathe; every groove costs image bytes in each of the frames.
    for (auto fraction : { 0.62f })
    {
        auto ring = juce::Rectangle<float> (r * fraction * 2.0f, r * fraction * 2.0f).withCentre (centre);
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.drawEllipse (ring, 1.4f);
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.drawEllipse (ring.expanded (1.4f), 1.0f);
    }

    g.setGradientFill ({ juce::Colours::white.withAlpha (0.45f), centre.translated (0.0f, -r),
                         juce::Colours::white.withAlpha (0.02f), centre.translated (0.0f, r), false });
    g.drawEllipse (cap.reduced (0.6f), 1.2f);
}

void TarvokKnobPainter::paintPointer (juce::Graphics& g, float angle) const
{
    auto r = capRadius;
    // The floor of 4 pixels keeps the pointer readable on small knobs; the proportional width
    // takes over once the cap radius passes about 53.
    auto width = juce::jmax (4.0f, r * 0.075f);
    auto rotation = juce::AffineTransform::rotation (angle).translated (centre);

    juce::Path groove;
    // The groove is the pointer's shape widened by 1.5 pixels at the sides and 1 at the ends,
    // which leaves a dark outline. Both are built pointing up from the origin, so they must share
    // the same rotation.
    groove.addRoundedRectangle (-width * 0.5f - 1.5f, -r * 0.93f - 1.0f, width + 3.0f, r * 0.62f + 2.0f, width * 0.5f + 1.5f);
    g.setColour (juce::Colours::black.withAlpha (0.65f));
    g.fillPath (groove, rotation);

    juce::Path line;
    line.addRoundedRectangle (-width * 0.5f, -r * 0.93f, width, r * 0.62f, width * 0.5f);
    g.setColour (TarvokArtColours::pointer);
    g.fillPath (line, rotation);

    // An index dot in the accent colour at the pointer's tip, to read the position from afar.
    juce::Path dot;
    // The dot stays inside the pointer's end: at a width of 4 it is 3.6 across and spans 1.2 to
    // 4.8 pixels below the tip.
    dot.addEllipse (juce::Rectangle<float> (width * 0.9f, width * 0.9f).withCentre ({ 0.0f, -r * 0.93f + width * 0.5f + 1.0f }));
    g.setColour (TarvokArtColours::accent);
    g.fillPath (dot, rotation);
}
