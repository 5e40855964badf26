/*
 * Combines one gated loudness meter for all channels with a true peak meter for each channel. The
 * parts share no state here, so add() can feed them in turn, or a caller can feed the pointers
 * from getParts(), which stay owned by this object.
 */
#include "TarvokLoudnessMeter.h"

TarvokLoudnessMeter::TarvokLoudnessMeter (int numChannels, double sampleRate)
    : loudness (numChannels, sampleRate)
{
    for (int channel = 0; channel < numChannels; ++channel)
        truePeaks.push_back (std::make_unique<TarvokTruePeakMeter> (channel, sampleRate));
}

void TarvokLoudnessMeter::add (const juce::AudioBuffer<float>& block, int numFrames)
{
    for (auto* part : getParts())
        part->add (block, numFrames);
}

std::vector<TarvokChunkConsumer*> TarvokLoudnessMeter::getParts()
{
    std::vector<TarvokChunkConsumer*> parts { &loudness };
    for (auto& truePeak : truePeaks)
        parts.push_back (truePeak.get());
    return parts;
}

TarvokLoudnessMeter::Reading TarvokLoudnessMeter::read() const
{
    // The loudest channel decides; a linear peak of 0.5 reads as about -6.02 dBTP.
    auto peak = 0.0;
    for (const auto& truePeak : truePeaks)
        peak = juce::jmax (peak, truePeak->truePeak());

    return { loudness.integratedLufs(), loudness.loudnessRangeLu(), loudness.maxMomentaryLufs(), loudness.maxShortTermLufs(),
             peak > 0.0 ? 20.0 * std::log10 (peak) : -HUGE_VAL };
}
