#pragma once

namespace juce
{
/** The framework's one way of giving an image button its three images. */
struct VRXButtonImages
{
    /** Normal, hover and pressed images, each fitted to the button at full opacity without an overlay colour. */
    static void set (ImageButton& button, const Image& normal, const Image& over, const Image& down)
    {
        button.setImages (true, true, true,
                          normal, 1.0f, Colours::transparentBlack,
                          over, 1.0f, Colours::transparentBlack,
                          down, 1.0f, Colours::transparentBlack);
    }
};
} // namespace juce
