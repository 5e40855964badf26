/*
 * Evaluates the drum and bass voices as closed formulas of the time since the hit, mostly an
 * oscillator or hashed noise times an exponential decay. Nothing is carried from one sample to the
 * next.
 */
#include "TarvokDrumVoices.h"
#include "TarvokStepPattern.h"

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    constexpr double bassRoots[] = { 41.20, 41.20, 49.00, 55.00, 41.20, 41.20, 36.71, 36.71 };
}

double TarvokDrumVoices::SweptSine::at (double t) const noexcept
{
    // The phase is the integral of the falling frequency endHz + sweepHz * exp (-t /
    // sweepSeconds); multiplying that frequency by t instead would bend the sweep.
    const auto phase = twoPi * (endHz * t + sweepHz * sweepSeconds * (1.0 - std::exp (-t / sweepSeconds)));
    return std::sin (phase) * std::exp (-t / decaySeconds);
}

double TarvokDrumVoices::Kick::at (double t) const noexcept
{
    return body.at (t) + clickLevel * std::exp (-t / clickSeconds);
}

double TarvokDrumVoices::Tone::at (double t) const noexcept
{
    return std::sin (twoPi * hz * t) * std::exp (-t / decaySeconds);
}

double TarvokDrumVoices::SnareNoise::at (double t, juce::int64 position, int channel) const noexcept
{
    // Adding the channel to the seed gives left and right different noise.
    return TarvokStepPattern::hashedNoise (position, 0x5a17u + (juce::uint32) channel) * std::exp (-t / decaySeconds);
}

double TarvokDrumVoices::Hat::at (double t, juce::int64 position) const noexcept
{
    // The difference of successive noise samples leaves mostly the top octaves.
    const auto bright = TarvokStepPattern::hashedNoise (position, 0x4a7u) - TarvokStepPattern::hashedNoise (position - 1, 0x4a7u);
    return bright * std::exp (-t / decaySeconds);
}

double TarvokDrumVoices::BassEnvelope::at (double t) const noexcept
{
    // The rise starts at 0, which avoids a click: 2 ms in, the factor is 0.5.
    return juce::jmin (1.0, t / 0.004) * (sustainLevel + decayLevel * std::exp (-t / decaySeconds));
}

TarvokDrumVoices::BassNote TarvokDrumVoices::bassNoteAt (double seconds) noexcept
{
    constexpr auto stepSeconds = TarvokStepPattern::stepSeconds;
    // Four steps make a beat and the eight roots wrap around: step 34 is in beat 8, so root 0
    // again, at the start of a note.
    const auto beat = (int) (seconds / (stepSeconds * 4.0)) % (int) std::size (bassRoots);
    return { bassRoots[beat], std::fmod (seconds, stepSeconds * 2.0) };
}
