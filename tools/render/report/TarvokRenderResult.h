#pragma once

#include "TarvokRenderStats.h"

/** Everything known about one finished render, for the text summary, the JSON and the plot. */
struct TarvokRenderResult
{
    struct Setting
    {
        juce::String parameterId, text; // text: "Clip 40 %", "Punch stage on"
        juce::var value;                // plain number, choice name or stage switch
        bool automated = false;
    };

    juce::String label;   // "[1/2] kick.wav", or "demo"
    juce::File input;     // none for the demo
    juce::File output;    // none when no file was written
    juce::String preset;  // the factory preset's name; empty without --preset
    juce::String format;  // "WAV"; empty when no file was written
    int bitDepth = 0, numChannels = 0;
    double sampleRate = 0.0, audioSeconds = 0.0, elapsedSeconds = 0.0;
    std::unique_ptr<TarvokRenderStats> stats;
    std::vector<Setting> settings;  // the parameters at the start of the render
    juce::StringArray warnings;     // about the input, found while planning
    std::optional<juce::int64> clippedSamples; // integer files only: samples stored at full scale
    double outputTrimDecibels = 0.0;           // below 0 where --match-dry lowered the output to fit the pair

    juce::File dry;                         // none when no dry copy was written
    bool dryMatched = false;                // --match-dry asked for it
    std::optional<double> dryGainDecibels;  // when matched, unless either side is silent
    std::optional<double> dryMatchLufs;     // the integrated loudness both copies were matched at
    float dryPeak = 0.0f;
    int dryBitDepth = 0;
    std::optional<juce::int64> dryClippedSamples;

    double realtimeFactor() const { return elapsedSeconds > 0.0 ? audioSeconds / elapsedSeconds : 0.0; }
};
