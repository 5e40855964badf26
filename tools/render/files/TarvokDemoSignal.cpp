#include "TarvokDemoSignal.h"
#include "TarvokStepPattern.h"

namespace
{
    constexpr auto stepSeconds = TarvokStepPattern::stepSeconds;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // One bar of sixteenths: 'x' marks a hit.
    constexpr const char* kickSteps  = "x......x..x.x...";
    constexpr const char* snareSteps = "....x.......x..x";
    constexpr const char* hatSteps   = "xxxxxxxxxxxxxxxx";

    // The bass plays eighths on one root per beat; the line repeats every two bars.
    constexpr double bassRoots[] = { 41.20, 41.20, 49.00, 55.00, 41.20, 41.20, 36.71, 36.71 };
}

TarvokDemoSignal::TarvokDemoSignal() : juce::AudioFormatReader (nullptr, "Demo")
{
    sampleRate = demoSampleRate;
    bitsPerSample = 32;
    usesFloatingPointData = true;
    numChannels = 2;
    lengthInSamples = (juce::int64) (demoSampleRate * durationSeconds);
}

bool TarvokDemoSignal::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                    juce::int64 startSampleInFile, int numSamples)
{
    for (int index = 0; index < numSamples; ++index)
    {
        const auto position = startSampleInFile + index;
        const auto frame = position < lengthInSamples ? frameAt (position) : Frame { 0.0f, 0.0f };

        for (int channel = 0; channel < numDestChannels; ++channel)
            if (destChannels[channel] != nullptr)
                reinterpret_cast<float*> (destChannels[channel])[startOffsetInDestBuffer + index] = channel == 0 ? frame.left : frame.right;
    }

    return true;
}

TarvokDemoSignal::Frame TarvokDemoSignal::frameAt (juce::int64 position) const noexcept
{
    const auto seconds = (double) position / demoSampleRate;
    const auto beat = (int) (seconds / (stepSeconds * 4.0)) % (int) std::size (bassRoots);
    const auto sinceEighth = std::fmod (seconds, stepSeconds * 2.0);

    auto centre = 0.3f * bass (sinceEighth, seconds, bassRoots[beat]);
    auto left = 0.0f, right = 0.0f;

    if (const auto t = TarvokStepPattern::secondsSinceHit (kickSteps, seconds); t >= 0.0)
        centre += 0.85f * kick (t);

    if (const auto t = TarvokStepPattern::secondsSinceHit (snareSteps, seconds); t >= 0.0)
    {
        centre += 0.3f * snareTone (t);
        left += 0.35f * snareNoise (t, position, 0);
        right += 0.35f * snareNoise (t, position, 1);
    }

    if (const auto t = TarvokStepPattern::secondsSinceHit (hatSteps, seconds); t >= 0.0)
    {
        const auto hit = hat (t, position);
        left += 0.10f * hit;
        right += 0.14f * hit;
    }

    return { 0.4f * (centre + left), 0.4f * (centre + right) };
}

float TarvokDemoSignal::kick (double t) noexcept
{
    // A sine swept down from about 160 Hz to 50 Hz, with a short click on top.
    const auto sweepTime = 0.03;
    const auto phase = twoPi * (50.0 * t + 110.0 * sweepTime * (1.0 - std::exp (-t / sweepTime)));
    const auto body = std::sin (phase) * std::exp (-t / 0.3);
    const auto click = std::exp (-t / 0.002) * 0.4;
    return (float) (body + click);
}

float TarvokDemoSignal::snareTone (double t) noexcept
{
    return (float) (std::sin (twoPi * 185.0 * t) * std::exp (-t / 0.06));
}

float TarvokDemoSignal::snareNoise (double t, juce::int64 position, int channel) noexcept
{
    // Noise of its own on each side gives the snare some width.
    return (float) (TarvokStepPattern::hashedNoise (position, 0x5a17u + (juce::uint32) channel) * std::exp (-t / 0.1));
}

float TarvokDemoSignal::hat (double t, juce::int64 position) noexcept
{
    // The difference of successive noise samples leaves mostly the top octaves.
    const auto bright = TarvokStepPattern::hashedNoise (position, 0x4a7u) - TarvokStepPattern::hashedNoise (position - 1, 0x4a7u);
    return (float) (bright * std::exp (-t / 0.025));
}

float TarvokDemoSignal::bass (double t, double seconds, double frequency) noexcept
{
    // Six harmonics falling as 1/k, a soft saw without a filter that would need state;
    // sin (k x) comes from the recurrence sin ((k + 1) x) = 2 cos x sin (k x) - sin ((k - 1) x).
    const auto x = twoPi * frequency * seconds;
    const auto twoCos = 2.0 * std::cos (x);
    auto previous = 0.0, current = std::sin (x), wave = 0.0;

    for (int harmonic = 1; harmonic <= 6; ++harmonic)
    {
        wave += current / harmonic;
        const auto next = twoCos * current - previous;
        previous = current;
        current = next;
    }

    const auto envelope = juce::jmin (1.0, t / 0.004) * std::exp (-t / 0.2);
    return (float) (wave * envelope);
}
