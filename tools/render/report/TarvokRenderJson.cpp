/*
 * Turns the result of one finished render into a single line of JSON text. A tree of juce::var
 * objects is built key by key, with a void var standing for a missing value, and write() then
 * walks that tree recursively and joins the text. The type a var holds decides how it is printed:
 * a double gets a decimal point, an int does not, and a void var becomes null. Keys come out in
 * the order in which they were set, and nothing is kept between calls.
 */
#include "TarvokRenderJson.h"

namespace
{
    // A default-made juce::File marks a file that was not given or not written, so it is compared
    // with one here; the void var in its place is written as null.
    juce::var pathOrNull (const juce::File& file)
    {
        return file != juce::File() ? juce::var (file.getFullPathName()) : juce::var();
    }

    // The result can be null in two ways: the optional is empty, or it holds a value that number()
    // finds is not finite.
    juce::var numberOrNull (const std::optional<double>& value)
    {
        return value ? TarvokRenderJson::number (*value) : juce::var();
    }

    juce::var countOrNull (const std::optional<juce::int64>& count)
    {
        return count ? juce::var (*count) : juce::var();
    }

    // A gain of 1.0 gives 0 dB and 0.5 gives -6.02 dB. Zero has no logarithm, so it is passed on
    // as minus infinity, which number() turns into null.
    juce::var decibels (float gain)
    {
        return TarvokRenderJson::number (gain > 0.0f ? 20.0 * std::log10 ((double) gain) : -HUGE_VAL);
    }
}

juce::String TarvokRenderJson::format (const TarvokRenderResult& result)
{
    // The result must carry its stats: the pointer is followed without a check.
    const auto& stats = *result.stats;
    // A format name is set only for a render that has an output file, so it also decides whether
    // the bit depth means anything; without a file the depth is still at its default of 0.
    const auto written = result.format.isNotEmpty();

    auto* object = new juce::DynamicObject();
    object->setProperty ("input_file", pathOrNull (result.input));
    object->setProperty ("output_file", pathOrNull (result.output));
    object->setProperty ("preset", result.preset.isNotEmpty() ? juce::var (result.preset) : juce::var());
    object->setProperty ("output_format", written ? juce::var (result.format) : juce::var());
    object->setProperty ("output_bits", written ? juce::var (result.bitDepth) : juce::var());
    object->setProperty ("output_channels", result.numChannels);
    // Rounded to an int so that write() prints 48000 and not 48000.0.
    object->setProperty ("sample_rate_hz", juce::roundToInt (result.sampleRate));
    object->setProperty ("duration_s", number (result.audioSeconds));
    object->setProperty ("render_time_s", number (result.elapsedSeconds));
    object->setProperty ("realtime_factor", number (result.realtimeFactor()));
    object->setProperty ("input", signal (stats.getInputPeak(), stats.getInputClipCount(), stats.getInputLoudness()));
    object->setProperty ("output", signal (stats.getOutputPeak(), stats.getOutputClipCount(), stats.getOutputLoudness()));
    object->setProperty ("output_float", stats.fileDiffersFromFloat() ? floatOutput (stats) : juce::var());
    object->setProperty ("rms_change_db", numberOrNull (stats.getRmsChangeDecibels()));
    object->setProperty ("loudness_gain_lu", numberOrNull (stats.getLoudnessGain()));
    // Zero and null differ here: 0 is an integer file in which nothing clipped, null a float file
    // or no file.
    object->setProperty ("clipped_samples", countOrNull (result.clippedSamples));
    object->setProperty ("dry_file", pathOrNull (result.dry));
    object->setProperty ("dry_gain_db", numberOrNull (result.dryGainDecibels));
    object->setProperty ("dry_match_lufs", numberOrNull (result.dryMatchLufs));
    // Tied to the request for matching, not to the value: 0.0 says that the pair fitted without a
    // trim, null that no match was asked for.
    object->setProperty ("output_trim_db", result.dryMatched ? number (result.outputTrimDecibels) : juce::var());
    object->setProperty ("dry_peak_dbfs", result.dry != juce::File() ? decibels (result.dryPeak) : juce::var());
    object->setProperty ("dry_clipped_samples", countOrNull (result.dryClippedSamples));
    addSettings (*object, result.settings);

    juce::Array<juce::var> warnings;
    for (const auto& warning : result.warnings)
        warnings.add (warning);
    object->setProperty ("warnings", warnings);

    // The var takes a counted reference to the raw object, which frees the whole tree once the
    // text is made.
    return write (juce::var (object));
}

// Calls itself for the items of arrays and the members of objects, so nesting may go to any depth
// the stack allows. Keys pass through JUCE's writer too, which quotes and escapes them.
juce::String TarvokRenderJson::write (const juce::var& value)
{
    // JUCE's own writer gives a double all its digits ("0.07000000000000001"); the figures
    // here are rounded to two decimals and are written as such.
    if (value.isDouble())
        return numberText ((double) value);

    if (const auto* array = value.getArray())
    {
        juce::StringArray items;
        for (const auto& item : *array)
            items.add (write (item));
        return "[" + items.joinIntoString (", ") + "]";
    }

    if (auto* object = value.getDynamicObject())
    {
        juce::StringArray members;
        for (const auto& property : object->getProperties())
            members.add (juce::JSON::toString (property.name.toString()) + ": " + write (property.value));
        return "{" + members.joinIntoString (", ") + "}";
    }

    return juce::JSON::toString (value, true); // null, true/false, whole numbers and strings
}

// 8.0 becomes "8.00" and is cut to "8.0", where the loop stops; 7.5 becomes "7.50" and then "7.5";
// 0.07 ends in no zero and stays.
juce::String TarvokRenderJson::numberText (double value)
{
    // Two decimals at the most, trailing zeros dropped; one stays, so that it reads as a
    // fraction ("8.0"), as every value of its key does.
    auto text = juce::String (value, 2);
    while (text.endsWithChar ('0') && ! text.endsWith (".0"))
        text = text.dropLastCharacters (1);
    return text;
}

void TarvokRenderJson::addSettings (juce::DynamicObject& object, const std::vector<TarvokRenderResult::Setting>& settings)
{
    auto* values = new juce::DynamicObject();
    juce::Array<juce::var> automated;
    for (const auto& setting : settings)
    {
        // The value keeps the type it was given in the setting: a switch prints as true or false,
        // a choice as a quoted string and a plain number with at most two decimals. Two settings
        // with the same ID would leave only the later value.
        values->setProperty (setting.parameterId, setting.value);
        if (setting.automated)
            automated.add (setting.parameterId);
    }
    object.setProperty ("parameters", juce::var (values));
    object.setProperty ("automated", automated);
}

// Input, output and float output share this shape, so a script can read them with the same code.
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

juce::var TarvokRenderJson::floatOutput (const TarvokRenderStats& stats)
{
    auto output = signal (stats.getFloatOutputPeak(), stats.getOutputClipCount(), stats.getFloatOutputLoudness());
    // getDynamicObject() points at the object the var already holds, so the two added keys are
    // part of what is returned.
    output.getDynamicObject()->setProperty ("rms_change_db", numberOrNull (stats.getFloatRmsChangeDecibels()));
    output.getDynamicObject()->setProperty ("loudness_gain_lu", numberOrNull (stats.getFloatLoudnessGain()));
    return output;
}

// -14.236 is scaled to -1423.6, rounded to -1424 and returned as -14.24. Infinities and NaN, which
// JSON cannot express, come back as a void var.
juce::var TarvokRenderJson::number (double value)
{
    if (! std::isfinite (value))
        return {};

    return std::round (value * 100.0) / 100.0 + 0.0; // + 0.0 turns -0 into 0
}
