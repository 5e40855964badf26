namespace juce
{
void VRXImageComponent::drawImageOver (Graphics& g, const Image& image, Rectangle<int> area, Rectangle<int> visiblePart)
{
    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Rounding may make the image a pixel larger or smaller than the area on the device.
    if (std::abs ((float) image.getWidth() - (float) area.getWidth() * physicalScale) <= 1.0f
        && std::abs ((float) image.getHeight() - (float) area.getHeight() * physicalScale) <= 1.0f)
    {
        Graphics::ScopedSaveState state (g);

        // Blending a fully transparent pixel changes nothing: the clip leaves those around the
        // visible part out, a pixel's margin kept against rounding. The image is drawn as it
        // would be without the clip, so the pixels inside come out the same.
        if (! visiblePart.isEmpty())
            g.reduceClipRegion ((visiblePart.toFloat() * (1.0f / physicalScale) + area.getPosition().toFloat())
                                    .getSmallestIntegerContainer().expanded (1));

        g.setImageResamplingQuality (Graphics::lowResamplingQuality);
        g.drawImageTransformed (image, AffineTransform::scale (1.0f / physicalScale).translated (area.getPosition().toFloat()));
        return;
    }

    g.drawImage (image, area.toFloat());
}

Rectangle<int> VRXImageComponent::getVisibleBounds (const Image& image)
{
    if (! image.hasAlphaChannel() || image.getFormat() != Image::ARGB)
        return image.getBounds();

    const Image::BitmapData pixels (image, Image::BitmapData::readOnly);
    auto left = image.getWidth(), top = image.getHeight(), right = 0, bottom = 0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (reinterpret_cast<const PixelARGB*> (pixels.getPixelPointer (x, y))->getAlpha() == 0)
                continue;

            left = jmin (left, x);
            right = jmax (right, x + 1);
            top = jmin (top, y);
            bottom = y + 1;
        }
    }

    return right > left ? Rectangle<int>::leftTopRightBottom (left, top, right, bottom) : Rectangle<int>();
}

void VRXImageComponent::paint (Graphics& g)
{
    if (getImagePlacement() != RectanglePlacement (RectanglePlacement::stretchToFit))
    {
        ImageComponent::paint (g);
        return;
    }

    g.setOpacity (1.0f);
    drawImageOver (g, getImage(), getLocalBounds());
}
} // namespace juce
