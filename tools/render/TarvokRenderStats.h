#pragma once

#include "TarvokLoudnessMeter.h"
#include <optional>

/**
    What a render did to the signal: peaks and RMS of input and output over all
    channels, their loudness and true peak, and how often each of the editor's clip
    lights would have lit, counted from the processor's per-block levels as rising edges.
*/
class TarvokRenderStats
{
public:
    TarvokRenderStats (int numInputChannels, int numOutputChannels, double sampleRate);

    void addInput (const juce::AudioBuffer<float>& block);
    void addOutput (const juce::AudioBuffer<float>& block);
    void addLevels (float inputLevel, float outputLevel);

    float getInputPeak() const noexcept     { return input.peak; }
    float getOutputPeak() const noexcept    { return output.peak; }
    int getInputClipCount() const noexcept  { return inputLight.count; }
    int getOutputClipCount() const noexcept { return outputLight.count; }

    /** Output RMS against input RMS, in dB; nothing for a silent input or output. */
    std::optional<double> getRmsChangeDecibels() const;

    TarvokLoudnessMeter::Reading getInputLoudness() const  { return input.loudness->read(); }
    TarvokLoudnessMeter::Reading getOutputLoudness() const { return output.loudness->read(); }

    /** Output integrated loudness against the input's, in LU; nothing if either is silent. */
    std::optional<double> getLoudnessGain() const;

private:
    struct Signal
    {
        Signal (int numChannels, double sampleRate);
        void add (const juce::AudioBuffer<float>& block);
        double rms() const;

        int numChannels;
        float peak = 0.0f;
        double sumOfSquares = 0.0;
        juce::int64 numValues = 0;
        std::unique_ptr<TarvokLoudnessMeter> loudness;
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
