#pragma once

namespace juce
{
/**
    An image component for images made for the scale they are shown at: such an image goes
    on pixel for pixel, where JUCE's would resample it (at every paint) to fill an area that
    rounding made a fraction of a pixel larger or smaller.
*/
class VRXImageComponent : public ImageComponent
{
public:
    VRXImageComponent() = default;

    /**
        Draws the image over the area: pixel for pixel at the nearest whole pixel when it has
        the area's size on the device (to a pixel), else resampled to fill the area. Given the
        image's visible part (getVisibleBounds), pixel for pixel only that part is blended.
    */
    static void drawImageOver (Graphics& g, const Image& image, Rectangle<int> area, Rectangle<int> visiblePart = {});

    /** The smallest area of the image that holds every pixel that is not fully transparent. */
    static Rectangle<int> getVisibleBounds (const Image& image);

    /** A stretched image as drawImageOver draws it; other placements as JUCE's. */
    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXImageComponent)
};
} // namespace juce
