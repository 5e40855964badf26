/*
 * Turns the measured loudness and true peaks of a render into one trim shared by the output and
 * its dry copy.
 */
#include "TarvokDryMatch.h"

std::optional<TarvokDryMatch> TarvokDryMatch::of (const TarvokRenderStats& stats)
{
    // The float figures: a trim moves the processor's output, which a clamping file may hide.
    const auto matchGain = stats.getFloatLoudnessGain();
    if (! matchGain)
        return std::nullopt;

    const auto dryTruePeak = stats.getInputLoudness().truePeakDbtp + *matchGain;
    const auto outputTruePeak = stats.getFloatOutputLoudness().truePeakDbtp;
    const auto dryTrim = juce::jmin (0.0, ceilingDbtp - dryTruePeak);
    const auto outputTrim = outputTruePeak > 0.0 ? ceilingDbtp - outputTruePeak : 0.0;

    TarvokDryMatch match;
    // A dry peak of +1 dBTP asks for -2 dB, an output peak of +0.5 for -1.5; the lower, -2, keeps
    // both within bounds.
    match.outputTrimDecibels = juce::jmin (dryTrim, outputTrim);
    match.dryGainDecibels = *matchGain + match.outputTrimDecibels;
    match.levelLufs = stats.getFloatOutputLoudness().integratedLufs + match.outputTrimDecibels;
    return match;
}
