#pragma once

#include <vrx_framework/vrx_framework.h>

/** The plug-in run over a whole signal as a host runs it: its buses and rate set up as the
    renderer sets them, settings set through the parameter objects, then prepared and fed in
    blocks of a host's usual size. */
class TarvokEffectRun
{
public:
    using Settings = std::vector<std::pair<juce::String, float>>;

    static juce::AudioBuffer<float> process (const Settings& settings, const juce::AudioBuffer<float>& input,
                                             double sampleRate);

    static constexpr int blockSize = 512;
};
