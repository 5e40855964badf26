namespace juce
{
/**
    Paints the component in place of JUCE's painting within its parent, which would put a
    translucent component through a layer: stretched, the image is blended at the
    component's opacity directly; other placements go JUCE's way.
*/
class VRXImageComponent::OwnOpacityDrawing : public CachedComponentImage
{
public:
    explicit OwnOpacityDrawing (VRXImageComponent& ownerToDraw) : owner (ownerToDraw) {}

    void paint (Graphics& g) override
    {
        if (! owner.isStretched())
        {
            owner.paintEntireComponent (g, false);
            return;
        }

        if (owner.getAlpha() <= 0.0f)
            return;

        Graphics::ScopedSaveState state (g);
        g.setOpacity (owner.getAlpha());
        drawImageOver (g, owner.getImage(), owner.getLocalBounds(), owner.visiblePart);
    }

    // Nothing is kept between paints: every repaint draws anew.
    bool invalidateAll() override { return true; }
    bool invalidate (const Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    VRXImageComponent& owner;
};

VRXImageComponent::VRXImageComponent()
{
    setCachedComponentImage (new OwnOpacityDrawing (*this));
}

VRXImageComponent::~VRXImageComponent()
{
    setCachedComponentImage (nullptr);
}

void VRXImageComponent::setImage (const Image& newImage)
{
    setImage (newImage, getImagePlacement());
}

void VRXImageComponent::setImage (const Image& newImage, RectanglePlacement newPlacement)
{
    visiblePart = getVisibleBounds (newImage);
    ImageComponent::setImage (newImage, newPlacement);
}

void VRXImageComponent::drawImageOver (Graphics& g, const Image& image, Rectangle<int> area, Rectangle<int> visiblePart)
{
    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Rounding may make the image a pixel larger or smaller than the area on the device.
    if (std::abs ((float) image.getWidth() - (float) area.getWidth() * physicalScale) <= 1.0f
        && std::abs ((float) image.getHeight() - (float) area.getHeight() * physicalScale) <= 1.0f)
    {
        Graphics::ScopedSaveState state (g);

        // Blending a fully transparent pixel changes nothing: the clip leaves those around the
        // visible part out. The image is drawn as it would be without the clip, so the pixels
        // inside come out the same.
        if (! visiblePart.isEmpty())
            g.reduceClipRegion (getAreaCoveredBy (image, visiblePart, area));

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
    if (! isStretched())
    {
        ImageComponent::paint (g);
        return;
    }

    g.setOpacity (1.0f);
    drawImageOver (g, getImage(), getLocalBounds(), visiblePart);
}

void VRXImageComponent::alphaChanged()
{
    if (isStretched())
        repaint (getAreaCoveredBy (getImage(), visiblePart, getLocalBounds()));
    else
        ImageComponent::alphaChanged();
}

bool VRXImageComponent::isStretched() const
{
    return getImagePlacement() == RectanglePlacement (RectanglePlacement::stretchToFit);
}

Rectangle<int> VRXImageComponent::getAreaCoveredBy (const Image& image, Rectangle<int> visiblePart, Rectangle<int> area)
{
    if (image.isNull() || visiblePart.isEmpty())
        return {};

    const auto stretchX = (float) area.getWidth() / (float) image.getWidth();
    const auto stretchY = (float) area.getHeight() / (float) image.getHeight();

    // A pixel against rounding, and as far again as resampling reaches beyond the part. Not
    // cut to the area: drawn pixel for pixel, the image may reach a device pixel beyond it.
    const auto margin = 1 + (int) std::ceil (jmax (stretchX, stretchY));

    return visiblePart.toFloat().transformedBy (AffineTransform::scale (stretchX, stretchY).translated (area.getPosition().toFloat()))
               .getSmallestIntegerContainer().expanded (margin);
}
} // namespace juce
