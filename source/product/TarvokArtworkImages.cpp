#include "TarvokArtworkImages.h"
#include "TarvokArtwork.h"

namespace
{
    // Filmstrips keep the registry names the look-and-feels have always used; single images
    // are registered under their file name in capitals.
    const std::pair<const char*, const juce::String*> filmstripFiles[] = {
        { "big_knob_strip", &TarvokArtworkImages::bigKnob },
        { "small_knob_strip", &TarvokArtworkImages::smallKnob },
        { "switch_strip", &TarvokArtworkImages::modeSwitch },
        { "meter_strip", &TarvokArtworkImages::meter },
        { "lava_strip", &TarvokArtworkImages::lava },
    };

    juce::String baseNameOf (const juce::String& fileName)
    {
        return fileName.upToLastOccurrenceOf (".png", false, false).upToFirstOccurrenceOf ("-", false, false);
    }
}

juce::String TarvokArtworkImages::registryNameOf (const juce::String& fileName)
{
    const auto base = baseNameOf (fileName);

    for (const auto& [file, name] : filmstripFiles)
        if (base == file)
            return *name;

    return base.toUpperCase();
}

float TarvokArtworkImages::scaleOf (const juce::String& fileName)
{
    const auto withoutExtension = fileName.upToLastOccurrenceOf (".png", false, false);
    return withoutExtension.containsChar ('-') ? withoutExtension.fromLastOccurrenceOf ("-", false, false).getFloatValue() : 1.0f;
}

void TarvokArtworkImages::registerAll()
{
    auto& images = *juce::VRXImageLoader::getInstance();

    for (int i = 0; i < TarvokArtwork::namedResourceListSize; ++i)
    {
        int size = 0;
        const auto* data = TarvokArtwork::getNamedResource (TarvokArtwork::namedResourceList[i], size);
        const juce::String fileName (TarvokArtwork::originalFilenames[i]);
        const auto scale = scaleOf (fileName);

        if (scale >= 1.0f)
            images.add (registryNameOf (fileName), data, size);
        else
            images.addScaled (registryNameOf (fileName), scale, data, size);
    }
}

juce::StringArray TarvokArtworkImages::allNames()
{
    juce::StringArray names;

    for (int i = 0; i < TarvokArtwork::namedResourceListSize; ++i)
        names.addIfNotAlreadyThere (registryNameOf (TarvokArtwork::originalFilenames[i]));

    return names;
}
