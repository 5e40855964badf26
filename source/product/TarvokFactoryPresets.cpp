#include "TarvokFactoryPresets.h"
#include "processor/TarvokParameters.h"

// Made by measurement with tarvok-measure (tools/measure), on test pieces at a tracked
// session's levels (peaks of -14 to -6 dBFS): each preset's Output brings it back to within
// 1 LU of the loudness its own piece had with the plug-in switched off, so that switching it
// in and out compares the sound, not the level. Louder Mix alone keeps the loudness it adds,
// as its name says. On every piece, true peaks stay below -1 dBTP. The manual's preset
// tables are written by the same tool.
const TarvokFactoryPresets::Row TarvokFactoryPresets::rows[] = {
    //  name              description                                                       in     punch   on     clip    mode on    mix     out
    { "Kick Attack",    "a sharper beater click on a kick drum",                            0.0f,  70.0f,  true,  30.0f,  1, true, 100.0f,  -6.0f },
    { "Snare Crack",    "more crack on a snare, its lifted peaks rounded softly",          0.0f,  100.0f, true,  0.0f,   0, true, 100.0f,  -2.0f },
    { "Drum Bus",       "punch and density for a mixed drum group",                         6.0f,  35.0f,  true,  50.0f,  0, true, 100.0f,  -8.0f },
    { "Bass Weight",    "a denser, steadier bass line with a little attack",                12.0f, 10.0f,  true,  70.0f,  0, true, 100.0f, -17.0f },
    { "Louder Mix",     "a whole mix made louder by about 5 LU, its peaks rounded off",     3.0f,  0.0f,   false, 60.0f,  0, true, 100.0f,  -4.0f },
    { "Parallel Drums", "hard-clipped drums blended half and half with the dry ones",       0.0f,  100.0f, true,  100.0f, 1, true, 50.0f,   -9.0f },
    { "Gentle Glue",    "light saturation that holds a group together",                     3.0f,  10.0f,  true,  30.0f,  0, true, 100.0f,  -5.0f },
    { "Hard Smash",     "drums driven hard into the flat clip",                             6.0f,  60.0f,  true,  100.0f, 1, true, 100.0f, -18.0f },
};

juce::Array<juce::VRXFactoryPreset> TarvokFactoryPresets::all()
{
    juce::Array<juce::VRXFactoryPreset> presets;

    for (const auto& row : rows)
        presets.add (fromRow (row));

    return presets;
}

std::optional<juce::VRXFactoryPreset> TarvokFactoryPresets::find (const juce::String& name)
{
    for (const auto& row : rows)
        if (name.equalsIgnoreCase (row.name))
            return fromRow (row);

    return std::nullopt;
}

juce::VRXFactoryPreset TarvokFactoryPresets::fromRow (const Row& row)
{
    namespace ids = TarvokParameters;
    return { row.name, row.description,
             { { ids::input, row.input }, { ids::output, row.output }, { ids::mix, row.mix },
               { ids::punch, row.punch }, { ids::punchBypass, row.punchOn ? 1.0f : 0.0f },
               { ids::clip, row.clip }, { ids::clipMode, (float) row.clipMode },
               { ids::clipBypass, row.clipOn ? 1.0f : 0.0f } } };
}
