/*
 * Computes a drum and bass loop sample by sample, in place of decoding a file. readSamples() turns
 * buffer indexes into absolute positions and asks frameAt() for a stereo frame at each one.
 * frameAt() converts the position to seconds, looks up the time since the last hit in the step
 * patterns, and mixes the voices. No state is kept between calls, so reads may come in any order.
 */
#include "TarvokDemoSignal.h"
#include "TarvokDrumVoices.h"
#include "TarvokStepPattern.h"

namespace
{
    using Voices = TarvokDrumVoices;

    // One bar of sixteenths: 'x' marks a hit.
    constexpr const char* kickSteps  = "x......x..x.x...";
    // Hits fall on steps 4, 12 and 15 counted from 0: beats two and four, and the last sixteenth.
    constexpr const char* snareSteps = "....x.......x..x";
    constexpr const char* hatSteps   = "xxxxxxxxxxxxxxxx";

    // A kick swept down from about 160 Hz to 50 Hz.
    constexpr Voices::Kick kick { { 50.0, 110.0, 0.03, 0.3 }, 0.4, 0.002 };
    constexpr Voices::Tone snareTone { 185.0, 0.06 };
    constexpr Voices::SnareNoise snareNoise { 0.1 };
    constexpr Voices::Hat hat { 0.025 };
    // With a sustain level of 0 the note just dies away: after 0.2 s about 0.37 of its level is
    // left.
    constexpr Voices::BassEnvelope bassEnvelope { 0.0, 1.0, 0.2 };

    /** Six harmonics falling as 1/k, a soft saw without a filter that would need state;
        sin (k x) comes from the recurrence sin ((k + 1) x) = 2 cos x sin (k x) - sin ((k - 1) x). */
    double softSaw (double seconds, double frequency) noexcept
    {
        const auto x = juce::MathConstants<double>::twoPi * frequency * seconds;
        const auto twoCos = 2.0 * std::cos (x);
        // The recurrence starts from sin (0) = 0 and sin (x), so its first step gives 2 cos x sin
        // x, which is sin (2x).
        auto previous = 0.0, current = std::sin (x), wave = 0.0;

        for (int harmonic = 1; harmonic <= 6; ++harmonic)
        {
            wave += current / harmonic;
            const auto next = twoCos * current - previous;
            previous = current;
            current = next;
        }

        return wave;
    }
}

TarvokDemoSignal::TarvokDemoSignal() : juce::AudioFormatReader (nullptr, "Demo")
{
    sampleRate = demoSampleRate;
    bitsPerSample = 32;
    // Marks the int buffers as carrying float bits, which is how readSamples() fills them.
    usesFloatingPointData = true;
    numChannels = 2;
    // 48000 Hz for 8 s gives 384000 frames.
    lengthInSamples = (juce::int64) (demoSampleRate * durationSeconds);
}

bool TarvokDemoSignal::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                    juce::int64 startSampleInFile, int numSamples)
{
    for (int index = 0; index < numSamples; ++index)
    {
        const auto position = startSampleInFile + index;
        // Reads past the end give silence and still succeed.
        const auto frame = position < lengthInSamples ? frameAt (position) : Frame { 0.0f, 0.0f };

        // A null channel is skipped; channels after the first get the right side.
        for (int channel = 0; channel < numDestChannels; ++channel)
            if (destChannels[channel] != nullptr)
                reinterpret_cast<float*> (destChannels[channel])[startOffsetInDestBuffer + index] = channel == 0 ? frame.left : frame.right;
    }

    return true;
}

TarvokDemoSignal::Frame TarvokDemoSignal::frameAt (juce::int64 position) const noexcept
{
    // The voices mix in single precision, each rounded to a float first.
    const auto seconds = (double) position / demoSampleRate;
    const auto note = Voices::bassNoteAt (seconds);

    auto centre = 0.3f * (float) (softSaw (seconds, note.frequency) * bassEnvelope.at (note.secondsSinceNote));
    auto left = 0.0f, right = 0.0f;

    if (const auto t = TarvokStepPattern::secondsSinceHit (kickSteps, seconds); t >= 0.0)
        centre += 0.85f * (float) kick.at (t);

    if (const auto t = TarvokStepPattern::secondsSinceHit (snareSteps, seconds); t >= 0.0)
    {
        // The tone sits in the centre, while the noise differs between left and right.
        centre += 0.3f * (float) snareTone.at (t);
        left += 0.35f * (float) snareNoise.at (t, position, 0);
        right += 0.35f * (float) snareNoise.at (t, position, 1);
    }

    if (const auto t = TarvokStepPattern::secondsSinceHit (hatSteps, seconds); t >= 0.0)
    {
        // One hat signal feeds both sides, about 3 dB louder on the right.
        const auto hit = (float) hat.at (t, position);
        left += 0.10f * hit;
        right += 0.14f * hit;
    }

    return { 0.4f * (centre + left), 0.4f * (centre + right) };
}
