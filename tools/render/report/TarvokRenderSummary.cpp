/*
 * Builds the text printed for a finished render, and the warnings that go with it, from one
 * result. The line helpers return whole lines with their line breaks, or an empty string where
 * there is nothing to tell, so format() can simply chain them. Levels and gains go through
 * levelText() and widths through widthText(), which share one rounding, so equal values read the
 * same wherever they appear. Nothing is printed here: the caller chooses the stream and which
 * warnings to show.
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

    /** The file's figure, with the float one beside it where the file's format clamped the
        output and the two read differently. */
    juce::String fileAndFloat (const TarvokRenderStats& stats, const juce::String& fileText, const juce::String& floatText)
    {
        // The finished texts are compared, not the numbers, so a difference lost in rounding adds
        // no bracket. A clamped file may read "0.0 dBFS (float +10.8 dBFS)".
        return fileText + (stats.fileDiffersFromFloat() && floatText != fileText ? " (float " + floatText + ")" : juce::String());
    }

    juce::String oneDecimal (double value)
    {
        // Rounded first, and + 0.0 turns -0 into 0: -0.04 reads "0.0", not "-0.0".
        return juce::String (std::round (value * 10.0) / 10.0 + 0.0, 1);
    }
}

juce::String TarvokRenderSummary::format (const TarvokRenderResult& result)
{
    // The stats must be present; they are read without a check.
    const auto& stats = *result.stats;
    const auto rmsText = [] (const std::optional<double>& change)
    {
        return change ? levelText (*change, "dB") : juce::String ("n/a (silence)");
    };

    juce::String text;
    text << result.label << " -> " << (result.output != juce::File() ? result.output.getFullPathName() : "(no file)") << "\n";
    if (result.preset.isNotEmpty())
        text << "  preset       " << result.preset << "\n";
    if (result.format.isNotEmpty())
        text << "  written      " << describeOutput (result.format, result.bitDepth, result.numChannels, result.sampleRate) << "\n";
    text << settingsLine (result)
         << "  peak         " << inAndOut (peakText (stats.getInputPeak()),
                                              fileAndFloat (stats, peakText (stats.getOutputPeak()), peakText (stats.getFloatOutputPeak())))
         << "\n";
    // A missing count, as for a float file or a render without a file, is taken as zero. Getting
    // past this test therefore also proves that the optional can be dereferenced.
    if (result.clippedSamples.value_or (0) > 0)
        text << "  clipped      " << clippedText (*result.clippedSamples, result.bitDepth) << "\n";
    text << truePeakLine (stats)
         << "  clip lights  in " << times (stats.getInputClipCount()) << ", out " << times (stats.getOutputClipCount()) << "\n"
         << "  RMS change   " << fileAndFloat (stats, rmsText (stats.getRmsChangeDecibels()), rmsText (stats.getFloatRmsChangeDecibels())) << "\n"
         << loudnessLines (stats)
         << dryLine (result)
         << "  time         " << juce::String (result.elapsedSeconds, 2) << " s for " << juce::String (result.audioSeconds, 2)
         << " s of audio (" << juce::String (result.realtimeFactor(), 1) << "x realtime)\n";
    return text;
}

// The texts arrive ready-made, so this only joins them: "Clip 40 % (automated), Punch stage on".
juce::String TarvokRenderSummary::settingsLine (const TarvokRenderResult& result)
{
    juce::StringArray texts;
    for (const auto& setting : result.settings)
        texts.add (setting.text + (setting.automated ? " (automated)" : ""));
    return "  settings     " + texts.joinIntoString (", ") + "\n";
}

juce::String TarvokRenderSummary::truePeakLine (const TarvokRenderStats& stats)
{
    // Nothing is said here when the meters were off, because loudnessLines() then reports both
    // figures as not measured.
    if (! stats.measuresLoudness())
        return {};

    return "  true peak    " + inAndOut (levelText (stats.getInputLoudness().truePeakDbtp, "dBTP"),
                                         fileAndFloat (stats, levelText (stats.getOutputLoudness().truePeakDbtp, "dBTP"),
                                                       levelText (stats.getFloatOutputLoudness().truePeakDbtp, "dBTP"))) + "\n";
}

juce::String TarvokRenderSummary::loudnessLines (const TarvokRenderStats& stats)
{
    if (! stats.measuresLoudness())
        return "  loudness     not measured, nor true peak (--no-meter)\n";

    const auto in = stats.getInputLoudness(), out = stats.getOutputLoudness(), floatOut = stats.getFloatOutputLoudness();
    const auto gainText = [] (const std::optional<double>& gain)
    {
        return gain ? levelText (*gain, "LU") : juce::String ("n/a (silent, or under 0.4 s)");
    };
    // Takes a pointer to a member of the reading, so that one lambda can fetch the same figure
    // from the input, the output and the float output.
    const auto levels = [&] (double TarvokLoudnessMeter::Reading::* figure)
    {
        return inAndOut (levelText (in.*figure, "LUFS"), fileAndFloat (stats, levelText (out.*figure, "LUFS"), levelText (floatOut.*figure, "LUFS")));
    };

    juce::String text;
    text << "  loudness     " << levels (&TarvokLoudnessMeter::Reading::integratedLufs)
         << ", gain " << fileAndFloat (stats, gainText (stats.getLoudnessGain()), gainText (stats.getFloatLoudnessGain())) << "\n"
         << "  range        " << inAndOut (widthText (in.loudnessRangeLu, "LU"),
                                           fileAndFloat (stats, widthText (out.loudnessRangeLu, "LU"), widthText (floatOut.loudnessRangeLu, "LU"))) << "\n"
         << "  momentary    max " << levels (&TarvokLoudnessMeter::Reading::maxMomentaryLufs) << "\n"
         << "  short-term   max " << levels (&TarvokLoudnessMeter::Reading::maxShortTermLufs) << "\n";
    return text;
}

// Tells three cases apart: matched with a gain, matching asked for but not possible, and a plain
// copy, for which only the path is given.
juce::String TarvokRenderSummary::dryLine (const TarvokRenderResult& result)
{
    if (result.dry == juce::File())
        return {};

    juce::String line ("  dry copy     ");
    // The gain and the matched loudness are set together by the render, so testing the gain is
    // enough before reading both.
    if (result.dryGainDecibels)
        line << levelText (*result.dryGainDecibels, "dB") << " to match at " << levelText (*result.dryMatchLufs, "LUFS")
             << ", peak " << peakText (result.dryPeak) << " ";
    else if (result.dryMatched)
        line << "not matched (silent, or under 0.4 s) ";
    line << "-> " << result.dry.getFullPathName() << "\n";

    // A trim below zero is applied only after a match was found, so the loudness is present here
    // as well. The sign is turned for the wording: a trim of -2.5 reads "lowered by 2.5 dB".
    if (result.outputTrimDecibels < 0.0)
        line << "  matched      the output lowered by " << oneDecimal (-result.outputTrimDecibels)
             << " dB, so that neither copy clips: both at " << levelText (*result.dryMatchLufs, "LUFS") << "\n";
    if (result.dryClippedSamples.value_or (0) > 0)
        line << "  dry clipped  " << clippedText (*result.dryClippedSamples, result.dryBitDepth) << "\n";
    return line;
}

// Shared by the summary and the warnings, so both give the same advice.
juce::String TarvokRenderSummary::clippedText (juce::int64 numSamples, int bitDepth)
{
    return juce::String (numSamples) + (numSamples == 1 ? " sample" : " samples") + " stored at full scale in "
           + juce::String (bitDepth) + "-bit; --bits 32 (WAV) keeps them, or lower the Output";
}

// Gives no line, one or two, with the processed file before the dry copy. Each begins with its
// path, since a warning may be read apart from any summary.
juce::StringArray TarvokRenderSummary::clippingWarnings (const TarvokRenderResult& result)
{
    juce::StringArray warnings;
    if (result.clippedSamples.value_or (0) > 0)
        warnings.add (result.output.getFullPathName() + ": " + clippedText (*result.clippedSamples, result.bitDepth));
    if (result.dryClippedSamples.value_or (0) > 0)
        warnings.add (result.dry.getFullPathName() + ": " + clippedText (*result.dryClippedSamples, result.dryBitDepth));
    return warnings;
}

// The file's true peak decides whether to warn, while the float signal's decides by how much. With
// a float peak of +2.3 dBTP the sum is 3.3, rounded up to 4 dB, which brings the peak to -1.7;
// rounding down would leave it above -1.
juce::StringArray TarvokRenderSummary::truePeakWarnings (const TarvokRenderResult& result)
{
    const auto& stats = *result.stats;
    const auto truePeak = stats.getOutputLoudness().truePeakDbtp;
    // The comparison is negated so that NaN, for which any comparison is false, ends here too.
    if (! stats.measuresLoudness() || ! (truePeak > 0.0))
        return {};

    // Whole dB, as the Output steps, down to -1 dBTP: the usual ceiling for conversion and
    // encoding. The Output moves the float signal, which a clamping file may hide.
    const auto trim = (int) std::ceil (stats.getFloatOutputLoudness().truePeakDbtp + 1.0);
    // Without a written file there is no path, so the render's label says which one is meant.
    const auto name = result.output != juce::File() ? result.output.getFullPathName() : result.label;
    return { name + ": true peak " + levelText (truePeak, "dBTP") + ", above 0 dBTP: it clips after conversion or lossy"
             " encoding; lower the Output by " + juce::String (trim) + " dB (--output-gain) for -1 dBTP" };
}

// Goes into the result's own warnings and so into the JSON. When reporting, the two kinds are
// asked for separately, because clipping is left out where the summary already shows it.
juce::StringArray TarvokRenderSummary::outcomeWarnings (const TarvokRenderResult& result)
{
    auto warnings = clippingWarnings (result);
    warnings.addArray (truePeakWarnings (result));
    return warnings;
}

// A depth of 32 is what selects the word "float"; a channel count other than 1 reads as stereo.
juce::String TarvokRenderSummary::describeOutput (const juce::String& formatName, int bitDepth, int numChannels, double sampleRate)
{
    return juce::String (bitDepth) + (bitDepth == 32 ? "-bit float " : "-bit ")
           + formatName + ", "
           + (numChannels == 1 ? "mono" : "stereo") + ", " + juce::String (juce::roundToInt (sampleRate)) + " Hz";
}

juce::String TarvokRenderSummary::levelText (double value, const char* unit)
{
    if (! std::isfinite (value))
        return juce::String ("-inf ") + unit;

    const auto text = oneDecimal (value);
    // The sign is chosen from the rounded text, not the value: 0.04 reads "0.0" without a plus,
    // 0.06 reads "+0.1".
    return (text.getDoubleValue() > 0.0 ? "+" : "") + text + " " + unit;
}

juce::String TarvokRenderSummary::widthText (double value, const char* unit)
{
    return (std::isfinite (value) ? oneDecimal (value) : juce::String ("-inf")) + " " + unit;
}

// Full scale, 1.0, reads "0.0 dBFS" and 0.5 reads "-6.0 dBFS". Zero is given as minus infinity,
// which levelText() has words for.
juce::String TarvokRenderSummary::peakText (float peak)
{
    return levelText (peak > 0.0f ? 20.0 * std::log10 ((double) peak) : -HUGE_VAL, "dBFS");
}
