#pragma once

#include <optional>
#include <vrx_framework/vrx_framework.h>

/**
    What a render did to the signal: peaks and RMS of input and output over all
    channels, and how often each of the editor's clip lights would have lit, counted
    from the processor's per-block levels as rising edges.
*/
class TarvokRenderStats
{
public:
    void addInput (const juce::AudioBuffer<float>& block, int numChannels);
    void addOutput (const juce::AudioBuffer<float>& block, int numChannels);
    void addLevels (float inputLevel, float outputLevel);

    float getInputPeak() const noexcept     { return input.peak; }
    float getOutputPeak() const noexcept    { return output.peak; }
    int getInputClipCount() const noexcept  { return inputLight.count; }
    int getOutputClipCount() const noexcept { return outputLight.count; }

    /** Output RMS against input RMS, in dB; nothing for a silent input or output. */
    std::optional<double> getRmsChangeDecibels() const;

private:
    struct Signal
    {
        void add (const juce::AudioBuffer<float>& block, int numChannels);
        double rms() const;

        float peak = 0.0f;
        double sumOfSquares = 0.0;
        juce::int64 numValues = 0;
    };

    struct ClipLight
    {
        void update (float level);

        bool lit = false;
        int count = 0;
    };

    Signal input, output;
    ClipLight inputLight, outputLight;
};
