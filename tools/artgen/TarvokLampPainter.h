#pragma once

#include <juce_graphics/juce_graphics.h>

// The clip lamp. The window shows the unlit image scaled up into the lit image's bounds
// (centred, keeping proportions), so the unlit lamp is drawn through the inverse of that
// placement and both states put the lamp on the same spot at the same size.
class TarvokLampPainter
{
public:
    juce::Image createLit() const;
    juce::Image createUnlit() const;

    // The transform that maps the unlit image onto the lit image's bounds when shown.
    static juce::AffineTransform unlitPlacement();

    static constexpr int litWidth = 197, litHeight = 196;
    static constexpr int unlitWidth = 144, unlitHeight = 143;

private:
    void paintBezel (juce::Graphics& g) const;
    void paintGlass (juce::Graphics& g, bool lit) const;
    void paintHalo (juce::Graphics& g) const;
};
