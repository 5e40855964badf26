/*
 * Drives a two-image clip light and converts peaks to meter positions. updateLevel and mouseDown
 * both change the clipped flag and then call showCurrentImage, which picks the picture from it.
 * peakToMeterPosition is a pure function that uses none of this state.
 */
namespace VRX
{
ClippingIndicatorComponent::ClippingIndicatorComponent()
{
    imageView.setImagePlacement (juce::RectanglePlacement::stretchToFit);
    imageView.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (imageView);
}

void ClippingIndicatorComponent::showCurrentImage()
{
    imageView.setImage (clipped ? onImage : offImage);
}

void ClippingIndicatorComponent::updateLevel (float level)
{
    const auto over = isClipLevel (level);

    // With latched set, a level of 1.2 followed by 0.5 leaves the light on; without it, 0.5 turns
    // the light off.
    if (over == clipped || (! over && latched))
        return;

    clipped = over;
    showCurrentImage(); // ImageComponent repaints only when the image really changes
}

void ClippingIndicatorComponent::resized()
{
    imageView.setBounds (getLocalBounds());
}

void ClippingIndicatorComponent::mouseDown (const juce::MouseEvent&)
{
    clipped = false;
    showCurrentImage();
}

bool ClippingIndicatorComponent::hitTest (int x, int y)
{
    return useInsetHitArea ? juce::isInsideInsetHitArea (*this, x, y, hitInsetX, hitInsetY)
                           : Component::hitTest (x, y);
}

float peakToMeterPosition (float peak)
{
    const auto decibels = juce::jmin (0.0f, juce::Decibels::gainToDecibels (peak, -100.0f));

    struct Segment { float fromDecibels, fromPosition, positionPerDecibel; };

    // Finer resolution near full scale, where the level matters most.
    static constexpr Segment segments[] = {
        { -5.0f,   0.9f, 0.1f / 5.0f },
        { -10.0f,  0.8f, 0.1f / 5.0f },
        { -20.0f,  0.6f, 0.2f / 10.0f },
        { -30.0f,  0.4f, 0.2f / 10.0f },
        { -40.0f,  0.2f, 0.2f / 10.0f },
        { -100.0f, 0.0f, 0.2f / 60.0f },
    };

    // Segments run from loudest to quietest, so the first lower bound below the level is the right
    // one: -15 dB gives 0.6 + 5 * 0.02 = 0.7. Silence, at exactly -100 dB, matches none and yields
    // 0.
    for (const auto& segment : segments)
        if (decibels > segment.fromDecibels)
            return juce::jlimit (0.0f, 1.0f, segment.fromPosition + (decibels - segment.fromDecibels) * segment.positionPerDecibel);

    return 0.0f;
}
} // namespace VRX
