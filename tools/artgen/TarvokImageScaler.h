#pragma once

#include <juce_graphics/juce_graphics.h>

// Box-filter reduction for previews: every source pixel counts, so fine lines and small
// text survive large reductions better than with the renderer's resampling.
class TarvokImageScaler
{
public:
    static juce::Image reduce (const juce::Image& source, int targetWidth, int targetHeight);
};
