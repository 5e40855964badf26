#include "TarvokRenderSummary.h"
#include "TarvokAudioFiles.h"

namespace
{
    juce::String signedLevel (double value, const char* unit)
    {
        // Rounded before the sign is chosen, so that -0.04 reads "+0.0", not "-0.0".
        const auto rounded = std::round (value * 10.0) / 10.0;
        return (rounded >= 0.0 ? "+" : "") + juce::String (std::abs (rounded) < 0.05 ? 0.0 : rounded, 1) + " " + unit;
    }

    juce::String level (double value, const char* unit)
    {
        return (std::isfinite (value) ? juce::String (value, 1) : juce::String ("-inf")) + " " + unit;
    }

    juce::String inAndOut (double in, double out, const char* unit)
    {
        return "in " + level (in, unit) + ", out " + level (out, unit);
    }

    juce::String truePeaks (double in, double out)
    {
        // Signed: a true peak above full scale is what this line is read for.
        auto truePeak = [] (double value) { return std::isfinite (value) ? signedLevel (value, "dBTP") : level (value, "dBTP"); };
        return "in " + truePeak (in) + ", out " + truePeak (out);
    }

    juce::String dryLine (const TarvokRenderResult& result)
    {
        if (result.dry == juce::File())
            return {};

        juce::String line ("  dry copy     ");
        if (result.dryGainDecibels)
            line << signedLevel (*result.dryGainDecibels, "dB") << " to match, peak " << TarvokRenderSummary::peakText (result.dryPeak) << " ";
        else if (result.dryMatched)
            line << "not matched (silence) ";
        line << "-> " << result.dry.getFullPathName() << "\n";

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
    const auto& stats = *result.stats;
    const auto rmsChange = stats.getRmsChangeDecibels();
    const auto loudnessGain = stats.getLoudnessGain();
    const auto in = stats.getInputLoudness(), out = stats.getOutputLoudness();

    juce::String text;
    text << result.label << " -> " << (result.output != juce::File() ? result.output.getFullPathName() : "(no file)") << "\n";
    if (result.format.isNotEmpty())
        text << "  written      " << describeOutput (result.format, result.bitDepth, result.numChannels, result.sampleRate) << "\n";
    text
         << "  peak         in " << peakText (stats.getInputPeak()) << ", out " << peakText (stats.getOutputPeak()) << "\n"
         << "  true peak    " << truePeaks (in.truePeakDbtp, out.truePeakDbtp) << "\n"
         << "  clip lights  in " << times (stats.getInputClipCount()) << ", out " << times (stats.getOutputClipCount()) << "\n"
         << "  RMS change   " << (rmsChange ? signedLevel (*rmsChange, "dB") : juce::String ("n/a (silence)")) << "\n"
         << "  loudness     " << inAndOut (in.integratedLufs, out.integratedLufs, "LUFS")
         << ", gain " << (loudnessGain ? signedLevel (*loudnessGain, "LU") : juce::String ("n/a (silence)")) << "\n"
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
    return juce::String (bitDepth) + (bitDepth == 32 ? "-bit float " : "-bit ")
           + formatName + ", "
           + (numChannels == 1 ? "mono" : "stereo") + ", " + juce::String (juce::roundToInt (sampleRate)) + " Hz";
}

juce::String TarvokRenderSummary::peakText (float peak)
{
    if (peak <= 0.0f)
        return "-inf dBFS";

    return juce::String (juce::Decibels::gainToDecibels (peak, -1000.0f), 1) + " dBFS";
}
