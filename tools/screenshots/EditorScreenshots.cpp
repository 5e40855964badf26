// Writes PNG pictures of the plug-in window at each size, silent and with a loud signal,
// for looking at the layout and the animated parts without a host, at each display scale a
// host may give it (1x, and 1.25x, 1.5x and 2x as on denser displays). Two builds' pictures
// compare pixel for pixel.

#include "LoudSignal.h"

namespace
{
void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

void shoot (const juce::File& folder, int sizeId, const juce::String& sizeName, bool loud, float displayScale)
{
    const auto picture = LoudSignal::drawWindow (sizeId, displayScale, loud);
    const auto density = displayScale != 1.0f ? "-" + juce::String (displayScale) + "x" : juce::String();
    const auto file = folder.getChildFile (sizeName + density + (loud ? "-loud" : "-silent") + ".png");
    writePng (picture, file);
    std::cout << file.getFullPathName() << " " << picture.getWidth() << "x" << picture.getHeight() << std::endl;
}
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "screenshots"));
    folder.createDirectory();

    // Keep the user's own window size out of the pictures, and the pictures out of it.
    const auto settingsRoot = juce::File::createTempFile ("tarvok-screenshots");
    settingsRoot.createDirectory();
    setenv ("XDG_CONFIG_HOME", settingsRoot.getFullPathName().toRawUTF8(), 1);

    for (auto displayScale : { 1.0f, 1.25f, 1.5f, 2.0f })
        for (auto [id, name] : { std::pair { 1, "small" }, std::pair { 2, "medium" }, std::pair { 3, "large" } })
            for (auto loud : { false, true })
                shoot (folder, id, name, loud, displayScale);

    settingsRoot.deleteRecursively();
    return 0;
}
