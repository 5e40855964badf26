#pragma once

#include "TarvokAutomation.h"
#include "TarvokRenderStats.h"
#include <functional>

/**
    Streams a source through an audio processor block by block, with the calls a host
    makes (automation included), into an optional writer. Memory stays at a few chunks whatever the length, and
    exactly as many samples come out as went in (the processor reports no latency).
*/
class TarvokRenderer
{
public:
    /** Called after every block; returning false abandons the render. */
    using ProgressCallback = std::function<bool (juce::int64 samplesDone)>;

    /** Chooses the buses for a source: mono stays mono unless stereoOutput asks for
        mono to stereo. Throws a file failure if the processor refuses the layout. */
    static void configure (juce::AudioProcessor& processor, int numInputChannels, bool stereoOutput,
                           double sampleRate, int blockSize);

    /** Blocks are blockSize long, split where the automation has a point. The meters and
        the writer run on helperThreads threads of their own, or on the render's with none. */
    TarvokRenderer (juce::VRXAudioProcessorBase& processor, int blockSize, const TarvokAutomation& automation,
                    const TarvokRenderStats::Measures& measures, int helperThreads);

    /** A gain on the processor's output, before it is measured and written (1: none). */
    void setOutputTrim (float gain) noexcept { outputTrim = gain; }

    /** Prepares the processor at the source's rate and renders the whole source.
        Throws TarvokRenderFailure on a read or write error, when interrupted or abandoned. */
    std::unique_ptr<TarvokRenderStats> render (juce::AudioFormatReader& source, juce::AudioFormatWriter* destination,
                              const ProgressCallback& progress);

    /** Measures a written file into the stats' stored signal, on helperThreads threads besides
        this one. Throws TarvokRenderFailure on a read error or when interrupted. */
    static void measureWritten (juce::AudioFormatReader& written, TarvokRenderStats& stats, int helperThreads);

private:
    juce::VRXAudioProcessorBase& processor;
    const int blockSize;
    const TarvokAutomation& automation;
    const TarvokRenderStats::Measures measures;
    const int helperThreads;
    float outputTrim = 1.0f;
};
