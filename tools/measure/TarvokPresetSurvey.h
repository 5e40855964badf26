#pragma once

#include "TarvokSignalFigures.h"
#include "TarvokTestMaterial.h"
#include <map>

/**
    Every factory preset rendered on every test piece and compared with the piece as it
    came in: what a producer hears when switching the preset in and out.
*/
class TarvokPresetSurvey
{
public:
    struct Change
    {
        double loudnessLu, crestDb, brightnessDb, truePeakDbtp;

        /** The figures that tell two versions of a piece apart, in dB or LU. */
        std::array<double, 3> audibleMeasures() const noexcept  { return { loudnessLu, crestDb, brightnessDb }; }
    };

    struct Entry
    {
        juce::VRXFactoryPreset preset;
        TarvokTestMaterial::Piece madeOn;
        std::map<TarvokTestMaterial::Piece, Change> changes;

        const Change& onOwnPiece() const  { return changes.at (madeOn); }
        double highestTruePeakDbtp() const;
    };

    /** Measures every preset; the same figures on every run. */
    static std::vector<Entry> measureAll();

    /** The piece a preset was made on, chosen by the job its name gives. */
    static TarvokTestMaterial::Piece pieceFor (const juce::String& presetName);

    /** A preset whose job is to make louder says so in its name. */
    static bool isLoudnessPreset (const juce::String& presetName);
};
