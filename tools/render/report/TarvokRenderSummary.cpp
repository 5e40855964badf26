/*
 * Builds the text block for one finished render by appending line after line to a string. The
 * helpers for settings, true peak, loudness and the dry copy return whole lines with their
 * newlines, or an empty string where a line does not apply, so format() can chain them without
 * tests of its own. Levels and gains go through levelText() and ranges through widthText(), which
 * share the rounding to one decimal and the text for a missing value. The summary and the separate
 * clipping warnings take their wording from the same clippedText().
 */
#include "TarvokRenderSummary.h"
#include "TarvokAudioFiles.h"

namespace
{
    juce::String inAndOut (const juce::String& in, const juce::String& out)
    {
        return "in " + in + ", out " + out;
    }

    juce::String times (int count)
    {
        return juce::String (count) + (count == 1 ? " time" : " times");
    }

    juce::String oneDecimal (double value)
    {
        // Rounded first, and + 0.0 turns -0 into 0: -0.04 reads "0.0", not "-0.0".
        return juce::String (std::round (value * 10.0) / 10.0 + 0.0, 1);
    }
}

juce::String TarvokRenderSummary::format (const TarvokRenderResult& result)
{
    // The statistics must be present: they are dereferenced here without a test.
    const auto& stats = *result.stats;
    const auto rmsChange = stats.getRmsChangeDecibels();

    juce::String text;
    text << result.label << " -> " << (result.output != juce::File() ? result.output.getFullPathName() : "(no file)") << "\n";
    if (result.preset.isNotEmpty())
        text << "  preset       " << result.preset << "\n";
    if (result.format.isNotEmpty())
        text << "  written      " << describeOutput (result.format, result.bitDepth, result.numChannels, result.sampleRate) << "\n";
    text << settingsLine (result)
         << "  peak         " << inAndOut (peakText (stats.getInputPeak()), peakText (stats.getOutputPeak())) << "\n";
    // No count (a float file, or no file at all) and a count of 0 both leave the line out.
    if (result.clippedSamples.value_or (0) > 0)
        text << "  clipped      " << clippedText (*result.clippedSamples, result.bitDepth) << "\n";
    text << truePeakLine (stats)
         << "  clip lights  in " << times (stats.getInputClipCount()) << ", out " << times (stats.getOutputClipCount()) << "\n"
         << "  RMS change   " << (rmsChange ? levelText (*rmsChange, "dB") : juce::String ("n/a (silence)")) << "\n"
         << loudnessLines (stats)
         << dryLine (result)
         << "  time         " << juce::String (result.elapsedSeconds, 2) << " s for " << juce::String (result.audioSeconds, 2)
         << " s of audio (" << juce::String (result.realtimeFactor(), 1) << "x realtime)\n";
    return text;
}

juce::String TarvokRenderSummary::settingsLine (const TarvokRenderResult& result)
{
    juce::StringArray texts;
    for (const auto& setting : result.settings)
        texts.add (setting.text + (setting.automated ? " (automated)" : ""));
    return "  settings     " + texts.joinIntoString (", ") + "\n";
}

juce::String TarvokRenderSummary::truePeakLine (const TarvokRenderStats& stats)
{
    // True peak comes from the loudness meter, so without that meter the line is dropped;
    // loudnessLines() then says that both are missing.
    if (! stats.measuresLoudness())
        return {};

    return "  true peak    " + inAndOut (levelText (stats.getInputLoudness().truePeakDbtp, "dBTP"),
                                         levelText (stats.getOutputLoudness().truePeakDbtp, "dBTP")) + "\n";
}

juce::String TarvokRenderSummary::loudnessLines (const TarvokRenderStats& stats)
{
    if (! stats.measuresLoudness())
        return "  loudness     not measured, nor true peak (--no-meter)\n";

    const auto in = stats.getInputLoudness(), out = stats.getOutputLoudness();
    // The gain can be missing while the levels on either side still print, so it has a text of its
    // own.
    const auto gain = stats.getLoudnessGain();
    juce::String text;
    text << "  loudness     " << inAndOut (levelText (in.integratedLufs, "LUFS"), levelText (out.integratedLufs, "LUFS"))
         << ", gain " << (gain ? levelText (*gain, "LU") : juce::String ("n/a (silent, or under 0.4 s)")) << "\n"
         << "  range        " << inAndOut (widthText (in.loudnessRangeLu, "LU"), widthText (out.loudnessRangeLu, "LU")) << "\n"
         << "  momentary    max " << inAndOut (levelText (in.maxMomentaryLufs, "LUFS"), levelText (out.maxMomentaryLufs, "LUFS")) << "\n"
         << "  short-term   max " << inAndOut (levelText (in.maxShortTermLufs, "LUFS"), levelText (out.maxShortTermLufs, "LUFS")) << "\n";
    return text;
}

juce::String TarvokRenderSummary::dryLine (const TarvokRenderResult& result)
{
    if (result.dry == juce::File())
        return {};

    juce::String line ("  dry copy     ");
    // Three cases: a known gain prints with the peak after it; a match that was asked for but had
    // no gain says why; without a match only the path follows.
    if (result.dryGainDecibels)
        line << levelText (*result.dryGainDecibels, "dB") << " to match, peak " << peakText (result.dryPeak) << " ";
    else if (result.dryMatched)
        line << "not matched (silent, or under 0.4 s) ";
    line << "-> " << result.dry.getFullPathName() << "\n";

    if (result.dryClippedSamples.value_or (0) > 0)
        line << "  dry clipped  " << clippedText (*result.dryClippedSamples, result.dryBitDepth) << "\n";
    return line;
}

juce::String TarvokRenderSummary::clippedText (juce::int64 numSamples, int bitDepth)
{
    // The bit depth is the one of the file that clipped, so the processed file and its dry copy
    // can name different depths.
    return juce::String (numSamples) + (numSamples == 1 ? " sample" : " samples") + " stored at full scale in "
           + juce::String (bitDepth) + "-bit; --bits 32 (WAV) keeps them, or lower the Output";
}

juce::StringArray TarvokRenderSummary::clippingWarnings (const TarvokRenderResult& result)
{
    juce::StringArray warnings;
    // The two files are tested separately, so a render can give no warning, one or two, the
    // processed file first.
    if (result.clippedSamples.value_or (0) > 0)
        warnings.add (result.output.getFullPathName() + ": " + clippedText (*result.clippedSamples, result.bitDepth));
    if (result.dryClippedSamples.value_or (0) > 0)
        warnings.add (result.dry.getFullPathName() + ": " + clippedText (*result.dryClippedSamples, result.dryBitDepth));
    return warnings;
}

juce::String TarvokRenderSummary::describeOutput (const juce::String& formatName, int bitDepth, int numChannels, double sampleRate)
{
    // A depth of 32 is named as float, other depths by their number alone. A channel count other
    // than 1 reads as stereo.
    return juce::String (bitDepth) + (bitDepth == 32 ? "-bit float " : "-bit ")
           + formatName + ", "
           + (numChannels == 1 ? "mono" : "stereo") + ", " + juce::String (juce::roundToInt (sampleRate)) + " Hz";
}

juce::String TarvokRenderSummary::levelText (double value, const char* unit)
{
    // Silence arrives here as minus infinity. The test also catches NaN and plus infinity, which
    // print the same way.
    if (! std::isfinite (value))
        return juce::String ("-inf ") + unit;

    const auto text = oneDecimal (value);
    // The sign is chosen from the rounded text, not from the value: 0.04 becomes "0.0" and gets no
    // plus, 0.06 becomes "+0.1". A minus is already part of the text.
    return (text.getDoubleValue() > 0.0 ? "+" : "") + text + " " + unit;
}

juce::String TarvokRenderSummary::widthText (double value, const char* unit)
{
    return (std::isfinite (value) ? oneDecimal (value) : juce::String ("-inf")) + " " + unit;
}

juce::String TarvokRenderSummary::peakText (float peak)
{
    // A linear peak of 0.5 gives 20 * log10 (0.5) = -6.02, so "-6.0 dBFS"; 1.05 gives "+0.4 dBFS".
    // Zero never reaches the logarithm and goes on as minus infinity, which levelText() prints as
    // "-inf".
    return levelText (peak > 0.0f ? 20.0 * std::log10 ((double) peak) : -HUGE_VAL, "dBFS");
}
