#pragma once

#include <functional>
#include <juce_graphics/juce_graphics.h>

// The small controls: stage power switches, the clip mode lever and the four header buttons.
// Pressed images press the plate in and light the symbol in the accent colour.
class TarvokButtonPainter
{
public:
    juce::Image createBypass (bool on) const;
    juce::Image createModeSwitchStrip() const;
    juce::Image createSizeButton (bool pressed) const;
    juce::Image createSettingsButton (bool pressed) const;
    juce::Image createMakerLogo (bool pressed) const;
    juce::Image createProductLogo (bool pressed) const;

private:
    /** Draws a header button's symbol over its plate; pressShift moves it down with the press. */
    using SymbolPainter = std::function<void (juce::Graphics&, juce::Rectangle<float> area, float pressShift)>;

    static juce::Image blank (int width, int height);
    static juce::Image plateButton (int width, int height, bool pressed, const SymbolPainter& paintSymbol);
    static void paintPlate (juce::Graphics& g, juce::Rectangle<float> area, bool pressed);
    static juce::Colour symbolColour (bool pressed);
    static void paintModeSwitch (juce::Graphics& g, bool hard);
    static juce::Path gear (juce::Point<float> centre, float radius);
    static juce::Path expandArrows (juce::Rectangle<float> area);
    static juce::Path makerMark (juce::Point<float> centre, float radius);
};
