/*
 * Turns a finished render's result into the rows printed for it. The format method reads the
 * statistics once and lays them out under a header row, adding the preset, written and dry copy
 * rows only when there is something to show. The level helpers share one rule, a single decimal
 * with the unit after it, and differ in how they treat signs and silence.
 */
#include "TarvokRenderSummary.h"
#include "TarvokAudioFiles.h"

namespace
{
    juce::String inAndOut (double in, double out, const char* unit)
    {
        return "in " + TarvokRenderSummary::levelText (in, unit) + ", out " + TarvokRenderSummary::levelText (out, unit);
    }

    juce::String truePeaks (double in, double out)
    {
        return "in " + TarvokRenderSummary::truePeakText (in) + ", out " + TarvokRenderSummary::truePeakText (out);
    }

    juce::String dryLine (const TarvokRenderResult& result)
    {
        // With no dry copy the text stays empty, so the summary gains no blank row.
        if (result.dry == juce::File())
            return {};

        juce::String line ("  dry copy     ");
        // Three cases: a gain was found and is shown; matching was asked for but gave no gain, so
        // the reason is shown; or no matching was asked for and only the path follows.
        if (result.dryGainDecibels)
            line << TarvokRenderSummary::signedLevelText (*result.dryGainDecibels, "dB") << " to match, peak "
                 << TarvokRenderSummary::peakText (result.dryPeak) << " ";
        else if (result.dryMatched)
            line << "not matched (silent, or under 0.4 s) ";
        line << "-> " << result.dry.getFullPathName() << "\n";

        // Full scale is 1.0. Integer samples cannot go beyond it, while float ones can, so the
        // warning is left out for a float copy.
        if (result.dryPeak > 1.0f && result.dryBitDepth != TarvokAudioFiles::floatBitDepth)
            line << "               clipped at full scale in " << result.dryBitDepth << "-bit; --bits 32 (WAV) keeps the peaks\n";
        return line;
    }

    juce::String times (int count)
    {
        return juce::String (count) + (count == 1 ? " time" : " times");
    }
}

juce::String TarvokRenderSummary::format (const TarvokRenderResult& result)
{
    // The result must carry its statistics by now; they are read without a check.
    const auto& stats = *result.stats;
    const auto rmsChange = stats.getRmsChangeDecibels();
    const auto loudnessGain = stats.getLoudnessGain();
    const auto in = stats.getInputLoudness(), out = stats.getOutputLoudness();

    juce::String text;
    text << result.label << " -> " << (result.output != juce::File() ? result.output.getFullPathName() : "(no file)") << "\n";
    if (result.preset.isNotEmpty())
        text << "  preset       " << result.preset << "\n";
    if (result.format.isNotEmpty())
        text << "  written      " << describeOutput (result.format, result.bitDepth, result.numChannels, result.sampleRate) << "\n";
    text
         << "  peak         in " << peakText (stats.getInputPeak()) << ", out " << peakText (stats.getOutputPeak()) << "\n"
         << "  true peak    " << truePeaks (in.truePeakDbtp, out.truePeakDbtp) << "\n"
         << "  clip lights  in " << times (stats.getInputClipCount()) << ", out " << times (stats.getOutputClipCount()) << "\n"
         << "  RMS change   " << (rmsChange ? TarvokRenderSummary::signedLevelText (*rmsChange, "dB") : juce::String ("n/a (silence)")) << "\n"
         << "  loudness     " << inAndOut (in.integratedLufs, out.integratedLufs, "LUFS")
         << ", gain " << (loudnessGain ? TarvokRenderSummary::signedLevelText (*loudnessGain, "LU") : juce::String ("n/a (silent, or under 0.4 s)")) << "\n"
         << "  range        " << inAndOut (in.loudnessRangeLu, out.loudnessRangeLu, "LU") << "\n"
         << "  momentary    max " << inAndOut (in.maxMomentaryLufs, out.maxMomentaryLufs, "LUFS") << "\n"
         << "  short-term   max " << inAndOut (in.maxShortTermLufs, out.maxShortTermLufs, "LUFS") << "\n"
         << dryLine (result)
         << "  time         " << juce::String (result.elapsedSeconds, 2) << " s for " << juce::String (result.audioSeconds, 2)
         << " s of audio (" << juce::String (result.realtimeFactor(), 1) << "x realtime)\n";
    return text;
}

juce::String TarvokRenderSummary::describeOutput (const juce::String& formatName, int bitDepth, int numChannels, double sampleRate)
{
    // A depth of 32 is taken to mean float, and any channel count other than one reads as stereo.
    return juce::String (bitDepth) + (bitDepth == 32 ? "-bit float " : "-bit ")
           + formatName + ", "
           + (numChannels == 1 ? "mono" : "stereo") + ", " + juce::String (juce::roundToInt (sampleRate)) + " Hz";
}

juce::String TarvokRenderSummary::signedLevelText (double value, const char* unit)
{
    // Rounded before the sign is chosen, so that -0.04 reads "+0.0", not "-0.0".
    const auto rounded = std::round (value * 10.0) / 10.0;
    // Juce writes the minus itself, so only the plus is added here: 2.96 reads "+3.0" and -3.24
    // reads "-3.2". Swapping a rounded zero for 0.0 drops the sign that -0.0 would still carry
    // after the plus. Expects a finite value; truePeakText sends the others to levelText.
    return (rounded >= 0.0 ? "+" : "") + juce::String (std::abs (rounded) < 0.05 ? 0.0 : rounded, 1) + " " + unit;
}

juce::String TarvokRenderSummary::levelText (double value, const char* unit)
{
    // Rounded first, and + 0.0 turns -0 into 0: -0.04 reads "0.0", not "-0.0".
    return (std::isfinite (value) ? juce::String (std::round (value * 10.0) / 10.0 + 0.0, 1) : juce::String ("-inf")) + " " + unit;
}

juce::String TarvokRenderSummary::truePeakText (double decibels)
{
    // Signed: a true peak above full scale is what it is read for.
    return std::isfinite (decibels) ? signedLevelText (decibels, "dBTP") : levelText (decibels, "dBTP");
}

juce::String TarvokRenderSummary::peakText (float peak)
{
    // Zero has no logarithm, so silence gets its own text.
    if (peak <= 0.0f)
        return "-inf dBFS";

    // The floor of -1000 dB replaces juce's default of -100, so a very faint peak shows its real
    // level: 0.000001 reads "-120.0 dBFS". A peak of 0.5 reads "-6.0 dBFS".
    return juce::String (juce::Decibels::gainToDecibels (peak, -1000.0f), 1) + " dBFS";
}
