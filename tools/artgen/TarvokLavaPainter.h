#pragma once

#include <juce_graphics/juce_graphics.h>

// The molten window: drifting blobs of heat under a cooling crust, seen through round glass.
// Frames run from a dim ember to a bright glow; the blobs drift a little with every step so
// that neighbouring frames blend into one another when the window sweeps through them.
class TarvokLavaPainter
{
public:
    juce::Image createStrip (int numFrames) const;

    void paintFrame (juce::Image& target, juce::Point<int> origin, float intensity) const;

private:
    static float heatAt (float x, float y, float intensity);
    static juce::Colour glowColour (float level);
    static float smoothNoise (float x, float y);
    static float latticeValue (int x, int y);
    void paintGlass (juce::Graphics& g) const;
};
