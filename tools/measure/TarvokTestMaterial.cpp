#include "TarvokTestMaterial.h"
#include "TarvokStepPattern.h"

namespace
{
constexpr auto stepSeconds = TarvokStepPattern::stepSeconds;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

double kickAt (double t)
{
    // A sine swept from about 170 Hz down to 48 Hz, with a short beater click on top.
    const auto sweep = 0.035;
    const auto body = std::sin (twoPi * (48.0 * t + 120.0 * sweep * (1.0 - std::exp (-t / sweep)))) * std::exp (-t / 0.28);
    return body + 0.5 * std::exp (-t / 0.0015);
}

double snareAt (double t, juce::int64 position, int channel)
{
    const auto tone = std::sin (twoPi * 190.0 * t) * std::exp (-t / 0.05);
    const auto noise = TarvokStepPattern::hashedNoise (position, 0x5a17u + (juce::uint32) channel) * std::exp (-t / 0.09);
    return 0.55 * tone + 0.8 * noise;
}

double hatAt (double t, juce::int64 position)
{
    // The difference of successive noise samples leaves mostly the top octaves.
    return (TarvokStepPattern::hashedNoise (position, 0x4a7u) - TarvokStepPattern::hashedNoise (position - 1, 0x4a7u)) * std::exp (-t / 0.02);
}

double tomAt (double t)
{
    return std::sin (twoPi * (95.0 * t + 40.0 * 0.05 * (1.0 - std::exp (-t / 0.05)))) * std::exp (-t / 0.18);
}

/** Six harmonics falling as 1/k: a soft saw. */
double sawAt (double seconds, double frequency)
{
    const auto x = twoPi * frequency * seconds;
    auto wave = 0.0;
    for (int harmonic = 1; harmonic <= 6; ++harmonic)
        wave += std::sin (harmonic * x) / harmonic;
    return wave;
}

double bassAt (double seconds)
{
    // Eighth notes on one root per beat; the line repeats every two bars.
    constexpr double roots[] = { 41.20, 41.20, 49.00, 55.00, 41.20, 41.20, 36.71, 36.71 };
    const auto beat = (int) (seconds / (stepSeconds * 4.0)) % (int) std::size (roots);
    const auto t = std::fmod (seconds, stepSeconds * 2.0);
    const auto envelope = juce::jmin (1.0, t / 0.004) * (0.55 + 0.45 * std::exp (-t / 0.12));
    return sawAt (seconds, roots[beat]) * envelope;
}
}

/** One piece's instruments and their levels; a level of 0 leaves the instrument out. */
struct TarvokTestMaterial::Voices
{
    const char* kickSteps;
    const char* snareSteps;
    const char* hatSteps;
    const char* tomSteps;
    float kick, snare, hat, tom, bass, room;
    float squash = 0; // drive into a soft curve, as a bus already compressed upstream

    void render (juce::AudioBuffer<float>& buffer) const
    {
        auto roomState = 0.0;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto seconds = i / sampleRate;
            double centre = 0.0, side[2] { 0.0, 0.0 };

            if (const auto t = TarvokStepPattern::secondsSinceHit (kickSteps, seconds); kick > 0 && t >= 0.0)
                centre += kick * kickAt (t);
            if (const auto t = TarvokStepPattern::secondsSinceHit (tomSteps, seconds); tom > 0 && t >= 0.0)
                centre += tom * tomAt (t);
            if (bass > 0)
                centre += bass * bassAt (seconds);

            for (int channel = 0; channel < 2; ++channel)
            {
                if (const auto t = TarvokStepPattern::secondsSinceHit (snareSteps, seconds); snare > 0 && t >= 0.0)
                    side[channel] += snare * snareAt (t, i, channel);
                if (const auto t = TarvokStepPattern::secondsSinceHit (hatSteps, seconds); hat > 0 && t >= 0.0)
                    side[channel] += hat * (channel == 0 ? 0.8 : 1.0) * hatAt (t, i);
            }

            // A dense bus carries a room: the drums smeared by a slow low-pass, always there.
            roomState += 0.02 * (centre + side[0] - roomState);

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto sample = centre + side[channel] + room * roomState * (channel == 0 ? 1.3 : -0.7);
                buffer.setSample (channel, i, (float) (squash > 0 ? std::tanh (squash * sample) : sample));
            }
        }
    }
};

juce::String TarvokTestMaterial::nameOf (Piece piece)
{
    switch (piece)
    {
        case kick:  return "kick";
        case snare: return "snare";
        case bass:  return "bass";
        case loop:  return "loop";
        case bus:   return "bus";
        case mix:   return "mix";
    }
    return {};
}

float TarvokTestMaterial::peakDecibelsOf (Piece piece)
{
    switch (piece)
    {
        case kick:  return -10.0f;
        case snare: return -12.0f;
        case bass:  return -14.0f;
        case loop:  return -12.0f;
        case bus:   return -8.0f;
        case mix:   return -6.0f;
    }
    return 0.0f;
}

juce::AudioBuffer<float> TarvokTestMaterial::make (Piece piece)
{
    static constexpr const char* none = "................";
    static constexpr const char* beat = "x.........x.....";

    const Voices voices = [piece]() -> Voices
    {
        switch (piece)
        {
            case kick:  return { beat, none, none, none, 1.0f, 0, 0, 0, 0, 0 };
            case snare: return { none, "....x.......x...", none, none, 0, 1.0f, 0, 0, 0, 0 };
            case bass:  return { none, none, none, none, 0, 0, 0, 0, 1.0f, 0 };
            case loop:  return { "x......x..x.....", "....x.......x..x", "x.x.x.x.x.x.x.x.", none, 1.0f, 0.5f, 0.12f, 0, 0, 0 };
            case bus:   return { "x..x..x.x.x..x..", "....x..x....x.xx", "xxxxxxxxxxxxxxxx", "..........x.x.x.",
                                 1.0f, 0.6f, 0.2f, 0.5f, 0, 1.2f, 3.0f };
            case mix:   return { "x......x..x.....", "....x.......x..x", "x.x.x.x.x.x.x.x.", none, 1.0f, 0.5f, 0.12f, 0, 0.5f, 0 };
        }
        return {};
    }();

    juce::AudioBuffer<float> buffer (2, (int) (sampleRate * durationSeconds));
    voices.render (buffer);
    scaleToPeak (buffer, peakDecibelsOf (piece));
    return buffer;
}

void TarvokTestMaterial::scaleToPeak (juce::AudioBuffer<float>& buffer, float decibels)
{
    buffer.applyGain (juce::Decibels::decibelsToGain (decibels) / buffer.getMagnitude (0, buffer.getNumSamples()));
}
