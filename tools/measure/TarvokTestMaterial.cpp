/*
 * Synthesises the test pieces from step patterns, drum voices and a soft saw bass. A piece selects
 * its patterns and levels, both channels are computed sample by sample, and one gain then sets the
 * final peak. The levels therefore fix only the balance, except where the soft curve is used:
 * there they also decide how hard it is driven.
 */
#include "TarvokTestMaterial.h"
#include "TarvokDrumVoices.h"
#include "TarvokStepPattern.h"

namespace
{
// A kick swept from about 170 Hz down to 48 Hz, with a short beater click on top.
constexpr TarvokDrumVoices::Kick kickVoice { { 48.0, 120.0, 0.035, 0.28 }, 0.5, 0.0015 };
constexpr TarvokDrumVoices::Tone snareTone { 190.0, 0.05 };
constexpr TarvokDrumVoices::SnareNoise snareNoise { 0.09 };
constexpr TarvokDrumVoices::Hat hatVoice { 0.02 };
constexpr TarvokDrumVoices::SweptSine tomVoice { 95.0, 40.0, 0.05, 0.18 };
constexpr TarvokDrumVoices::BassEnvelope bassEnvelope { 0.55, 0.45, 0.12 };

/** Six harmonics falling as 1/k: a soft saw. */
double sawAt (double seconds, double frequency)
{
    const auto x = juce::MathConstants<double>::twoPi * frequency * seconds;
    auto wave = 0.0;
    // Stopping at six keeps notes below 4 kHz free of aliasing, since 6 x 4000 Hz is 24 kHz, half
    // the sample rate.
    for (int harmonic = 1; harmonic <= 6; ++harmonic)
        wave += std::sin (harmonic * x) / harmonic;
    return wave;
}

double bassAt (double seconds)
{
    const auto note = TarvokDrumVoices::bassNoteAt (seconds);
    // The phase runs on from the start of the piece; only the envelope restarts with each note.
    return sawAt (seconds, note.frequency) * bassEnvelope.at (note.secondsSinceNote);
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

    // Needs a buffer of two channels and fills it from the first sample on, in order, because the
    // room carries its state from one sample to the next.
    void render (juce::AudioBuffer<float>& buffer) const
    {
        auto roomState = 0.0;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto seconds = i / sampleRate;
            double centre = 0.0, side[2] { 0.0, 0.0 };

            // The pattern is read before the level is tested, so an unused instrument still needs
            // a valid one. A negative time leaves the voice out.
            if (const auto t = TarvokStepPattern::secondsSinceHit (kickSteps, seconds); kick > 0 && t >= 0.0)
                centre += kick * kickVoice.at (t);
            if (const auto t = TarvokStepPattern::secondsSinceHit (tomSteps, seconds); tom > 0 && t >= 0.0)
                centre += tom * tomVoice.at (t);
            if (bass > 0)
                centre += bass * bassAt (seconds);

            for (int channel = 0; channel < 2; ++channel)
            {
                if (const auto t = TarvokStepPattern::secondsSinceHit (snareSteps, seconds); snare > 0 && t >= 0.0)
                    side[channel] += snare * (0.55 * snareTone.at (t) + 0.8 * snareNoise.at (t, i, channel));
                // The left channel gets 0.8 of the right's hat, about 1.9 dB less, which places it
                // slightly to the right.
                if (const auto t = TarvokStepPattern::secondsSinceHit (hatSteps, seconds); hat > 0 && t >= 0.0)
                    side[channel] += hat * (channel == 0 ? 0.8 : 1.0) * hatVoice.at (t, i);
            }

            // A dense bus carries a room: the drums smeared by a slow low-pass, always there.
            roomState += 0.02 * (centre + side[0] - roomState);

            for (int channel = 0; channel < 2; ++channel)
            {
                // Opposite signs widen the room: at a level of 1.2 the left gets 1.56 times the
                // state and the right -0.84 times.
                const auto sample = centre + side[channel] + room * roomState * (channel == 0 ? 1.3 : -0.7);
                // With a drive of 3, an input of 0.5 gives 0.905 and 1.0 gives 0.995, so doubling
                // the input adds only a tenth. Zero must bypass the curve, since tanh (0) would
                // mute the piece.
                buffer.setSample (channel, i, (float) (squash > 0 ? std::tanh (squash * sample) : sample));
            }
        }
    }
};

// There is no default case, so a compiler can warn when a new piece is not handled.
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

    // The values follow the member order: kick, snare, hat and tom patterns, then the levels of
    // kick, snare, hat, tom, bass and room, then the drive. Only the bus gives a drive; elsewhere
    // it stays 0.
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
            // The loop's patterns and levels with bass added; change both together to keep them
            // comparable.
            case mix:   return { "x......x..x.....", "....x.......x..x", "x.x.x.x.x.x.x.x.", none, 1.0f, 0.5f, 0.12f, 0, 0.5f, 0 };
        }
        return {};
    }();

    // 48000 x 8 gives 384000 samples per channel. The buffer starts uninitialised, and rendering
    // writes every sample.
    juce::AudioBuffer<float> buffer (2, (int) (sampleRate * durationSeconds));
    voices.render (buffer);
    scaleToPeak (buffer, peakDecibelsOf (piece));
    return buffer;
}

void TarvokTestMaterial::scaleToPeak (juce::AudioBuffer<float>& buffer, float decibels)
{
    // One gain from the louder channel's peak keeps the stereo balance: a peak of 0.8 brought to
    // -6 dB is multiplied by about 0.63. The buffer must not be silent.
    buffer.applyGain (juce::Decibels::decibelsToGain (decibels) / buffer.getMagnitude (0, buffer.getNumSamples()));
}
