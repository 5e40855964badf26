#pragma once

#include <vrx_framework/editor/controls/VRXFilmstripFrames.h>

#include <functional>

// Builds a vertical filmstrip: frames of the full image width stacked top to bottom,
// each painted with its own origin at the frame's top-left corner. Frames are read back by
// the framework's frame rule (VRXFilmstripFrames), the one the window's controls use.
class TarvokFilmstrip
{
public:
    using FramePainter = std::function<void (juce::Graphics&, int frameIndex)>;

    static juce::Image create (int frameWidth, int frameHeight, int numFrames, const FramePainter& paintFrame);
};
