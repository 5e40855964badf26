#pragma once

#include "TarvokEffectRun.h"
#include "TarvokPresetSurvey.h"
#include <map>

/**
    Every figure of the user manual, measured on the plug-in itself: the groff text of each
    measured part of the manual, by the part's name. The text part "figures" defines one
    groff string per figure (\*[name] in the manual's prose); the others are whole tables.
*/
class TarvokManualFigures
{
public:
    static std::map<juce::String, juce::String> measureAll();

private:
    using Figures = std::vector<std::pair<juce::String, juce::String>>;

    static Figures meterScale();
    static Figures punchOnSteadyTones();
    static Figures punchLevelDependence();
    static Figures clipCeiling();
    static Figures clipAliasing();
    static Figures lowClipActsAsGain();
    static Figures oversamplingDelay();
    static Figures loudnessPresets (const std::vector<TarvokPresetSurvey::Entry>& survey);

    static juce::String presetSettingsTable();
    static juce::String presetFiguresTable (const std::vector<TarvokPresetSurvey::Entry>& survey);

    static juce::AudioBuffer<float> sine (double frequency, float peakDecibels, double seconds, double sampleRate);
    static TarvokEffectRun::Settings clipOnly (float clip, int mode);

    /** A figure as the manual prints it: one decimal, its sign always shown, groff's minus. */
    static juce::String signedFigure (double value, int decimals = 1);
    static juce::String stringName (const juce::String& presetName, const char* what);
};
