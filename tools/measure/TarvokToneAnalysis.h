#pragma once

#include <complex>
#include <vrx_framework/vrx_framework.h>

/**
    Figures of a steady tone read off single frequencies of its spectrum. The signal must
    hold a whole number of periods of every frequency asked for (a tone of whole hertz over
    whole seconds, say), so that each reading is exact without a window.
*/
class TarvokToneAnalysis
{
public:
    TarvokToneAnalysis (const float* samples, int numSamples, double sampleRate);

    /** The component at one frequency, as amplitude and phase. */
    std::complex<double> componentAt (double frequency) const;

    /** The harmonics of a fundamental below half the rate against the fundamental, in dBc. */
    double harmonicDistortionDb (double fundamental) const;

    /** What lies on a grid of frequencies (multiples of gridHz below half the rate) other
        than the tone and its harmonics, against the tone, in dBc: the products of a
        nonlinearity that folded back from above half the rate. */
    double aliasingDb (double tone, double gridHz) const;

private:
    double powerDb (double sumOfPowers, double reference) const;

    const float* const samples;
    const int numSamples;
    const double sampleRate;
};
