#pragma once

#include "TarvokRenderResult.h"

/**
    The summary of one render as one line of JSON, for scripts. The keys are always
    the same and carry their units; a value that does not exist (the loudness of
    silence, the output of a render without file) is null. The output's figures are
    those of the written file; where an integer format clamped it, "output_float" has
    the processor's own.
*/
class TarvokRenderJson
{
public:
    static juce::String format (const TarvokRenderResult& result);

    /** Levels are given to two decimals; -inf becomes null. */
    static juce::var number (double value);

private:
    static juce::String write (const juce::var& value);
    static juce::String numberText (double value);
    static void addSettings (juce::DynamicObject& object, const std::vector<TarvokRenderResult::Setting>& settings);
    static juce::var floatOutput (const TarvokRenderStats& stats);
    static juce::var signal (float samplePeak, int clipLights, const TarvokLoudnessMeter::Reading& loudness);
};
