#pragma once

namespace juce
{
/**
    An image component for images made for the scale they are shown at: such an image goes
    on pixel for pixel, where JUCE's would resample it (at every paint) to fill an area that
    rounding made a fraction of a pixel larger or smaller.

    Stretched to fill its bounds, it blends only the part of its image that shows anything,
    and draws at its own opacity in one step: JUCE would paint a translucent component into
    a layer the size of the area and blend that in turn, at every repaint.
*/
class VRXImageComponent : public ImageComponent
{
public:
    VRXImageComponent();
    ~VRXImageComponent() override;

    /** As ImageComponent's (which they hide), and each finds the part of the image that is not fully transparent. */
    void setImage (const Image& newImage);
    void setImage (const Image& newImage, RectanglePlacement newPlacement);

    /**
        Draws the image over the area: pixel for pixel at the nearest whole pixel when it has
        the area's size on the device (to a pixel), else resampled to fill the area. Given the
        image's visible part (getVisibleBounds), pixel for pixel only that part is blended.
    */
    static void drawImageOver (Graphics& g, const Image& image, Rectangle<int> area, Rectangle<int> visiblePart = {});

    /** The smallest area of the image that holds every pixel that is not fully transparent. */
    static Rectangle<int> getVisibleBounds (const Image& image);

    /**
        Where drawImageOver changes pixels when it draws the image over the area: where the
        image's visible part lands, with a margin for rounding and resampling; empty for an
        image without a visible part.
    */
    static Rectangle<int> getAreaCoveredBy (const Image& image, Rectangle<int> visiblePart, Rectangle<int> area);

    /** A stretched image as drawImageOver draws it; other placements as JUCE's. */
    void paint (Graphics& g) override;

    /** Another opacity changes only the pixels that the image shows: only those repaint. */
    void alphaChanged() override;

private:
    class OwnOpacityDrawing;

    bool isStretched() const;

    Rectangle<int> visiblePart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXImageComponent)
};
} // namespace juce
