#pragma once

#include "TarvokRenderResult.h"

/**
    A picture of one render, read at a glance: input and output level over time on one
    axis, the times the clip lights would have lit, and below them the gain the effect
    applied over time (output level minus input level).
*/
class TarvokRenderPlot
{
public:
    static constexpr int width = 1200, height = 600;

    /** The gain axis spans -gainRangeDb to +gainRangeDb, the same on every picture. */
    static juce::Image draw (const TarvokRenderResult& result, double gainRangeDb);

    /** Draws and writes a PNG, atomically. Throws a file failure if it cannot be written. */
    static void write (const TarvokRenderResult& result, const juce::File& target, double gainRangeDb);

    /** The stretch of time each column's RMS level is taken over. */
    static double rmsWindowSeconds (double audioSeconds);

    // The colours a reader (or a test) tells the curves by.
    static const juce::Colour inputColour, outputColour, gainColour, clipColour;

    static constexpr double levelTopDb = 0.0, levelBottomDb = -48.0;

private:
    struct Axis
    {
        juce::Rectangle<float> area;
        double seconds, top, bottom;

        float xOf (double time) const;
        float yOf (double value) const;
    };

    static void drawTitle (juce::Graphics& g, const TarvokRenderResult& result, juce::Rectangle<int> area);
    static void drawGrid (juce::Graphics& g, const Axis& axis, double step, bool isGain);
    static void drawVerticalTitle (juce::Graphics& g, const juce::String& title, juce::Rectangle<float> beside);
    static void drawLevels (juce::Graphics& g, const Axis& axis, const TarvokRenderStats& stats);
    static void drawClipLights (juce::Graphics& g, const Axis& axis, const TarvokRenderStats& stats, double sampleRate);
    static void drawGain (juce::Graphics& g, const Axis& axis, const TarvokRenderStats& stats);
    static void drawLegend (juce::Graphics& g, juce::Rectangle<int> area);
    static double timeStep (double seconds);
};
