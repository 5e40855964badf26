#include "LoudSignal.h"

#include <TarvokArtwork.h>
#include <gtest/gtest.h>
#include <cstdlib>

// Every file the program embeds is one the window draws from, at some size on some display:
// the copies made for a window scale at 1x, the full-resolution images (reduced at decode)
// on a dense display, and every filmstrip's frames. A file only carried makes the plug-in
// larger for nothing.
TEST (EmbeddedArtwork, EveryEmbeddedFileIsDrawnAtSomeSizeAndDisplayScale)
{
    const juce::TemporaryFile settings;
    settings.getFile().createDirectory();
    setenv ("XDG_CONFIG_HOME", settings.getFile().getFullPathName().toRawUTF8(), 1);

    // Loud enough to move every meter frame, light the clip lamps and run the lava through.
    for (const auto displayScale : { 1.0f, 2.0f })
        for (const auto sizeId : { 1, 2, 3 })
            LoudSignal::drawWindow (sizeId, displayScale, true);

    auto& registry = *juce::VRXImageLoader::getInstance();

    for (int i = 0; i < TarvokArtwork::namedResourceListSize; ++i)
    {
        int size = 0;
        const auto* data = TarvokArtwork::getNamedResource (TarvokArtwork::namedResourceList[i], size);
        EXPECT_TRUE (registry.hasDecodedFrom (data)) << TarvokArtwork::originalFilenames[i] << " is embedded but never drawn";
    }

    settings.getFile().deleteRecursively();
}
