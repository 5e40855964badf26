#pragma once

#include <product/TarvokArtLayout.h>

// A machined knob: shadowed knurled skirt, dark anodised cap with turned rings, a cream
// pointer and a lit value arc. The arc, the knurls and the pointer move; the rest is
// rendered once and reused for every frame.
class TarvokKnobPainter
{
public:
    explicit TarvokKnobPainter (const TarvokArtLayout::KnobGeometry& geometry);

    juce::Image createStrip (int numFrames) const;

    void paintFrame (juce::Graphics& g, float value) const;

private:
    juce::Image renderLayer (const std::function<void (juce::Graphics&)>& painter) const;
    void paintShadow (juce::Graphics& g) const;
    void paintArc (juce::Graphics& g, float value) const;
    void paintSkirt (juce::Graphics& g, float angle) const;
    void paintCap (juce::Graphics& g) const;
    void paintPointer (juce::Graphics& g, float angle) const;

    juce::Path arcPath (float fromAngle, float toAngle) const;

    TarvokArtLayout::KnobGeometry geometry;
    juce::Point<float> centre;
    float capRadius;
    juce::Image shadowLayer, capLayer;
};
