#include "TarvokFactoryPresets.h"
#include "processor/TarvokParameters.h"

// Designed on the built-in demo's drums and bass and on a test drum loop with tarvok-render;
// the manual lists what each does there. Output stays at or below 0 dB wherever the dry
// signal is blended in, so no output sample exceeds the clip stage's ceiling.
const TarvokFactoryPresets::Row TarvokFactoryPresets::rows[] = {
    //  name              description                                                    in   punch  on    clip mode on    mix  out
    { "Kick Attack",    "a sharper beater click on a kick drum",                          0.0f, 70.0f, true, 35.0f, 1, true, 100.0f,  0.0f },
    { "Snare Crack",    "more crack on a snare, its body saturated softly",               0.0f, 80.0f, true, 50.0f, 0, true, 100.0f,  0.0f },
    { "Drum Bus",       "punch and density for a mixed drum group",                       0.0f, 40.0f, true, 45.0f, 0, true, 100.0f,  0.0f },
    { "Bass Weight",    "a denser, steadier bass line with a little attack",              0.0f, 15.0f, true, 55.0f, 0, true, 100.0f,  0.0f },
    { "Louder Mix",     "a whole mix made louder, peaks rounded off",                     0.0f, 20.0f, true, 60.0f, 0, true, 100.0f,  0.0f },
    { "Parallel Drums", "heavily clipped drums blended under the dry ones on Mix",        0.0f, 70.0f, true, 85.0f, 1, true,  40.0f, -1.0f },
    { "Gentle Glue",    "light saturation that holds a group together",                   0.0f, 10.0f, true, 25.0f, 0, true, 100.0f,  0.0f },
    { "Hard Smash",     "drums driven hard into the flat clip",                           6.0f, 60.0f, true, 100.0f, 1, true, 100.0f, 0.0f },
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
