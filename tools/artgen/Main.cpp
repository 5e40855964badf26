// Draws every image of the plug-in window and writes them as PNG files, together with a
// contact sheet and window previews for reviewing the design.
//
// Usage: tarvok_artgen <output folder> <font file>

#include "TarvokArtFonts.h"
#include "TarvokArtworkSet.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: tarvok_artgen <output folder> <font file>\n";
        return 2;
    }

    juce::File outputFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    juce::File fontFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (! TarvokArtFonts::load (fontFile))
    {
        std::cerr << "tarvok_artgen: cannot load font " << fontFile.getFullPathName() << "\n";
        return 1;
    }

    if (! TarvokArtworkSet().writeAll (outputFolder))
    {
        std::cerr << "tarvok_artgen: cannot write images into " << outputFolder.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
