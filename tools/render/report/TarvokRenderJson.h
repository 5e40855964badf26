#pragma once

#include "TarvokRenderResult.h"

/**
    The summary of one render as one line of JSON, for scripts. The keys are always
    the same and carry their units; a value that does not exist (the loudness of
    silence, the output of a render without file) is null.
*/
class TarvokRenderJson
{
public:
    static juce::String format (const TarvokRenderResult& result);

    /** Levels are given to two decimals; -inf becomes null. */
    static juce::var number (double value);

private:
    static void addSettings (juce::DynamicObject& object, const std::vector<TarvokRenderResult::Setting>& settings);
    static juce::var signal (float samplePeak, int clipLights, const TarvokLoudnessMeter::Reading& loudness);
};
