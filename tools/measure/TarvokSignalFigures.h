#pragma once

#include <vrx_framework/vrx_framework.h>

/** What a listener compares between two versions of a piece, measured on one signal. */
struct TarvokSignalFigures
{
    double loudnessLufs;   // integrated, BS.1770
    double truePeakDbtp;   // highest of the channels, BS.1770
    double samplePeakDb;
    double brightnessDb;   // energy above 1 kHz against the whole signal's

    /** Peak to loudness ratio: how much the hits stand out of the body. */
    double crestDb() const noexcept  { return truePeakDbtp - loudnessLufs; }

    static TarvokSignalFigures of (const juce::AudioBuffer<float>& signal, double sampleRate);

    static constexpr double brightnessCornerHz = 1000.0;
};
