/*
 * Measures a steady tone by correlating the signal with a rotating phasor, one frequency at a
 * time. Distortion and aliasing add up the powers of chosen frequencies and divide by the power of
 * the tone. Every reading walks through the whole signal, so a finer grid costs proportionally
 * more time.
 */
#include "TarvokToneAnalysis.h"

// Keeps the pointer without copying, so the samples must outlive this object.
TarvokToneAnalysis::TarvokToneAnalysis (const float* samplesToRead, int length, double rate)
    : samples (samplesToRead), numSamples (length), sampleRate (rate)
{
}

std::complex<double> TarvokToneAnalysis::componentAt (double frequency) const
{
    const auto step = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
    std::complex<double> rotation (1.0, 0.0), sum;

    for (int i = 0; i < numSamples; ++i)
    {
        sum += (double) samples[i] * rotation;
        rotation *= step;

        // Renormalising now and then keeps the rotation on the unit circle over long signals.
        if ((i & 1023) == 1023)
            rotation /= std::abs (rotation);
    }

    // Half of a real tone lies at the negative frequency, so the 2 restores its amplitude: a sine
    // of 0.5 reads 0.5.
    return sum * (2.0 / numSamples);
}

double TarvokToneAnalysis::harmonicDistortionDb (double fundamental) const
{
    auto harmonics = 0.0;
    for (auto frequency = 2.0 * fundamental; frequency < sampleRate / 2.0; frequency += fundamental)
        harmonics += std::norm (componentAt (frequency));

    return powerDb (harmonics, std::norm (componentAt (fundamental)));
}

double TarvokToneAnalysis::aliasingDb (double tone, double gridHz) const
{
    auto aliases = 0.0;

    for (auto frequency = gridHz; frequency < sampleRate / 2.0; frequency += gridHz)
    {
        const auto harmonicNumber = frequency / tone;
        // With a 5 kHz tone at 48 kHz, the fifth harmonic folds from 25 to 23 kHz; 23 / 5 = 4.6 is
        // not whole, so it counts. Products that fold onto a harmonic are left out. The tolerance
        // absorbs rounding in the division.
        if (std::abs (harmonicNumber - std::round (harmonicNumber)) > 1.0e-9)
            aliases += std::norm (componentAt (frequency));
    }

    return powerDb (aliases, std::norm (componentAt (tone)));
}

double TarvokToneAnalysis::powerDb (double sumOfPowers, double reference) const
{
    // A sum of 0, as when no harmonic fits below half the rate, gives minus infinity.
    return 10.0 * std::log10 (sumOfPowers / reference);
}
