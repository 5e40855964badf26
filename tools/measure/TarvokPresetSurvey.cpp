/*
 * Runs each factory preset over each test piece and stores how the sound changed. The dry pieces
 * are made and measured once, up front, because their figures do not depend on the preset; each
 * rendering is then measured the same way and compared with them. The preset's name alone decides
 * which piece counts as its own.
 */
#include "TarvokPresetSurvey.h"
#include "TarvokEffectRun.h"
#include "product/TarvokFactoryPresets.h"

double TarvokPresetSurvey::Entry::highestTruePeakDbtp() const
{
    // Peaks in dB are often negative, so the search starts at minus infinity; that is also the
    // result when there are no changes.
    auto highest = -HUGE_VAL;
    for (const auto& [piece, change] : changes)
        highest = juce::jmax (highest, change.truePeakDbtp);
    return highest;
}

std::vector<TarvokPresetSurvey::Entry> TarvokPresetSurvey::measureAll()
{
    using Material = TarvokTestMaterial;
    std::map<Material::Piece, std::pair<juce::AudioBuffer<float>, TarvokSignalFigures>> dry;

    for (auto piece : Material::allPieces)
    {
        auto signal = Material::make (piece);
        // Measured before the buffer is moved into the map, which leaves nothing here to measure.
        const auto figures = TarvokSignalFigures::of (signal, Material::sampleRate);
        dry.emplace (piece, std::make_pair (std::move (signal), figures));
    }

    std::vector<Entry> entries;

    for (const auto& preset : TarvokFactoryPresets::all())
    {
        Entry entry { preset, pieceFor (preset.name), {} };

        for (const auto& [piece, input] : dry)
        {
            const auto& [signal, before] = input;
            const auto after = TarvokSignalFigures::of (TarvokEffectRun::process (preset.plainValues, signal, Material::sampleRate),
                                                        Material::sampleRate);
            // The first three are differences, the last is the output's own level: -20 LUFS in and
            // -17 out gives +3 LU, while a true peak of -1.2 dBTP stays -1.2.
            entry.changes[piece] = { after.loudnessLufs - before.loudnessLufs, after.crestDb() - before.crestDb(),
                                     after.brightnessDb - before.brightnessDb, after.truePeakDbtp };
        }

        entries.push_back (std::move (entry));
    }

    return entries;
}

TarvokTestMaterial::Piece TarvokPresetSurvey::pieceFor (const juce::String& presetName)
{
    static const std::pair<const char*, TarvokTestMaterial::Piece> jobs[] {
        { "Kick", TarvokTestMaterial::kick }, { "Snare", TarvokTestMaterial::snare },
        { "Bass", TarvokTestMaterial::bass }, { "Bus", TarvokTestMaterial::bus },
        { "Glue", TarvokTestMaterial::bus },  { "Mix", TarvokTestMaterial::mix },
    };

    // The first word in table order wins, so "Bass Bus" gives bass, not bus. Case matters.
    for (const auto& [word, piece] : jobs)
        if (presetName.contains (word))
            return piece;

    return TarvokTestMaterial::loop;
}

bool TarvokPresetSurvey::isLoudnessPreset (const juce::String& presetName)
{
    return presetName.startsWith ("Louder");
}
