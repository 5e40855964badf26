/*
 * Keeps one editor's artwork at a single scale, while a shared image loader does the decoding and
 * hands out the copies. decodeFor stores the scale without telling existing filmstrips, so it
 * belongs before makeFilmstrip, which reads that scale; moveTo then passes each later change on to
 * them. The caller owns the filmstrips and only plain pointers are kept here, so they must still
 * exist whenever moveTo changes the scale.
 */
#include "TarvokArtworkScale.h"

namespace
{
    using Images = TarvokArtworkImages;

    juce::VRXImageLoader& registry() { return *juce::VRXImageLoader::getInstance(); }
}

void TarvokArtworkScale::decodeFor (float scale)
{
    current = scale;
    Images::registerAll();
    registry().decodeInParallel (Images::allNames(), current);
}

std::unique_ptr<juce::VRXLookAndFeel> TarvokArtworkScale::makeFilmstrip (const juce::String& name)
{
    auto filmstrip = std::make_unique<juce::VRXLookAndFeel> (name, Images::numFramesOf (name), current);
    filmstrips.push_back (filmstrip.get());
    return filmstrip;
}

bool TarvokArtworkScale::moveTo (float scale)
{
    if (juce::approximatelyEqual (scale, current))
        return false;

    current = scale;

    for (auto* filmstrip : filmstrips)
        filmstrip->setImageScale (current);

    return true;
}

juce::Image TarvokArtworkScale::image (const juce::String& name) const
{
    return registry().getImage (name, current);
}

juce::Image TarvokArtworkScale::unlitClipLight() const
{
    const auto litArea = registry().getDesignBounds (Images::clipLightOn);
    // The lit lamp is 197 wide and the unlit one 144, a factor of about 1.37, so at scale 0.5 the
    // unlit copy is asked for at about 0.68. The jmax prevents a division by zero.
    const auto unlitStretch = (float) litArea.getWidth() / (float) juce::jmax (1, registry().getDesignBounds (Images::clipLightOff).getWidth());
    const auto unlit = registry().getImage (Images::clipLightOff, current * unlitStretch);
    const auto shown = (litArea.toFloat() * current).toNearestInt();

    if (unlit.isNull() || unlit.getWidth() >= shown.getWidth())
        return unlit;

    // Beyond its full resolution the lamp would be stretched at every paint; stretched once
    // here, it goes on pixel for pixel.
    juce::Image stretched (juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true);
    juce::Graphics g (stretched);
    g.drawImage (unlit, stretched.getBounds().toFloat());
    return stretched;
}

juce::Rectangle<int> TarvokArtworkScale::designBoundsOf (const juce::String& name)
{
    return registry().getDesignBounds (name);
}

void TarvokArtworkScale::releaseUnusedImages()
{
    registry().releaseUnusedImages();
}
