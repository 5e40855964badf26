/*
 * Paints frames one below another into a single transparent image, giving each call of the painter
 * its own clip and origin.
 */
#include "TarvokFilmstrip.h"

juce::Image TarvokFilmstrip::create (int frameWidth, int frameHeight, int numFrames, const FramePainter& paintFrame)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * numFrames, true, juce::SoftwareImageType());
    juce::Graphics g (strip);

    for (int i = 0; i < numFrames; ++i)
    {
        juce::Graphics::ScopedSaveState state (g);
        // The clip is given in strip coordinates, so it must precede setOrigin; the saved state
        // undoes both before the next frame.
        g.reduceClipRegion (0, i * frameHeight, frameWidth, frameHeight);
        g.setOrigin (0, i * frameHeight);
        paintFrame (g, i);
    }

    return strip;
}
