/*
 * Looks up a factory preset by its trimmed name and creates its state with a processor constructed
 * just for that call, so no processor in use is touched. An unknown name ends in a usage failure
 * listing the presets.
 */
#include "TarvokPresetChoice.h"
#include "TarvokRenderFailure.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"
#include "product/TarvokFactoryPresets.h"

TarvokPresetChoice TarvokPresetChoice::find (const juce::String& name)
{
    const auto preset = TarvokFactoryPresets::find (name.trim());

    if (! preset)
    {
        juce::StringArray names;
        for (const auto& each : TarvokFactoryPresets::all())
            names.add ("\"" + each.name + "\"");
        throw TarvokRenderFailure::usage ("--preset " + TarvokRenderFailure::excerpt (name) + ": no such preset; the presets are " + names.joinIntoString (", "));
    }

    QuelmoraTarvokVeskAudioProcessor fresh;
    return { preset->name, preset->createState (fresh) };
}

juce::String TarvokPresetChoice::listing()
{
    const auto presets = TarvokFactoryPresets::all();
    auto width = 0;

    // The longest name sets the column: if it has 10 characters, each name is padded to 12.
    for (const auto& preset : presets)
        width = juce::jmax (width, preset.name.length());

    juce::String text;

    for (const auto& preset : presets)
        text << preset.name.paddedRight (' ', width + 2) << preset.description << "\n";

    return text;
}
