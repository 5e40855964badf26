#pragma once

#include <juce_graphics/juce_graphics.h>

// Area-averaging reduction: every target pixel is the mean of the source area it covers,
// each source pixel weighted by the part of it that falls inside. Fine lines and small text
// keep their weight at any ratio, without the aliasing of point or bilinear sampling.
class TarvokImageScaler
{
public:
    static juce::Image reduce (const juce::Image& source, int targetWidth, int targetHeight);

    // A filmstrip at another scale: each frame reduced on its own, so no frame bleeds into
    // its neighbour, and stacked again in the same order.
    static juce::Image reduceStrip (const juce::Image& strip, int numFrames, float scale);

    static int scaledLength (int length, float scale) { return juce::roundToInt ((float) length * scale); }
};
