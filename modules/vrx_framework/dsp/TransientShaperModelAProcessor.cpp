/*
 * Boosts the onsets of hits in place by comparing two envelope followers of different speed at
 * each sample. process() does this with scalars; processPair() packs the state of two shapers into
 * an EnvelopePair, runs both channels through it and writes the envelopes back, so either path can
 * continue from the other at a block boundary. Both paths end by clearing envelopes that are no
 * longer finite.
 */
namespace VRX
{
void TransientShaperModelAProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::VRXProcessorBase::prepare (spec);
}

void TransientShaperModelAProcessor::process (const float* const*, float* const* outputs,
                                              int numSamples, int, int numOutputChannels)
{
    // Read once, so the whole block uses one amount even if another thread sets a new one
    // meanwhile.
    const auto attack = getAttackAmount();
    // At a constant |x| of 1 the envelopes settle at their weights, 2 and 3, so the difference
    // ends at -1 and the gain at 1. After a step from silence the slow one needs about 1220
    // samples to pass 2, which is how long the boost lasts.
    const auto fastInput = (1.0f - fastCoefficient) * fastWeight;
    const auto slowInput = (1.0f - slowCoefficient) * slowWeight;

    for (int channel = 0; channel < numOutputChannels; ++channel)
    {
        auto* data = outputs[channel];
        auto fast = fastEnvelope;
        auto slow = slowEnvelope;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = data[i];
            const auto a = std::abs (x);
            fast = fastCoefficient * fast + fastInput * a;
            slow = slowCoefficient * slow + slowInput * a;
            const auto d = fast - slow;
            // From zero envelopes, x = 1 with attack 4.5 gives fast 0.2018, slow 0.0027 and a gain
            // of about 1.896. A NaN difference, as from infinity minus infinity, fails the
            // comparison and gives unity.
            const auto g = d > 0.0f ? 1.0f + d * attack : 1.0f;
            data[i] = x * g;
        }

        fastEnvelope = fast;
        slowEnvelope = slow;
    }

    clearEnvelopesIfNotFinite();
}

namespace
{
    using juce::VRXFloat4;

    /** Lanes: fast left, fast right, slow left, slow right. */
    struct EnvelopePair
    {
        /** Advances the envelopes by one sample of |x| (x: left, right, left, right) and
            returns the sample times its gain in lanes 0 and 1. */
        forcedinline VRXFloat4 shape (VRXFloat4 x) noexcept
        {
            // Keeps the operations and order of process(); regrouping them would change the
            // rounding and break the exact match.
            envelopes = coefficients * envelopes + inputWeights * VRXFloat4::abs (x);
            // Lanes 0 and 1 become fast minus slow. Lanes 2 and 3 subtract slow from itself, so
            // their gain is 1 and the callers ignore them.
            const auto difference = envelopes - VRXFloat4::highHalves (envelopes, envelopes);
            const auto one = VRXFloat4::broadcast (1.0f);
            const auto gain = VRXFloat4::select (VRXFloat4::lessThan (VRXFloat4::zero(), difference),
                                                 one + difference * attack, one);
            return x * gain;
        }

        // processPair() initialises these by position, so their order matters.
        VRXFloat4 coefficients, inputWeights, attack, envelopes;
    };
}

void TransientShaperModelAProcessor::processPair (TransientShaperModelAProcessor& left, TransientShaperModelAProcessor& right,
                                                  float* leftSamples, float* rightSamples, int numSamples) noexcept
{
    const auto fastInput = [] (const auto& s) { return (1.0f - s.fastCoefficient) * fastWeight; };
    const auto slowInput = [] (const auto& s) { return (1.0f - s.slowCoefficient) * slowWeight; };
    const auto attackLeft = left.getAttackAmount(), attackRight = right.getAttackAmount();

    EnvelopePair pair { VRXFloat4::fromLanes (left.fastCoefficient, right.fastCoefficient, left.slowCoefficient, right.slowCoefficient),
                        VRXFloat4::fromLanes (fastInput (left), fastInput (right), slowInput (left), slowInput (right)),
                        VRXFloat4::fromLanes (attackLeft, attackRight, attackLeft, attackRight),
                        VRXFloat4::fromLanes (left.fastEnvelope, right.fastEnvelope, left.slowEnvelope, right.slowEnvelope) };

    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const auto l = VRXFloat4::load (leftSamples + i), r = VRXFloat4::load (rightSamples + i);
        const auto first = VRXFloat4::interleaveLow (l, r), second = VRXFloat4::interleaveHigh (l, r);
        // first is [l0, r0, l1, r1], so each call gets one frame twice, for the fast and the slow
        // lanes. The calls must stay in time order because each one advances the envelopes.
        const auto y0 = pair.shape (VRXFloat4::lowHalves (first, first));
        const auto y1 = pair.shape (VRXFloat4::highHalves (first, first));
        const auto y2 = pair.shape (VRXFloat4::lowHalves (second, second));
        const auto y3 = pair.shape (VRXFloat4::highHalves (second, second));
        const auto firstOut = VRXFloat4::lowHalves (y0, y1), secondOut = VRXFloat4::lowHalves (y2, y3);
        VRXFloat4::evenLanes (firstOut, secondOut).store (leftSamples + i);
        VRXFloat4::oddLanes (firstOut, secondOut).store (rightSamples + i);
    }

    // Takes the remainder one frame at a time with the same envelopes: of 10 samples, the last
    // two.
    for (; i < numSamples; ++i)
    {
        const auto y = pair.shape (VRXFloat4::fromLanes (leftSamples[i], rightSamples[i], leftSamples[i], rightSamples[i])).toArray();
        leftSamples[i] = y[0];
        rightSamples[i] = y[1];
    }

    const auto envelopes = pair.envelopes.toArray();
    left.fastEnvelope = envelopes[0];
    right.fastEnvelope = envelopes[1];
    left.slowEnvelope = envelopes[2];
    right.slowEnvelope = envelopes[3];
    left.clearEnvelopesIfNotFinite();
    right.clearEnvelopesIfNotFinite();
}

// Zeroes both envelopes even if just one is bad, so the shaper restarts as from silence. It runs
// after the block's samples are written and affects the next block.
void TransientShaperModelAProcessor::clearEnvelopesIfNotFinite() noexcept
{
    // A NaN or infinity that reached the envelopes would otherwise stay there forever.
    if (! std::isfinite (fastEnvelope) || ! std::isfinite (slowEnvelope))
    {
        fastEnvelope = 0.0f;
        slowEnvelope = 0.0f;
    }
}
} // namespace VRX
