#pragma once

namespace VRX
{
/**
    Shows a 0 ... 1 value as one frame of the filmstrip of its VRXLookAndFeel, without
    user interaction. Repaints only from its timer, only when the value changed to one that
    another frame shows, and only where frames draw anything.
*/
class FilmstripComponent : public juce::Component,
                           public juce::Timer
{
public:
    FilmstripComponent();

    /** Takes a value already limited to 0 ... 1, smoothed towards it when smoothing is on. */
    void setValue (float newValue);

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    float value = 0.0f;
    bool dirty = false;
    bool smoothing = false;
    float riseCoefficient = 1.0f;
    float fallCoefficient = 1.0f;

private:
    /** The frame the value picks, or -1 without a filmstrip to draw from. */
    int getFrameToShow() const;

    /** Repaints where the new frame draws and where any frame drew before. */
    void repaintFor (int frame);

    // -2: none yet, so that the first tick repaints even without a filmstrip (-1).
    int requestedFrame = -2;
    // Where the frames painted since the last resize drew: the buffered image holds nothing
    // outside it.
    juce::Rectangle<int> drawnArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripComponent)
};
} // namespace VRX
