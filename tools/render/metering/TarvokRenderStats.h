#pragma once

#include "TarvokChunkThreads.h"
#include "TarvokLevelEnvelope.h"
#include "TarvokLoudnessMeter.h"
#include "TarvokSignalCounter.h"
#include <optional>

/**
    What a render did to the signal: peaks and RMS of input and output over all
    channels, the output samples beyond full scale, their loudness and true peak, and
    how often each of the window's clip lights would have lit, counted from the
    processor's per-block levels as rising edges. The signals reach the counters and
    meters through the feeds, on whichever threads the render runs them.

    An integer file holds the output clamped to full scale. Where it clamped, the written
    file is measured too (the stored signal, fed after the render), and the output's
    figures below are the file's; the float figures stand beside them.
*/
class TarvokRenderStats
{
public:
    struct Measures
    {
        bool loudness = true;  // loudness and true peak (libebur128), the costly part
        bool envelope = true;  // the level over time, for the picture
    };

    enum SignalIndex { inputSignal, outputSignal };

    TarvokRenderStats (int numInputChannels, int numOutputChannels, double sampleRate, Measures measures);

    /** Every counter and meter, each with the signal it takes. */
    std::vector<TarvokChunkThreads::Feed> getFeeds();
    /** Starts measuring the written file, as one signal: the counters and meters it is fed to. */
    std::vector<TarvokChunkThreads::Feed> measureStoredSignal (int numChannels, double sampleRate);

    /** The processor's levels after a block of numSamples. */
    void addLevels (float inputLevel, float outputLevel, int numSamples);

    float getInputPeak() const noexcept     { return input.counter.getPeak(); }
    /** As the file holds it. */
    float getOutputPeak() const noexcept    { return file().counter.getPeak(); }
    int getInputClipCount() const noexcept  { return (int) inputLight.litRanges.size(); }
    int getOutputClipCount() const noexcept { return (int) outputLight.litRanges.size(); }

    juce::int64 getOutputSamplesBeyondFullScale() const noexcept { return output.counter.getSamplesBeyondFullScale(); }

    /** Output RMS (the file's) against input RMS, in dB; nothing for a silent input or output. */
    std::optional<double> getRmsChangeDecibels() const { return rmsChange (file()); }

    bool measuresLoudness() const noexcept { return input.loudness != nullptr; }
    /** All -inf when loudness is not measured. */
    TarvokLoudnessMeter::Reading getInputLoudness() const  { return input.readLoudness(); }
    /** As the file holds it. */
    TarvokLoudnessMeter::Reading getOutputLoudness() const { return file().readLoudness(); }

    /** Output integrated loudness (the file's) against the input's, in LU; nothing if either is silent. */
    std::optional<double> getLoudnessGain() const { return loudnessGain (file()); }

    /** True when the written file was measured apart from the float output. */
    bool fileDiffersFromFloat() const noexcept { return stored != nullptr; }
    /** The processor's output before a file's format clamped it. */
    float getFloatOutputPeak() const noexcept                       { return output.counter.getPeak(); }
    TarvokLoudnessMeter::Reading getFloatOutputLoudness() const     { return output.readLoudness(); }
    std::optional<double> getFloatRmsChangeDecibels() const         { return rmsChange (output); }
    std::optional<double> getFloatLoudnessGain() const              { return loudnessGain (output); }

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
        TarvokLoudnessMeter::Reading readLoudness() const;
        void addFeeds (std::vector<TarvokChunkThreads::Feed>& feeds, int signal);

        TarvokSignalCounter counter;
        std::unique_ptr<TarvokLoudnessMeter> loudness;
        std::unique_ptr<TarvokLevelEnvelope> envelope;
    };

    struct ClipLight
    {
        void update (float level, juce::int64 blockStart, int numSamples);

        bool lit = false;
        Ranges litRanges;
    };

    const Signal& file() const noexcept { return stored != nullptr ? *stored : output; }
    std::optional<double> rmsChange (const Signal& result) const;
    std::optional<double> loudnessGain (const Signal& result) const;

    Signal input, output;
    std::unique_ptr<Signal> stored;
    juce::int64 position = 0;
    ClipLight inputLight, outputLight;
};
