#pragma once

#include "TarvokLevelEnvelope.h"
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
    /** The processor's levels after a block of numSamples. */
    void addLevels (float inputLevel, float outputLevel, int numSamples);

    float getInputPeak() const noexcept     { return input.peak; }
    float getOutputPeak() const noexcept    { return output.peak; }
    int getInputClipCount() const noexcept  { return (int) inputLight.litRanges.size(); }
    int getOutputClipCount() const noexcept { return (int) outputLight.litRanges.size(); }

    /** Output RMS against input RMS, in dB; nothing for a silent input or output. */
    std::optional<double> getRmsChangeDecibels() const;

    TarvokLoudnessMeter::Reading getInputLoudness() const  { return input.loudness->read(); }
    TarvokLoudnessMeter::Reading getOutputLoudness() const { return output.loudness->read(); }

    /** Output integrated loudness against the input's, in LU; nothing if either is silent. */
    std::optional<double> getLoudnessGain() const;

    const TarvokLevelEnvelope& getInputEnvelope() const noexcept  { return *input.envelope; }
    const TarvokLevelEnvelope& getOutputEnvelope() const noexcept { return *output.envelope; }

    /** When a clip light was lit, in samples from the start: [start, end) ranges. */
    using Ranges = std::vector<std::pair<juce::int64, juce::int64>>;
    const Ranges& getInputClipRanges() const noexcept  { return inputLight.litRanges; }
    const Ranges& getOutputClipRanges() const noexcept { return outputLight.litRanges; }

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
        std::unique_ptr<TarvokLevelEnvelope> envelope;
    };

    struct ClipLight
    {
        void update (float level, juce::int64 blockStart, int numSamples);

        bool lit = false;
        Ranges litRanges;
    };

    Signal input, output;
    juce::int64 position = 0;
    ClipLight inputLight, outputLight;
};
