#pragma once

#include <juce_graphics/juce_graphics.h>

// The level meter: a ladder of segments in a dark glass well, lighting from the bottom.
class TarvokMeterPainter
{
public:
    juce::Image createStrip (int numFrames) const;

    void paintFrame (juce::Graphics& g, float value) const;

private:
    static juce::Colour segmentColour (int index);

    static constexpr int numSegments = 32;
};
