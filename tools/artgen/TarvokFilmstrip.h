#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Builds a vertical filmstrip: frames of the full image width stacked top to bottom,
// each painted with its own origin at the frame's top-left corner.
class TarvokFilmstrip
{
public:
    using FramePainter = std::function<void (juce::Graphics&, int frameIndex)>;

    static juce::Image create (int frameWidth, int frameHeight, int numFrames, const FramePainter& paintFrame);

    static juce::Image frame (const juce::Image& strip, int numFrames, int frameIndex);

    // Frame shown for a 0 ... 1 value, the way the window's controls pick it.
    static int frameForValue (int numFrames, float value);
};
