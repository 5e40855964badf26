/*
 * Measures the processor and writes the results as text: troff string definitions under "figures"
 * and two semicolon-separated preset tables. Most measurements build a test signal, run it through
 * TarvokEffectRun and compare output with input or with a known tone. The preset survey is taken
 * once and shared by the loudness strings and the figures table. The methods keep no state between
 * them, so their order only sets the order of the output.
 */
#include "TarvokManualFigures.h"
#include "TarvokToneAnalysis.h"
#include "processor/TarvokParameters.h"
#include "product/TarvokFactoryPresets.h"

namespace ids = TarvokParameters;
using Material = TarvokTestMaterial;

namespace
{
constexpr double rate = Material::sampleRate;

/** The last second of a signal, where every filter and envelope has settled. */
TarvokToneAnalysis lastSecond (const juce::AudioBuffer<float>& signal, int channel, double sampleRate)
{
    // The signal must last at least one second, or the read pointer would start before the buffer.
    const auto length = (int) sampleRate;
    return { signal.getReadPointer (channel, signal.getNumSamples() - length), length, sampleRate };
}
}

std::map<juce::String, juce::String> TarvokManualFigures::measureAll()
{
    const auto survey = TarvokPresetSurvey::measureAll();
    juce::String strings;

    // Each pair becomes one ".ds name value" line. Names must differ across all groups, since
    // troff lets a later definition replace an earlier one.
    for (const auto& group : { meterScale(), punchOnSteadyTones(), punchLevelDependence(), clipCeiling(), clipAliasing(),
                               lowClipActsAsGain(), oversamplingDelay(), loudnessPresets (survey) })
        for (const auto& [name, value] : group)
            strings << ".ds " << name << " " << value << "\n";

    return { { "figures", strings }, { "preset-settings", presetSettingsTable() },
             { "preset-figures", presetFiguresTable (survey) } };
}

TarvokManualFigures::Figures TarvokManualFigures::meterScale()
{
    // The level a meter position stands for, found by halving the interval of levels.
    auto levelAt = [] (float position)
    {
        auto low = -100.0f, high = 0.0f;
        for (int step = 0; step < 40; ++step)
        {
            // The conditional picks which bound is overwritten: the first middle is -50 dB, and if
            // its position lies below the wanted one, low moves up to -50. This relies on the
            // position rising with the level.
            const auto middle = 0.5f * (low + high);
            (VRX::peakToMeterPosition (juce::Decibels::decibelsToGain (middle)) < position ? low : high) = middle;
        }
        return signedFigure (0.5 * (low + high), 0);
    };

    // One decibel step, from -3 to -2 dB, stands for the scale; a difference of 0.02 in position
    // is given as 2 percent.
    const auto perDecibel = VRX::peakToMeterPosition (juce::Decibels::decibelsToGain (-2.0f))
                          - VRX::peakToMeterPosition (juce::Decibels::decibelsToGain (-3.0f));
    return { { "meter-half", levelAt (0.5f) }, { "meter-fifth", levelAt (0.2f) },
             { "meter-percent-per-db", juce::String (juce::roundToInt (perDecibel * 100.0f)) } };
}

TarvokManualFigures::Figures TarvokManualFigures::punchOnSteadyTones()
{
    // A bypass value of 0 switches the stage off, as presetSettingsTable also reads it, so the
    // distortion measured comes from the punch stage alone.
    const TarvokEffectRun::Settings fullPunch { { ids::punch, 100.0f }, { ids::clipBypass, 0.0f } };
    Figures figures;

    for (auto level : { -18.0f, -12.0f, -6.0f })
    {
        const auto output = TarvokEffectRun::process (fullPunch, sine (41.0, level, 3.0, rate), rate);
        figures.push_back ({ "punch-thd" + juce::String ((int) level),
                             signedFigure (lastSecond (output, 0, rate).harmonicDistortionDb (41.0), 0) });
    }

    return figures;
}

TarvokManualFigures::Figures TarvokManualFigures::punchLevelDependence()
{
    const TarvokEffectRun::Settings punch60 { { ids::punch, 60.0f }, { ids::clipBypass, 0.0f } };
    Figures figures;

    for (auto level : { -42.0f, -30.0f, -18.0f, -6.0f })
    {
        auto kick = Material::make (Material::kick);
        // The gain is the target level less the material's peak: a peak of -6 dB and a target of
        // -18 dB give -12 dB.
        kick.applyGain (juce::Decibels::decibelsToGain (level - Material::peakDecibelsOf (Material::kick)));
        const auto lifted = TarvokEffectRun::process (punch60, kick, rate);
        // Lift compares the highest sample of the whole output with that of the scaled kick, so
        // the gain applied above cancels out and only the stage's own effect remains.
        const auto lift = juce::Decibels::gainToDecibels (lifted.getMagnitude (0, lifted.getNumSamples()) / kick.getMagnitude (0, kick.getNumSamples()));
        figures.push_back ({ "punch-lift" + juce::String ((int) level), signedFigure (lift) });
    }

    return figures;
}

TarvokManualFigures::Figures TarvokManualFigures::clipCeiling()
{
    // The peak is taken over the whole output rather than the last second, so any overshoot at the
    // onset counts towards the ceiling.
    const auto output = TarvokEffectRun::process (clipOnly (100.0f, 1), sine (1000.0, -6.0f, 1.0, rate), rate);
    return { { "clip-ceiling", signedFigure (juce::Decibels::gainToDecibels (output.getMagnitude (0, output.getNumSamples())), 2) } };
}

TarvokManualFigures::Figures TarvokManualFigures::clipAliasing()
{
    // Two tones high enough that most of their harmonics lie above half the rate; the
    // grid of 1 kHz holds every product of either, so the worse of the two is given.
    constexpr double tones[] { 7000.0, 13000.0 };
    Figures figures;

    for (auto mode : { 1, 0 })
        for (auto clip : { 100.0f, 50.0f })
        {
            // Starts below every possible level so that the first tone's result always replaces
            // it.
            auto worst = -HUGE_VAL;
            for (auto tone : tones)
            {
                const auto output = TarvokEffectRun::process (clipOnly (clip, mode), sine (tone, -6.0f, 2.0, rate), rate);
                worst = juce::jmax (worst, lastSecond (output, 0, rate).aliasingDb (tone, 1000.0));
            }
            figures.push_back ({ juce::String (mode == 1 ? "alias-hard-" : "alias-soft-") + juce::String ((int) clip),
                                 signedFigure (worst, 0) });
        }

    return figures;
}

TarvokManualFigures::Figures TarvokManualFigures::lowClipActsAsGain()
{
    const auto loop = Material::make (Material::loop);
    // Measured once, as both modes are compared with the same untouched loop; a loudness going
    // from -20 to -17.5 LUFS is reported as +2.5.
    const auto before = TarvokSignalFigures::of (loop, rate);
    Figures figures { { "lowclip-level", signedFigure (Material::peakDecibelsOf (Material::loop), 0) } };

    for (auto mode : { 0, 1 })
    {
        const auto after = TarvokSignalFigures::of (TarvokEffectRun::process (clipOnly (25.0f, mode), loop, rate), rate);
        const juce::String prefix = mode == 1 ? "lowclip-hard-" : "lowclip-soft-";
        figures.push_back ({ prefix + "loudness", signedFigure (after.loudnessLufs - before.loudnessLufs) });
        figures.push_back ({ prefix + "crest", signedFigure (after.crestDb() - before.crestDb()) });
    }

    return figures;
}

TarvokManualFigures::Figures TarvokManualFigures::oversamplingDelay()
{
    // A comb of quiet tones every 100 Hz through the clip stage at 0 % in Hard mode, which
    // stays linear there: the filters' delay and phase at every tone, and what a blend
    // with an unfiltered copy leaves of each.
    constexpr double spacing = 100.0;
    Figures figures;

    for (auto sampleRate : { 48000.0, 44100.0 })
    {
        // Two seconds, so that the first lets the filters settle and the second is analysed.
        juce::AudioBuffer<float> comb (2, (int) (2.0 * sampleRate));
        comb.clear();
        for (auto frequency = spacing; frequency < sampleRate / 2.0; frequency += spacing)
            for (int i = 0; i < comb.getNumSamples(); ++i)
            {
                // Gives each tone a different starting phase: 100 Hz starts at 0.80 of a turn, 200
                // Hz at 0.61. With equal phases the sines would pile up into a tall pulse. At 48
                // kHz there are 239 tones of 0.002, so their sum cannot pass 0.478.
                const auto phase = std::fmod (frequency * 0.618034, 1.0) * juce::MathConstants<double>::twoPi;
                const auto value = (float) (0.002 * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate + phase));
                comb.addSample (0, i, value);
                comb.addSample (1, i, value);
            }

        const auto filtered = TarvokEffectRun::process (clipOnly (0.0f, 1), comb, sampleRate);
        const auto in = lastSecond (comb, 0, sampleRate);
        const auto out = lastSecond (filtered, 0, sampleRate);
        // Dividing by the input removes each tone's own level and phase. It only holds at
        // multiples of the spacing below half the rate, where the comb has a tone to divide by.
        auto transfer = [&] (double frequency) { return out.componentAt (frequency) / in.componentAt (frequency); };
        auto groupDelay = [&] (double frequency)
        {
            // The phase lost between neighbouring tones gives the delay: an eighth of a turn over
            // 100 Hz is 1.25 ms, or 60 samples at 48 kHz. Beyond half a turn, 240 samples at that
            // rate, the angle wraps and the result is wrong.
            const auto turn = std::arg (transfer (frequency) / transfer (frequency + spacing));
            return turn / (juce::MathConstants<double>::twoPi * spacing) * sampleRate;
        };

        // The first notch: where the blend, falling from the low frequencies where the two
        // copies add up, first turns to rise again.
        auto blend = [&] (double frequency) { return std::abs (1.0 + transfer (frequency)) / 2.0; };
        // Starts at the second tone because the test looks one tone back, and stops early enough
        // to look one ahead. Without a dip, the search ends at the top of the range. A delay of 60
        // samples at 48 kHz puts the first notch at 400 Hz.
        auto notch = 2.0 * spacing;
        while (notch < sampleRate / 2.0 - spacing && ! (blend (notch) < blend (notch - spacing) && blend (notch) <= blend (notch + spacing)))
            notch += spacing;

        // The cast drops the fraction, so 44100 gives "44" and 48000 gives "48".
        const auto suffix = juce::String ((int) (sampleRate / 1000.0));
        figures.push_back ({ "notch-frequency-" + suffix, juce::String (notch / 1000.0, 1) });
        figures.push_back ({ "notch-depth-" + suffix, juce::String (juce::roundToInt (-juce::Decibels::gainToDecibels (blend (notch)))) });

        // The notch is given for both rates, the delay figures for 48 kHz only.
        if (sampleRate != 48000.0)
            continue;

        auto lowest = HUGE_VAL, highest = -HUGE_VAL, low = 0.0;
        // Counting in whole hundreds is exact in a double, so the end values 4000 and 21600 are
        // included. The upper end also leaves room for the next tone that groupDelay reads.
        for (auto frequency = 100.0; frequency <= 4000.0; frequency += spacing)
            low = juce::jmax (low, groupDelay (frequency));
        for (auto frequency = 12000.0; frequency <= 21600.0; frequency += spacing)
            lowest = juce::jmin (lowest, groupDelay (frequency)), highest = juce::jmax (highest, groupDelay (frequency));

        figures.push_back ({ "delay-low", juce::String (low, 1) });
        // A fifth of 48000 is 9600 Hz, which falls on a tone of the comb; a fraction that missed
        // the grid would have no input to divide by.
        figures.push_back ({ "delay-fifth", juce::String (groupDelay (sampleRate / 5.0), 1) });
        figures.push_back ({ "delay-top-low", juce::String (juce::roundToInt (lowest)) });
        figures.push_back ({ "delay-top-high", juce::String (juce::roundToInt (highest)) });
    }

    return figures;
}

TarvokManualFigures::Figures TarvokManualFigures::loudnessPresets (const std::vector<TarvokPresetSurvey::Entry>& survey)
{
    Figures figures;
    for (const auto& entry : survey)
        if (TarvokPresetSurvey::isLoudnessPreset (entry.preset.name))
            figures.push_back ({ stringName (entry.preset.name, "loudness"), signedFigure (entry.onOwnPiece().loudnessLu) });
    return figures;
}

juce::String TarvokManualFigures::presetSettingsTable()
{
    // A preset that does not list the parameter reads as 0, which the table shows as zero, "off"
    // or "Soft" depending on the column.
    auto valueOf = [] (const juce::VRXFactoryPreset& preset, const juce::String& id)
    {
        for (const auto& [parameterId, value] : preset.plainValues)
            if (parameterId == id)
                return value;
        return 0.0f;
    };
    // Troff prints "\-" as a true minus sign. Unlike signedFigure, settings get no plus sign.
    auto number = [] (float value) { return value < 0 ? "\\-" + juce::String (-value) : juce::String (value); };

    juce::String text;
    for (const auto& preset : TarvokFactoryPresets::all())
    {
        auto stage = [&] (const juce::String& amount, const juce::String& on)
        {
            return valueOf (preset, on) > 0.5f ? number (valueOf (preset, amount)) : juce::String ("off");
        };
        // There is no heading row, so the reader of the table knows the eight fields by position
        // alone.
        text << preset.name << ";" << Material::nameOf (TarvokPresetSurvey::pieceFor (preset.name)) << ";"
             << number (valueOf (preset, ids::input)) << ";" << stage (ids::punch, ids::punchBypass) << ";"
             << stage (ids::clip, ids::clipBypass) << ";" << (valueOf (preset, ids::clipMode) > 0.5f ? "Hard" : "Soft") << ";"
             << number (valueOf (preset, ids::mix)) << ";" << number (valueOf (preset, ids::output)) << "\n";
    }
    return text;
}

juce::String TarvokManualFigures::presetFiguresTable (const std::vector<TarvokPresetSurvey::Entry>& survey)
{
    juce::String text;
    for (const auto& entry : survey)
    {
        text << entry.preset.name << ";" << signedFigure (entry.onOwnPiece().loudnessLu) << ";"
             << signedFigure (entry.onOwnPiece().crestDb) << ";" << signedFigure (entry.onOwnPiece().brightnessDb);
        // The order of this list is the order of the three loudness columns between brightness and
        // true peak.
        for (auto piece : { Material::loop, Material::bus, Material::mix })
            text << ";" << signedFigure (entry.changes.at (piece).loudnessLu);
        text << ";" << signedFigure (entry.highestTruePeakDbtp()) << "\n";
    }
    return text;
}

juce::AudioBuffer<float> TarvokManualFigures::sine (double frequency, float peakDecibels, double seconds, double sampleRate)
{
    // Both channels carry the same sine, starting at phase zero without a fade.
    juce::AudioBuffer<float> signal (2, (int) (seconds * sampleRate));
    const auto amplitude = juce::Decibels::decibelsToGain (peakDecibels);

    for (int i = 0; i < signal.getNumSamples(); ++i)
    {
        const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        signal.setSample (0, i, value);
        signal.setSample (1, i, value);
    }

    return signal;
}

TarvokEffectRun::Settings TarvokManualFigures::clipOnly (float clip, int mode)
{
    // The clip stage's own switch is not set here, so these measurements rely on that stage being
    // on without it.
    return { { ids::punchBypass, 0.0f }, { ids::clip, clip }, { ids::clipMode, (float) mode } };
}

juce::String TarvokManualFigures::signedFigure (double value, int decimals)
{
    // JUCE prints a double with no decimals given at full precision: whole numbers are rounded here.
    const auto text = decimals > 0 ? juce::String (std::abs (value), decimals) : juce::String (juce::roundToInt (std::abs (value)));
    // Tests the rounded text, not the value, so that -0.04 at one decimal gives "0.0" without a
    // sign, while -2.46 gives "\-2.5".
    if (text.getDoubleValue() == 0.0)
        return text;
    return (value < 0 ? "\\-" : "+") + text;
}

juce::String TarvokManualFigures::stringName (const juce::String& presetName, const char* what)
{
    // A preset called "Loud Drums" would give "loud-drums-loudness"; names that differ only in
    // case would end up the same.
    return presetName.toLowerCase().replaceCharacter (' ', '-') + "-" + what;
}
