#pragma once

namespace VRX
{
/**
    One channel of transient emphasis: a fast and a slow envelope of |x|; while the fast
    one runs ahead (the start of a hit) the signal is multiplied by 1 + difference * attack.
    Steady material settles with the slow envelope on top and passes at unity.
*/
class TransientShaperModelAProcessor : public juce::VRXProcessorBase
{
public:
    static constexpr float fastWeight = 2.0f;
    static constexpr float slowWeight = 3.0f;

    using juce::VRXProcessorBase::prepare;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;

    /**
        Two shapers' envelopes side by side in one vector (fast left, fast right, slow left,
        slow right), computing exactly what each shaper's process() computes. It shapes or
        follows four samples of both channels (rows) or one sample of each (frame, lanes 0 and
        1 of a vector; the other lanes pass through). Following only moves the envelopes,
        which gives the same result as shaping where leavesUnchanged() says so.
    */
    struct Pair
    {
        static Pair of (const TransientShaperModelAProcessor& left, const TransientShaperModelAProcessor& right) noexcept;

        /** True when shaping would give back every sample of the block as it is: no attack on
            either channel, and input small enough to keep the envelopes finite. */
        bool leavesUnchanged (const float* leftSamples, const float* rightSamples, int numSamples) const noexcept;

        /** Shapes (or follows) a block of both channels in place. */
        void processBlock (float* leftSamples, float* rightSamples, int numSamples) noexcept;

        /** Hands the envelopes back to the shapers, clearing those that went non-finite. */
        void storeInto (TransientShaperModelAProcessor& left, TransientShaperModelAProcessor& right) const noexcept;

        forcedinline void rows (juce::VRXFloat4& left, juce::VRXFloat4& right) noexcept
        {
            using juce::VRXFloat4;
            // Two frames side by side, [l0, r0, l1, r1] and [l2, r2, l3, r3]: the gains of two
            // frames are computed in one vector.
            const auto first = VRXFloat4::interleaveLow (left, right), second = VRXFloat4::interleaveHigh (left, right);
            const auto firstMagnitudes = VRXFloat4::abs (first), secondMagnitudes = VRXFloat4::abs (second);
            const auto envelopes0 = follow (VRXFloat4::lowHalves (firstMagnitudes, firstMagnitudes));
            const auto envelopes1 = follow (VRXFloat4::highHalves (firstMagnitudes, firstMagnitudes));
            const auto envelopes2 = follow (VRXFloat4::lowHalves (secondMagnitudes, secondMagnitudes));
            const auto envelopes3 = follow (VRXFloat4::highHalves (secondMagnitudes, secondMagnitudes));
            if (followOnly)
                return;

            const auto firstOut = first * gains (envelopes0, envelopes1), secondOut = second * gains (envelopes2, envelopes3);
            left = VRXFloat4::evenLanes (firstOut, secondOut);
            right = VRXFloat4::oddLanes (firstOut, secondOut);
        }

        forcedinline juce::VRXFloat4 frame (juce::VRXFloat4 x) noexcept
        {
            using juce::VRXFloat4;
            const auto bothChannels = VRXFloat4::lowHalves (x, x);
            const auto followed = follow (VRXFloat4::abs (bothChannels));
            if (followOnly)
                return x;

            return VRXFloat4::lowThenHigh (bothChannels * gains (followed, followed), x);
        }

        juce::VRXFloat4 coefficients, inputWeights, attack, envelopes;
        bool noAttack;
        /** Whether rows(), frame() and processBlock() only move the envelopes. */
        bool followOnly = false;

    private:
        /** Advances the envelopes by one sample of both channels' magnitudes (left, right,
            left, right) and returns them. */
        forcedinline juce::VRXFloat4 follow (juce::VRXFloat4 magnitudes) noexcept
        {
            envelopes = coefficients * envelopes + inputWeights * magnitudes;
            return envelopes;
        }

        /** The gains, left and right, of the frames with envelopes a (lanes 0 and 1) and b
            (lanes 2 and 3): 1 + difference * attack where the fast envelope is above the slow
            one, else exactly 1 (1 plus a cleared lane). */
        forcedinline juce::VRXFloat4 gains (juce::VRXFloat4 a, juce::VRXFloat4 b) const noexcept
        {
            using juce::VRXFloat4;
            const auto difference = VRXFloat4::lowHalves (a, b) - VRXFloat4::highHalves (a, b);
            const auto rising = VRXFloat4::lessThan (VRXFloat4::zero(), difference);
            return VRXFloat4::broadcast (1.0f) + VRXFloat4::bitAnd (rising, difference * attack);
        }
    };

    /** Any thread: 0 leaves the signal untouched; the product uses 0 to 4.5. */
    void setAttackAmount (float amount) noexcept { attackAmount.store (amount, std::memory_order_relaxed); }
    float getAttackAmount() const noexcept       { return attackAmount.load (std::memory_order_relaxed); }

    std::atomic<float> attackAmount { 0.0f };
    const float fastCoefficient = 0.8991f;
    float fastEnvelope = 0.0f;
    const float slowCoefficient = 0.9991f;
    float slowEnvelope = 0.0f;

private:
    void clearEnvelopesIfNotFinite() noexcept;
};

//==============================================================================
// Inline: they run once per block, where a call costs as much as their work.
inline TransientShaperModelAProcessor::Pair TransientShaperModelAProcessor::Pair::of (const TransientShaperModelAProcessor& left,
                                                                                     const TransientShaperModelAProcessor& right) noexcept
{
    const auto fastInput = [] (const auto& s) { return (1.0f - s.fastCoefficient) * fastWeight; };
    const auto slowInput = [] (const auto& s) { return (1.0f - s.slowCoefficient) * slowWeight; };
    const auto attackLeft = left.getAttackAmount(), attackRight = right.getAttackAmount();

    return { juce::VRXFloat4::fromLanes (left.fastCoefficient, right.fastCoefficient, left.slowCoefficient, right.slowCoefficient),
             juce::VRXFloat4::fromLanes (fastInput (left), fastInput (right), slowInput (left), slowInput (right)),
             juce::VRXFloat4::fromLanes (attackLeft, attackRight, attackLeft, attackRight),
             juce::VRXFloat4::fromLanes (left.fastEnvelope, right.fastEnvelope, left.slowEnvelope, right.slowEnvelope),
             attackLeft == 0.0f && attackRight == 0.0f };
}

inline void TransientShaperModelAProcessor::Pair::storeInto (TransientShaperModelAProcessor& left, TransientShaperModelAProcessor& right) const noexcept
{
    // A NaN or infinity would stay in the envelopes for good, so a shaper with either of its
    // two envelopes not finite (not below infinity in magnitude) starts again from zero.
    using juce::VRXFloat4;
    const auto finite = VRXFloat4::laneBits (VRXFloat4::lessThan (VRXFloat4::abs (envelopes),
                                                                  VRXFloat4::broadcast (std::numeric_limits<float>::infinity())));
    const auto lanes = envelopes.toArray();
    const auto store = [&lanes] (TransientShaperModelAProcessor& shaper, bool bothFinite, size_t fastLane)
    {
        shaper.fastEnvelope = bothFinite ? lanes[fastLane] : 0.0f;
        shaper.slowEnvelope = bothFinite ? lanes[fastLane + 2] : 0.0f;
    };

    store (left, (finite & 0b0101) == 0b0101, 0);
    store (right, (finite & 0b1010) == 0b1010, 1);
}
} // namespace VRX
