#include "TarvokPresetSurvey.h"
#include <gtest/gtest.h>

// What a producer relies on when auditioning the factory presets on the test pieces: an A/B
// against bypass compares the sound at the same loudness, no preset sends inter-sample peaks
// into a converter or an encoder, and no two presets sound alike.
namespace
{
class PresetSurveyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()  { survey = TarvokPresetSurvey::measureAll(); }

    static std::vector<TarvokPresetSurvey::Entry> survey;
};

std::vector<TarvokPresetSurvey::Entry> PresetSurveyTest::survey;

using Material = TarvokTestMaterial;
}

TEST_F (PresetSurveyTest, EachPresetKeepsItsPiecesLoudnessUnlessItsJobIsLoudness)
{
    ASSERT_FALSE (survey.empty());

    for (const auto& entry : survey)
    {
        SCOPED_TRACE (entry.preset.name + " on the " + Material::nameOf (entry.madeOn));
        const auto change = entry.onOwnPiece().loudnessLu;

        if (TarvokPresetSurvey::isLoudnessPreset (entry.preset.name))
        {
            EXPECT_GT (change, 1.0);
            EXPECT_TRUE (entry.preset.description.contains ("louder")) << entry.preset.description;
        }
        else
        {
            EXPECT_LE (std::abs (change), 1.0);
        }
    }
}

TEST_F (PresetSurveyTest, NoPresetPeaksAboveMinusOneDbtpOnAnyPiece)
{
    for (const auto& entry : survey)
        for (const auto& [piece, change] : entry.changes)
            EXPECT_LE (change.truePeakDbtp, -1.0) << entry.preset.name << " on the " << Material::nameOf (piece);
}

TEST_F (PresetSurveyTest, EveryTwoPresetsDifferByMoreThanOneDecibelSomewhere)
{
    for (size_t a = 0; a < survey.size(); ++a)
        for (size_t b = a + 1; b < survey.size(); ++b)
        {
            auto largest = 0.0;
            for (auto piece : Material::allPieces)
            {
                const auto first = survey[a].changes.at (piece).audibleMeasures();
                const auto second = survey[b].changes.at (piece).audibleMeasures();
                for (size_t measure = 0; measure < first.size(); ++measure)
                    largest = juce::jmax (largest, std::abs (first[measure] - second[measure]));
            }
            EXPECT_GT (largest, 1.0) << survey[a].preset.name << " and " << survey[b].preset.name;
        }
}

// The pieces are what their names promise, at a tracked session's levels: the bus denser
// than the loop, the stems and the loop with the headroom of single tracks.
TEST_F (PresetSurveyTest, ThePiecesStandForTheirKindsOfMaterial)
{
    std::map<Material::Piece, TarvokSignalFigures> figures;
    for (auto piece : Material::allPieces)
    {
        const auto signal = Material::make (piece);
        figures.emplace (piece, TarvokSignalFigures::of (signal, Material::sampleRate));
        EXPECT_TRUE (juce::isPositiveAndBelow (-figures.at (piece).samplePeakDb, 18.1)) << Material::nameOf (piece);
        EXPECT_GE (-figures.at (piece).samplePeakDb, 5.9) << Material::nameOf (piece);
    }

    EXPECT_LT (figures.at (Material::bus).crestDb(), figures.at (Material::loop).crestDb() - 2.0);
    EXPECT_GT (figures.at (Material::mix).loudnessLufs, figures.at (Material::loop).loudnessLufs);
}
