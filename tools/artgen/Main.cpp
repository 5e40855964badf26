// Draws every image of the plug-in window and writes them as PNG files, each single image
// also reduced for every window scale given, each filmstrip also frame by frame, together with a contact sheet and window previews for
// reviewing the design.
//
// Usage: tarvok_artgen <output folder> <font file> [window scale ...]

#include "TarvokArtFonts.h"
#include "TarvokArtworkSet.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc < 3)
    {
        std::cerr << "usage: tarvok_artgen <output folder> <font file> [window scale ...]\n";
        return 2;
    }

    juce::File outputFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    juce::File fontFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (! TarvokArtFonts::load (fontFile))
    {
        std::cerr << "tarvok_artgen: cannot load font " << fontFile.getFullPathName() << "\n";
        return 1;
    }

    juce::StringArray scales;
    for (int i = 3; i < argc; ++i)
    {
        const juce::String scale (argv[i]);

        if (! (scale.getFloatValue() > 0.0f && scale.getFloatValue() < 1.0f))
        {
            std::cerr << "tarvok_artgen: a window scale is a number between 0 and 1, not " << argv[i] << "\n";
            return 2;
        }

        scales.add (scale);
    }

    if (! TarvokArtworkSet().writeAll (outputFolder, scales))
    {
        std::cerr << "tarvok_artgen: cannot write images into " << outputFolder.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
