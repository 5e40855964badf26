#pragma once

#include <product/TarvokArtLayout.h>

// The window's panel: brushed charcoal plate with wells, scales and engraved lettering around
// the places where the controls sit, plus the warm bloom laid over everything when loud.
class TarvokPanelPainter
{
public:
    juce::Image createBackground() const;
    juce::Image createGlowOverlay() const;

private:
    static void paintPlate (juce::Image& image);
    static void paintVignette (juce::Graphics& g);
    static void paintHeader (juce::Graphics& g);
    static void paintKnobScale (juce::Graphics& g, juce::Point<float> centre, const TarvokArtLayout::KnobGeometry& geometry,
                                int numTicks);
    static void paintKnobWell (juce::Graphics& g, juce::Point<float> centre, const TarvokArtLayout::KnobGeometry& geometry);
    static void paintLavaBezel (juce::Graphics& g);
    static void paintMeterWell (juce::Graphics& g, juce::Point<int> meterOrigin, const juce::String& label);
    static void paintMeterScale (juce::Graphics& g, juce::Point<int> meterOrigin, bool onRight);
    static void paintSocket (juce::Graphics& g, juce::Point<float> centre, float radius);
    static void paintModeSwitchLabels (juce::Graphics& g);
    static void paintHelpStrip (juce::Graphics& g);
    static void paintScrew (juce::Graphics& g, juce::Point<float> centre, float angle);
    static void paintGlowRing (juce::Graphics& g, juce::Point<float> centre, float innerRadius, float peakRadius,
                               float outerRadius, float peakAlpha);
};
