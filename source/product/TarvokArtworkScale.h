#pragma once

#include "TarvokArtworkImages.h"

/**
    Which copies of the window's images one editor shows: the scale of the design they are
    decoded for (window scale times display scale), followed by the filmstrip look-and-feels
    made here.
*/
class TarvokArtworkScale
{
public:
    /** Registers the images and decodes them all for this scale, several at once. */
    void decodeFor (float scale);

    /** A look-and-feel drawing the named filmstrip at the current scale, moved with it from then on. */
    std::unique_ptr<juce::VRXLookAndFeel> makeFilmstrip (const juce::String& name);

    /** Moves the filmstrips to this scale; false when they are at it already. */
    bool moveTo (float scale);

    /** The named image's copy for the current scale. */
    juce::Image image (const juce::String& name) const;

    /** The unlit clip lamp, drawn stretched over the lit one's larger area: its copy is picked, or stretched, for that. */
    juce::Image unlitClipLight() const;

    /** The full-resolution size of the named image, whichever copy is shown. */
    static juce::Rectangle<int> designBoundsOf (const juce::String& name);

    /** Lets go of the decoded images that no window shows. */
    static void releaseUnusedImages();

private:
    float current = 0.0f;
    std::vector<juce::VRXLookAndFeel*> filmstrips;
};
