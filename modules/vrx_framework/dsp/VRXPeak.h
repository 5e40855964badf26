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

        return largest (peaks, i > 0, samples + i, VRXFloat4::remainderOfGroups (numSamples));
    }

    /** Multiplies the samples by gain in place, after copying them to copyBefore where that is
        given, in one pass; returns the largest magnitude of the result where measured, else 0.
        The product is FloatVectorOperations::multiply's, inlined: the call and its checks cost
        more than a short block's work. */
    template <bool measured>
    static float applyGain (float* samples, float* copyBefore, float gain, int numSamples) noexcept
    {
        const auto gains = VRXFloat4::broadcast (gain);
        auto peaks = VRXFloat4::zero();
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
        {
            const auto input = VRXFloat4::load (samples + i);
            if (copyBefore != nullptr)
                input.store (copyBefore + i);

            const auto x = input * gains;
            x.store (samples + i);
            if constexpr (measured)
                peaks = VRXFloat4::max (peaks, VRXFloat4::abs (x));
        }

        const auto numRest = VRXFloat4::remainderOfGroups (numSamples);
        for (int j = 0; j < numRest; ++j)
        {
            if (copyBefore != nullptr)
                copyBefore[i + j] = samples[i + j];
            samples[i + j] *= gain;
        }

        return measured ? largest (peaks, i > 0, samples + i, numRest) : 0.0f;
    }

private:
    /** The largest of the lanes of the groups' peaks, if there were any groups, and of the
        magnitudes of the rest. */
    static float largest (VRXFloat4 peaks, bool anyGroups, const float* rest, int numRest) noexcept
    {
        auto peak = 0.0f;
        if (anyGroups)
            for (auto lane : peaks.toArray())
                peak = jmax (peak, lane);
        for (int i = 0; i < numRest; ++i)
            peak = jmax (peak, std::abs (rest[i]));
        return peak;
    }
};
} // namespace juce
