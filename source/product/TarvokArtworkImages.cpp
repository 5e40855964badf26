/*
 * Registers the embedded image files by what their names tell: the part before the hyphen selects
 * the registry name, the number after it the scale, and the extension whether the file holds a
 * filmstrip's frames. One table of filmstrips serves both the name and the frame count lookups. A
 * file missing from it counts as a single image.
 */
#include "TarvokArtworkImages.h"
#include "TarvokArtLayout.h"
#include "TarvokArtwork.h"

namespace
{
    // Filmstrips keep the registry names the look-and-feels have always used; single images
    // are registered under their file name in capitals.
    struct FilmstripFile { const char* file; const juce::String* name; int numFrames; };

    // Holds the address of each name, not a copy, so the table does not depend on the strings
    // being constructed first. A strip without a row here would get its file name in capitals and
    // a frame count of 1.
    const FilmstripFile filmstripFiles[] = {
        { "big_knob_strip", &TarvokArtworkImages::bigKnob, TarvokArtLayout::knobFrames },
        { "small_knob_strip", &TarvokArtworkImages::smallKnob, TarvokArtLayout::knobFrames },
        { "switch_strip", &TarvokArtworkImages::modeSwitch, TarvokArtLayout::switchFrames },
        { "meter_strip", &TarvokArtworkImages::meter, TarvokArtLayout::meterFrames },
        { "lava_strip", &TarvokArtworkImages::lava, TarvokArtLayout::lavaFrames },
    };

    juce::String withoutExtension (const juce::String& fileName)
    {
        // Cuts at the last dot because a scale has a dot of its own: "big_knob_strip-0.42.png"
        // becomes "big_knob_strip-0.42".
        return fileName.upToLastOccurrenceOf (".", false, false);
    }

    juce::String baseNameOf (const juce::String& fileName)
    {
        // Cuts at the first hyphen, so a base name must not contain one itself.
        return withoutExtension (fileName).upToFirstOccurrenceOf ("-", false, false);
    }

    // A filmstrip's frames, one PNG file after another.
    bool isFramesFile (const juce::String& fileName)
    {
        return fileName.endsWith (".frames");
    }
}

juce::String TarvokArtworkImages::registryNameOf (const juce::String& fileName)
{
    const auto base = baseNameOf (fileName);

    for (const auto& filmstrip : filmstripFiles)
        if (base == filmstrip.file)
            return *filmstrip.name;

    return base.toUpperCase();
}

int TarvokArtworkImages::numFramesOf (const juce::String& name)
{
    for (const auto& filmstrip : filmstripFiles)
        if (name == *filmstrip.name)
            return filmstrip.numFrames;

    return 1;
}

float TarvokArtworkImages::scaleOf (const juce::String& fileName)
{
    const auto name = withoutExtension (fileName);
    // Once the extension is gone, "big_knob_strip-0.42" reads as 0.42; a name without a hyphen is
    // the full-resolution file.
    return name.containsChar ('-') ? name.fromLastOccurrenceOf ("-", false, false).getFloatValue() : 1.0f;
}

void TarvokArtworkImages::registerAll()
{
    auto& images = *juce::VRXImageLoader::getInstance();
    const auto forEachFile = [] (auto&& registerFile)
    {
        for (int i = 0; i < TarvokArtwork::namedResourceListSize; ++i)
        {
            int size = 0;
            // Both lists share the index: the resource name fetches the data, while only the
            // original file name keeps the hyphen, scale and extension parsed below.
            const auto* data = TarvokArtwork::getNamedResource (TarvokArtwork::namedResourceList[i], size);
            registerFile (juce::String (TarvokArtwork::originalFilenames[i]), data, size);
        }
    };

    forEachFile ([&images] (const juce::String& fileName, const void* data, int size)
    {
        const auto scale = scaleOf (fileName);
        const auto name = registryNameOf (fileName);

        // Tested before the scale, since a frames file without a hyphen has scale 1 and would
        // otherwise be added as a single image.
        if (isFramesFile (fileName))
            images.addFrames (name, data, size);
        else if (scale >= 1.0f)
            images.add (name, data, size);
        else
            images.addScaled (name, scale, data, size);
    });
}

juce::StringArray TarvokArtworkImages::allNames()
{
    juce::StringArray names;

    for (int i = 0; i < TarvokArtwork::namedResourceListSize; ++i)
        names.addIfNotAlreadyThere (registryNameOf (TarvokArtwork::originalFilenames[i]));

    return names;
}
