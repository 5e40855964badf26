#pragma once

namespace VRX
{
/** The clip lights' rule, shared by the window and the offline renderer: a peak level at
    or above full scale lights them. */
constexpr bool isClipLevel (float level) noexcept { return level >= 1.0f; }

/**
    A clip light: shows its "on" image once the watched level reaches full scale and, when
    latched, keeps it until the user clicks the light.
*/
class ClippingIndicatorComponent : public juce::Component
{
public:
    ClippingIndicatorComponent();

    /** Shows the image that matches the current state; the owner calls this after assigning the images. */
    void showCurrentImage();

    /** Runs the light rule for one tick of the owner's timer with the latest peak level. */
    void updateLevel (float level);

    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    bool hitTest (int x, int y) override;

    bool clipped = false;
    bool latched = true;
    bool useInsetHitArea = false;
    juce::int32 hitInsetX = 0;
    juce::int32 hitInsetY = 0;
    juce::VRXImageComponent imageView; // copies made for the light's size go on pixel for pixel
    juce::Image onImage;
    juce::Image offImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClippingIndicatorComponent)
};

/** Maps a linear peak level to a 0 ... 1 meter position on the meters' piecewise decibel scale. */
float peakToMeterPosition (float peak);
} // namespace VRX
