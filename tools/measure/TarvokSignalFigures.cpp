/*
 * Reduces a whole signal to loudness, peaks and brightness in one call. The loudness meter takes
 * the signal as a single block and is read afterwards; brightness compares the energy left after a
 * high-pass with the total. The signal itself is not modified, so it can be rendered or measured
 * again.
 */
#include "TarvokSignalFigures.h"
#include "TarvokLoudnessMeter.h"

namespace
{
double energyAboveCorner (const juce::AudioBuffer<float>& signal, double sampleRate)
{
    auto energy = 0.0;

    for (int channel = 0; channel < signal.getNumChannels(); ++channel)
    {
        // A new filter for each channel starts without the previous channel's memory. It works in
        // place, hence the copy.
        juce::IIRFilter highPass;
        highPass.setCoefficients (juce::IIRCoefficients::makeHighPass (sampleRate, TarvokSignalFigures::brightnessCornerHz));
        std::vector<float> filtered (signal.getReadPointer (channel), signal.getReadPointer (channel) + signal.getNumSamples());
        highPass.processSamples (filtered.data(), (int) filtered.size());

        for (auto sample : filtered)
            energy += (double) sample * sample;
    }

    return energy;
}

double energyOf (const juce::AudioBuffer<float>& signal)
{
    auto energy = 0.0;
    for (int channel = 0; channel < signal.getNumChannels(); ++channel)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            energy += (double) signal.getSample (channel, i) * signal.getSample (channel, i);
    return energy;
}
}

TarvokSignalFigures TarvokSignalFigures::of (const juce::AudioBuffer<float>& signal, double sampleRate)
{
    TarvokLoudnessMeter meter (signal.getNumChannels(), sampleRate);
    meter.add (signal, signal.getNumSamples());
    const auto reading = meter.read();

    // Energies are already squared, so the factor is 10: a tenth of the energy above the corner
    // reads -10 dB. The signal must not be silent, as 0/0 has no logarithm.
    return { reading.integratedLufs, reading.truePeakDbtp,
             juce::Decibels::gainToDecibels ((double) signal.getMagnitude (0, signal.getNumSamples()), -200.0),
             10.0 * std::log10 (energyAboveCorner (signal, sampleRate) / energyOf (signal)) };
}
