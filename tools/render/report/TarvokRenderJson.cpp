/*
 * Writes one finished render as a single line of JSON. format() fills a dynamic object key by key
 * from the result and its statistics, with signal() building the matching input and output objects
 * and addSettings() the parameter part. Floating-point figures pass through number(), which rounds
 * them and turns what is not finite into null. Absent paths and counts also become null instead of
 * dropping their key, so a script can rely on the same set of keys.
 */
#include "TarvokRenderJson.h"

namespace
{
    juce::var pathOrNull (const juce::File& file)
    {
        return file != juce::File() ? juce::var (file.getFullPathName()) : juce::var();
    }

    juce::var numberOrNull (const std::optional<double>& value)
    {
        return value ? TarvokRenderJson::number (*value) : juce::var();
    }

    // A count of 0 stays 0; null is kept for a count that was not taken.
    juce::var countOrNull (const std::optional<juce::int64>& count)
    {
        return count ? juce::var (*count) : juce::var();
    }

    // Converts a linear peak to decibels: 1.0 gives 0 and 0.5 gives -6.02. A peak of 0 has no
    // logarithm, so it is passed on as minus infinity and comes out as null.
    juce::var decibels (float gain)
    {
        return TarvokRenderJson::number (gain > 0.0f ? 20.0 * std::log10 ((double) gain) : -HUGE_VAL);
    }
}

// result.stats must be set, as it is dereferenced at once. Keys are printed in the order in which
// they are added here.
juce::String TarvokRenderJson::format (const TarvokRenderResult& result)
{
    const auto& stats = *result.stats;
    // An empty format marks a render without an output file; format and bits are then null, while
    // channels and sample rate are still given.
    const auto written = result.format.isNotEmpty();

    auto* object = new juce::DynamicObject();
    object->setProperty ("input_file", pathOrNull (result.input));
    object->setProperty ("output_file", pathOrNull (result.output));
    object->setProperty ("preset", result.preset.isNotEmpty() ? juce::var (result.preset) : juce::var());
    object->setProperty ("output_format", written ? juce::var (result.format) : juce::var());
    object->setProperty ("output_bits", written ? juce::var (result.bitDepth) : juce::var());
    object->setProperty ("output_channels", result.numChannels);
    object->setProperty ("sample_rate_hz", juce::roundToInt (result.sampleRate));
    object->setProperty ("duration_s", number (result.audioSeconds));
    object->setProperty ("render_time_s", number (result.elapsedSeconds));
    object->setProperty ("realtime_factor", number (result.realtimeFactor()));
    object->setProperty ("input", signal (stats.getInputPeak(), stats.getInputClipCount(), stats.getInputLoudness()));
    object->setProperty ("output", signal (stats.getOutputPeak(), stats.getOutputClipCount(), stats.getOutputLoudness()));
    object->setProperty ("rms_change_db", numberOrNull (stats.getRmsChangeDecibels()));
    object->setProperty ("loudness_gain_lu", numberOrNull (stats.getLoudnessGain()));
    object->setProperty ("clipped_samples", countOrNull (result.clippedSamples));
    object->setProperty ("dry_file", pathOrNull (result.dry));
    object->setProperty ("dry_gain_db", numberOrNull (result.dryGainDecibels));
    // The dry peak counts only if a dry file exists. This keeps a figure from appearing beside a
    // null dry_file.
    object->setProperty ("dry_peak_dbfs", result.dry != juce::File() ? decibels (result.dryPeak) : juce::var());
    object->setProperty ("dry_clipped_samples", countOrNull (result.dryClippedSamples));
    addSettings (*object, result.settings);

    juce::Array<juce::var> warnings;
    for (const auto& warning : result.warnings)
        warnings.add (warning);
    object->setProperty ("warnings", warnings);

    // The var takes over the reference-counted object, which is freed with it. The true puts
    // everything on one line, as one object per line requires.
    return juce::JSON::toString (juce::var (object), true);
}

// Adds two keys to the caller's object: all values by identifier, and a list of the automated
// identifiers, which is an empty array if there are none.
void TarvokRenderJson::addSettings (juce::DynamicObject& object, const std::vector<TarvokRenderResult::Setting>& settings)
{
    auto* values = new juce::DynamicObject();
    juce::Array<juce::var> automated;
    for (const auto& setting : settings)
    {
        values->setProperty (setting.parameterId, setting.value);
        if (setting.automated)
            automated.add (setting.parameterId);
    }
    object.setProperty ("parameters", juce::var (values));
    object.setProperty ("automated", automated);
}

juce::var TarvokRenderJson::signal (float samplePeak, int clipLights, const TarvokLoudnessMeter::Reading& loudness)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("sample_peak_dbfs", decibels (samplePeak));
    object->setProperty ("true_peak_dbtp", number (loudness.truePeakDbtp));
    object->setProperty ("clip_lights", clipLights);
    object->setProperty ("integrated_lufs", number (loudness.integratedLufs));
    object->setProperty ("loudness_range_lu", number (loudness.loudnessRangeLu));
    object->setProperty ("max_momentary_lufs", number (loudness.maxMomentaryLufs));
    object->setProperty ("max_short_term_lufs", number (loudness.maxShortTermLufs));
    return juce::var (object);
}

// Two decimals by scaling: -6.0206 becomes -602.06, rounds to -602 and returns as -6.02. JSON has
// no infinity or NaN, so both become an empty var, printed as null.
juce::var TarvokRenderJson::number (double value)
{
    if (! std::isfinite (value))
        return {};

    return std::round (value * 100.0) / 100.0 + 0.0; // + 0.0 turns -0 into 0
}
