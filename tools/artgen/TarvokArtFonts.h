#pragma once

#include <juce_graphics/juce_graphics.h>

// The one typeface every image uses, loaded from a font file so that the result does
// not depend on which fonts the build machine happens to discover.
class TarvokArtFonts
{
public:
    static bool load (const juce::File& fontFile);

    static juce::Font bold (float height);

    // Draws text with extra spacing between the letters, centred on the given point; a width
    // scale below 1 narrows the letters where a word must fit a small plate.
    static void drawSpaced (juce::Graphics& g, const juce::String& text, juce::Point<float> centre,
                            float height, float spacing, float widthScale = 1.0f);

    // Panel lettering: a dark cut above a faint light lip, as if milled into the plate.
    static void drawEngraved (juce::Graphics& g, const juce::String& text, juce::Point<float> centre,
                              float height, float spacing, juce::Colour colour);

private:
    static juce::Typeface::Ptr typeface;
};
