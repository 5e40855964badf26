#pragma once

// Self-contained, so that the build tool which draws the strips follows the same rule
// without the rest of the framework.
#include <juce_graphics/juce_graphics.h>

namespace juce
{
/**
    The frame rule of a filmstrip: equal frames stacked from the strip's start, the first
    for the minimum and the last reached only at the maximum. A strip reduced for a drawing
    scale keeps the layout, with frames of the reduced size.
*/
struct VRXFilmstripFrames
{
    /** The frame shown for a 0 ... 1 proportion: truncated, so only the maximum reaches the last frame. */
    static int indexFor (int numFrames, double proportion)
    {
        return jlimit (0, jmax (0, numFrames - 1), (int) ((numFrames - 1) * proportion));
    }

    /** The area of one frame in the strip's own pixels, whatever scale the strip was made for. */
    static Rectangle<int> boundsOf (Rectangle<int> strip, int numFrames, int frameIndex, bool horizontal = false)
    {
        const auto count = jmax (1, numFrames);

        if (horizontal)
        {
            const auto width = strip.getWidth() / count;
            return { frameIndex * width, 0, width, strip.getHeight() };
        }

        const auto height = strip.getHeight() / count;
        return { 0, frameIndex * height, strip.getWidth(), height };
    }

    /** One frame as a sub-image that shares the strip's pixels. */
    static Image frameOf (const Image& strip, int numFrames, int frameIndex, bool horizontal = false)
    {
        return strip.getClippedImage (boundsOf (strip.getBounds(), numFrames, frameIndex, horizontal));
    }
};
} // namespace juce
