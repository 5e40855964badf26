#pragma once

namespace juce
{
/**
    Draws rotary sliders frame by frame from a vertical filmstrip registered in
    VRXImageLoader, and draws the value popup bubble of VRXSlider.

    Frame sizes are those of the full-resolution strip (design pixels); the strip drawn is
    the registry's copy for the scale the window shows the design at, so that its frames go
    on pixel for pixel. A name that is not registered leaves the strip null and the sliders
    fall back to JUCE's own rotary drawing.
*/
class VRXLookAndFeel : public LookAndFeel_V4
{
public:
    VRXLookAndFeel (const String& imageName, int32 numberOfFrames, float initialScale = 1.0f);

    /** Draws from the registry's strip for this scale of the design from now on. */
    void setImageScale (float scale);

    /** True when there is a strip with at least one frame to draw from. */
    bool hasFrames() const;

    /** Frame shown for a 0 ... 1 proportion by the filmstrip frame rule, moved on by frameOffset. */
    int getFrameIndex (double proportion) const;

    /**
        Draws one frame over the area: pixel for pixel when the strip was made for this scale,
        else stretched. Returns the part of the area it may have changed (getDrawnPartOf).
    */
    Rectangle<int> drawFrame (Graphics& g, int frameIndex, Rectangle<int> area) const;

    /**
        The part of the area that drawing the frame over it would change: around what of the
        frame is not fully transparent, with a margin for rounding and resampling.
    */
    Rectangle<int> getDrawnPartOf (int frameIndex, Rectangle<int> area) const;

    void drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, Slider& slider) override;
    void drawBubble (Graphics& g, BubbleComponent& bubble, const Point<float>& tip, const Rectangle<float>& body) override;
    Font getSliderPopupFont (Slider& slider) override;
    int getSliderPopupPlacement (Slider& slider) override;
    int getSliderThumbRadius (Slider& slider) override;

    int32 numFrames;
    String stripName;
    Image stripImage;
    Image stripImageHiRes;
    /** The scale of the design the strips were asked for (setImageScale). */
    float imageScale = 1.0f;
    bool horizontal = false;
    int32 frameWidth = 0;
    int32 frameHeight = 0;
    int32 frameOffset = 0;
    bool reversed = false;
    Colour bubbleOutlineColour { 255, 255, 0 };
    Colour bubbleFillColour = Colours::black;
    float bubbleFillOpacity = 0.5f;
    float bubbleOutlineThickness = 1.0f;
    int32 bubbleCornerSize = 0;

private:
    /** The part of a frame of the current strip that is not fully transparent. */
    Rectangle<int> getVisiblePartOf (const Image& frame, int frameIndex) const;

    mutable std::vector<std::optional<Rectangle<int>>> visibleFrameParts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VRXLookAndFeel)
};
} // namespace juce
