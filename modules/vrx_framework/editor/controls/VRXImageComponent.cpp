namespace juce
{
void VRXImageComponent::drawImageOver (Graphics& g, const Image& image, Rectangle<int> area)
{
    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Rounding may make the image a pixel larger or smaller than the area on the device.
    if (std::abs ((float) image.getWidth() - (float) area.getWidth() * physicalScale) <= 1.0f
        && std::abs ((float) image.getHeight() - (float) area.getHeight() * physicalScale) <= 1.0f)
    {
        Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (Graphics::lowResamplingQuality);
        g.drawImageTransformed (image, AffineTransform::scale (1.0f / physicalScale).translated (area.getPosition().toFloat()));
        return;
    }

    g.drawImage (image, area.toFloat());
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
