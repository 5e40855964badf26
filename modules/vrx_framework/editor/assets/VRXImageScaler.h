#pragma once

// Self-contained, so that the build tool which draws the images reduces its copies with the
// same code the registry uses at run time.
#include <juce_graphics/juce_graphics.h>

namespace juce
{
/**
    Area-averaging reduction: every target pixel is the mean of the source area it covers,
    each source pixel weighted by the part of it that falls inside. Fine lines and small text
    keep their weight at any ratio, without the aliasing of point or bilinear sampling, and
    the edges keep their full opacity.
*/
class VRXImageScaler
{
public:
    static Image reduce (const Image& source, int targetWidth, int targetHeight);

    /**
        A filmstrip (frames stacked top to bottom) at another scale: each frame reduced on its
        own to its rounded scaled size, so no frame bleeds into its neighbour, and stacked
        again in the same order.
    */
    static Image reduceStrip (const Image& strip, int numFrames, float scale);

    static int scaledLength (int length, float scale) { return roundToInt ((float) length * scale); }
};
} // namespace juce
