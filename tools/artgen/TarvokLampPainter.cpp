/*
 * Draws the lamp in two images of different size from one set of coordinates, those of the lit
 * image. createLit paints halo, bezel and glass directly, from back to front. createUnlit leaves
 * out the halo and paints the other two through the inverse of unlitPlacement, so enlarging its
 * image by that placement brings the lamp back to the same spot and size.
 */
#include "TarvokLampPainter.h"

#include "TarvokArtColours.h"
#include <product/TarvokArtLayout.h>

juce::AffineTransform TarvokLampPainter::unlitPlacement()
{
    // The smaller ratio wins so that the whole image fits: 197 / 144 is about 1.368 and 196 / 143
    // about 1.371, so the scale is 1.368. The height becomes about 195.6, and centring puts the
    // remainder evenly above and below.
    return juce::RectanglePlacement (juce::RectanglePlacement::centred)
        .getTransformToFit ({ 0.0f, 0.0f, (float) unlitWidth, (float) unlitHeight },
                            { 0.0f, 0.0f, (float) litWidth, (float) litHeight });
}

juce::Image TarvokLampPainter::createLit() const
{
    juce::Image image (juce::Image::ARGB, litWidth, litHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paintHalo (g);
    paintBezel (g);
    paintGlass (g, true);
    return image;
}

juce::Image TarvokLampPainter::createUnlit() const
{
    juce::Image image (juce::Image::ARGB, unlitWidth, unlitHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // The transform must be set before painting, as it affects later drawing alone.
    g.addTransform (unlitPlacement().inverted());
    paintBezel (g);
    paintGlass (g, false);
    return image;
}

void TarvokLampPainter::paintHalo (juce::Graphics& g) const
{
    auto c = TarvokArtLayout::lampCentre;
    // The gradient reaches zero alpha at 97 pixels, the radius of the ellipse filled below, so the
    // halo ends without a visible edge. Change both together.
    juce::ColourGradient halo (TarvokArtColours::lampRed.withAlpha (0.7f), c,
                               TarvokArtColours::lampRed.withAlpha (0.0f), c.translated (97.0f, 0.0f), true);
    halo.addColour (0.35, TarvokArtColours::lampRed.withAlpha (0.38f));
    halo.addColour (0.65, TarvokArtColours::lampRed.withAlpha (0.1f));
    g.setGradientFill (halo);
    g.fillEllipse (juce::Rectangle<float> (194.0f, 194.0f).withCentre (c));
}

void TarvokLampPainter::paintBezel (juce::Graphics& g) const
{
    auto c = TarvokArtLayout::lampCentre;
    auto r = TarvokArtLayout::lampRadius;
    auto ring = juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c);

    g.setGradientFill ({ TarvokArtColours::bezelLight, c.translated (0.0f, -r),
                         TarvokArtColours::bezelDark, c.translated (0.0f, r), false });
    g.fillEllipse (ring);
    g.setColour (TarvokArtColours::recess);
    // The recess reaches 0.8 of the lamp radius and the glass 0.74, which leaves a narrow dark
    // ring between metal and glass.
    g.fillEllipse (ring.reduced (r * 0.2f));
}

void TarvokLampPainter::paintGlass (juce::Graphics& g, bool lit) const
{
    auto c = TarvokArtLayout::lampCentre;
    auto r = TarvokArtLayout::lampRadius * 0.74f;
    auto glass = juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c);

    auto centreColour = lit ? juce::Colour (0xffffd2b8) : TarvokArtColours::lampDark.brighter (0.35f);
    auto edgeColour = lit ? TarvokArtColours::lampRed : TarvokArtColours::lampDark.darker (0.6f);
    // The hot spot lies up and to the left of the centre, so the glass looks domed instead of
    // flat.
    juce::ColourGradient body (centreColour, c.translated (-r * 0.15f, -r * 0.2f), edgeColour, c.translated (r, 0.0f), true);
    body.addColour (0.45, lit ? juce::Colour (0xffff5a3a) : TarvokArtColours::lampDark);
    g.setGradientFill (body);
    g.fillEllipse (glass);

    g.setGradientFill ({ juce::Colours::white.withAlpha (lit ? 0.55f : 0.22f), c.translated (0.0f, -r),
                         juce::Colours::transparentWhite, c.translated (0.0f, -r * 0.1f), false });
    g.fillEllipse (glass.reduced (r * 0.22f, r * 0.12f).translated (0.0f, -r * 0.3f).withHeight (r * 0.7f));
}
