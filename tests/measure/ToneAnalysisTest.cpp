#include "TarvokToneAnalysis.h"
#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

struct Partial
{
    double frequency, amplitude, phase;
};

std::vector<float> sumOf (std::initializer_list<Partial> partials)
{
    std::vector<float> signal ((size_t) rate);
    for (size_t i = 0; i < signal.size(); ++i)
        for (const auto& partial : partials)
            signal[i] += (float) (partial.amplitude * std::cos (juce::MathConstants<double>::twoPi * partial.frequency * (double) i / rate + partial.phase));
    return signal;
}
}

TEST (ToneAnalysis, ReadsAmplitudeAndPhaseOfOneFrequencyAmongOthers)
{
    const auto signal = sumOf ({ { 1000.0, 0.5, 0.3 }, { 1001.0, 0.25, -1.0 }, { 7000.0, 0.1, 2.0 } });
    const TarvokToneAnalysis analysis (signal.data(), (int) signal.size(), rate);

    for (const auto& [frequency, amplitude, phase] : { Partial { 1000.0, 0.5, 0.3 }, Partial { 1001.0, 0.25, -1.0 }, Partial { 7000.0, 0.1, 2.0 } })
    {
        SCOPED_TRACE (frequency);
        const auto component = analysis.componentAt (frequency);
        EXPECT_NEAR (std::abs (component), amplitude, 1.0e-5);
        EXPECT_NEAR (std::arg (component), phase, 1.0e-4);
    }
    EXPECT_LT (std::abs (analysis.componentAt (2000.0)), 1.0e-5);
}

// Harmonics count as distortion wherever they lie below half the rate; on a grid, only
// what is not a harmonic of the tone counts as aliasing.
TEST (ToneAnalysis, SeparatesHarmonicsFromFoldedProducts)
{
    struct Case
    {
        std::initializer_list<Partial> partials;
        double tone, expectedDistortion, expectedAliasing;
    };

    const double fundamentalOnly = 0.0;
    const Case cases[] {
        // -40 dB of third and -46 dB of fifth harmonic: -39.0 dBc together, nothing folded.
        { { { 100.0, 1.0, 0.0 }, { 300.0, 0.01, 1.0 }, { 500.0, 0.005, 2.0 } }, 100.0, -39.03, fundamentalOnly },
        // 7 kHz with its harmonic at 21 kHz and a product folded to 20 kHz at -30 dB.
        { { { 7000.0, 0.5, 0.0 }, { 21000.0, 0.05, 0.5 }, { 20000.0, 0.0158114, 1.0 } }, 7000.0, -20.0, -30.0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.tone);
        const auto signal = sumOf (testCase.partials);
        const TarvokToneAnalysis analysis (signal.data(), (int) signal.size(), rate);
        EXPECT_NEAR (analysis.harmonicDistortionDb (testCase.tone), testCase.expectedDistortion, 0.01);

        if (testCase.expectedAliasing == fundamentalOnly)
            EXPECT_LT (analysis.aliasingDb (testCase.tone, 100.0), -100.0);
        else
            EXPECT_NEAR (analysis.aliasingDb (testCase.tone, 1000.0), testCase.expectedAliasing, 0.01);
    }
}
