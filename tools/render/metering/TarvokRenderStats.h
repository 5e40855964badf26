#pragma once

#include "TarvokLevelEnvelope.h"
#include "TarvokLoudnessMeter.h"
#include "TarvokMeterThreads.h"
#include <optional>

/**
    What a render did to the signal: peaks and RMS of input and output over all
    channels, the output samples beyond full scale, their loudness and true peak, and
    how often each of the window's clip lights would have lit, counted from the
    processor's per-block levels as rising edges. Peaks, RMS and clip lights are counted
    on the render's thread; the meters, the costly part, on threads of their own.
*/
class TarvokRenderStats
{
public:
    struct Measures
    {
        bool loudness = true;  // loudness and true peak (libebur128)
        bool envelope = true;  // the level over time, for the picture
        int meterThreads = 0;  // 0: the meters run on the render's thread
        int maxBlockSize = 65536;
    };

    TarvokRenderStats (int numInputChannels, int numOutputChannels, double sampleRate, Measures measures);
    TarvokRenderStats (int numInputChannels, int numOutputChannels, double sampleRate)
        : TarvokRenderStats (numInputChannels, numOutputChannels, sampleRate, Measures()) {}

    void addInput (const juce::AudioBuffer<float>& block);
    void addOutput (const juce::AudioBuffer<float>& block);
    /** The processor's levels after a block of numSamples. */
    void addLevels (float inputLevel, float outputLevel, int numSamples);

    /** Waits for the meters; call once the last block is in, before reading any figure. */
    void finish();

    float getInputPeak() const noexcept     { return input.peak; }
    float getOutputPeak() const noexcept    { return output.peak; }
    int getInputClipCount() const noexcept  { return (int) inputLight.litRanges.size(); }
    int getOutputClipCount() const noexcept { return (int) outputLight.litRanges.size(); }

    /** Output samples beyond full scale: an integer file stores them as full scale. */
    juce::int64 getOutputSamplesBeyondFullScale() const noexcept { return output.beyondFullScale; }

    /** Samples in the first numSamples of block that an integer file stores as full scale. */
    static juce::int64 countBeyondFullScale (const juce::AudioBuffer<float>& block, int numSamples);

    /** Output RMS against input RMS, in dB; nothing for a silent input or output. */
    std::optional<double> getRmsChangeDecibels() const;

    bool measuresLoudness() const noexcept { return input.loudness != nullptr; }
    /** All -inf when loudness is not measured. */
    TarvokLoudnessMeter::Reading getInputLoudness() const  { return input.readLoudness(); }
    TarvokLoudnessMeter::Reading getOutputLoudness() const { return output.readLoudness(); }

    /** Output integrated loudness against the input's, in LU; nothing if either is silent. */
    std::optional<double> getLoudnessGain() const;

    /** Only when the envelope is measured. */
    const TarvokLevelEnvelope& getInputEnvelope() const noexcept  { return *input.envelope; }
    const TarvokLevelEnvelope& getOutputEnvelope() const noexcept { return *output.envelope; }

    /** When a clip light was lit, in samples from the start: [start, end) ranges. */
    using Ranges = std::vector<std::pair<juce::int64, juce::int64>>;
    const Ranges& getInputClipRanges() const noexcept  { return inputLight.litRanges; }
    const Ranges& getOutputClipRanges() const noexcept { return outputLight.litRanges; }

private:
    struct Signal
    {
        Signal (int numChannels, double sampleRate, const Measures& measures);
        void count (const juce::AudioBuffer<float>& block);
        double rms() const;
        TarvokLoudnessMeter::Reading readLoudness() const;
        std::vector<TarvokChunkMeter*> getMeters() const;

        int numChannels;
        float peak = 0.0f;
        double sumOfSquares = 0.0;
        juce::int64 numValues = 0, beyondFullScale = 0;
        std::unique_ptr<TarvokLoudnessMeter> loudness;
        std::unique_ptr<TarvokLevelEnvelope> envelope;
    };

    struct ClipLight
    {
        void update (float level, juce::int64 blockStart, int numSamples);

        bool lit = false;
        Ranges litRanges;
    };

    static bool isBeyondFullScale (float sample) noexcept { return std::abs (sample) > 1.0f; }
    static std::vector<TarvokMeterThreads::Meter> metersOf (const Signal& input, const Signal& output);

    enum SignalIndex { inputSignal, outputSignal };

    Signal input, output;
    TarvokMeterThreads meters;
    juce::int64 position = 0;
    ClipLight inputLight, outputLight;
};
