#pragma once

namespace juce
{
/** Peak levels in one vector pass: the largest magnitude, which for finite samples is
    exactly max (-minimum, maximum). */
struct VRXPeak
{
    /** The largest |sample|; 0 for no samples. */
    static float of (const float* samples, int numSamples) noexcept
    {
        auto peaks = VRXFloat4::zero();
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
            peaks = VRXFloat4::max (peaks, VRXFloat4::abs (VRXFloat4::load (samples + i)));

        return largest (peaks, samples + i, numSamples - i);
    }

    /** Multiplies the samples by gain in place and returns the largest magnitude of the result. */
    static float multiplyAndMeasure (float* samples, float gain, int numSamples) noexcept
    {
        const auto gains = VRXFloat4::broadcast (gain);
        auto peaks = VRXFloat4::zero();
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
        {
            const auto x = VRXFloat4::load (samples + i) * gains;
            x.store (samples + i);
            peaks = VRXFloat4::max (peaks, VRXFloat4::abs (x));
        }

        for (int j = i; j < numSamples; ++j)
            samples[j] *= gain;

        return largest (peaks, samples + i, numSamples - i);
    }

    /** multiplyAndMeasure() after copying the samples to copy: one pass where a copy, the
        gain and the peak would otherwise take three. */
    static float copyMultiplyAndMeasure (float* samples, float* copy, float gain, int numSamples) noexcept
    {
        const auto gains = VRXFloat4::broadcast (gain);
        auto peaks = VRXFloat4::zero();
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
        {
            const auto input = VRXFloat4::load (samples + i);
            input.store (copy + i);
            const auto x = input * gains;
            x.store (samples + i);
            peaks = VRXFloat4::max (peaks, VRXFloat4::abs (x));
        }

        for (int j = i; j < numSamples; ++j)
        {
            copy[j] = samples[j];
            samples[j] *= gain;
        }

        return largest (peaks, samples + i, numSamples - i);
    }

private:
    static float largest (VRXFloat4 peaks, const float* rest, int numRest) noexcept
    {
        auto peak = 0.0f;
        for (auto lane : peaks.toArray())
            peak = jmax (peak, lane);
        for (int i = 0; i < numRest; ++i)
            peak = jmax (peak, std::abs (rest[i]));
        return peak;
    }
};
} // namespace juce
