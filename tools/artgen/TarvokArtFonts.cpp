/*
 * Loads one typeface into a static member and draws all lettering with it. Loading has to succeed
 * before any text is drawn, because every drawing call ends in bold, which asserts that the
 * typeface exists.
 */
#include "TarvokArtFonts.h"

juce::Typeface::Ptr TarvokArtFonts::typeface;

bool TarvokArtFonts::load (const juce::File& fontFile)
{
    juce::MemoryBlock data;

    if (! fontFile.loadFileAsData (data) || data.isEmpty())
        return false;

    // An unreadable or empty file returns earlier and leaves the previous typeface in place; data
    // that yields no typeface replaces it with null.
    typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    return typeface != nullptr;
}

juce::Font TarvokArtFonts::bold (float height)
{
    jassert (typeface != nullptr);
    return juce::Font (typeface).withHeight (height);
}

void TarvokArtFonts::drawSpaced (juce::Graphics& g, const juce::String& text, juce::Point<float> centre,
                                 float height, float spacing, float widthScale)
{
    auto font = bold (height).withExtraKerningFactor (spacing);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    // Centre on the ink, not the advance, so trailing letter spacing does not shift the word.
    auto ink = glyphs.getBoundingBox (0, -1, false);
    glyphs.moveRangeOfGlyphs (0, -1, centre.x - ink.getCentreX(), centre.y - ink.getCentreY());
    // Scaling about the centre keeps a narrowed word on its point.
    glyphs.draw (g, juce::AffineTransform::scale (widthScale, 1.0f, centre.x, centre.y));
}

void TarvokArtFonts::drawEngraved (juce::Graphics& g, const juce::String& text, juce::Point<float> centre,
                                   float height, float spacing, juce::Colour colour)
{
    // The offset is 5% of the height but at least one pixel: 1.8 at height 36, and 1 at 20 or
    // below.
    auto lip = juce::jmax (1.0f, height * 0.05f);

    g.setColour (juce::Colours::white.withAlpha (0.10f));
    drawSpaced (g, text, centre.translated (0.0f, lip), height, spacing);
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    drawSpaced (g, text, centre.translated (0.0f, -lip), height, spacing);
    g.setColour (colour);
    drawSpaced (g, text, centre, height, spacing);
}
