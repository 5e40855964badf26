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

using juce::VRXFloat4;

bool TransientShaperModelAProcessor::Pair::leavesUnchanged (const float* leftSamples, const float* rightSamples, int numSamples) const noexcept
{
    if (! noAttack)
        return false;

    // Below this the envelopes, finite at the start of every block, stay finite: they settle
    // at no more than three times the input.
    const auto limit = VRXFloat4::broadcast (1.0e30f);
    auto allBelow = VRXFloat4::laneMask (true, true, true, true);
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
        allBelow = VRXFloat4::bitAnd (allBelow, VRXFloat4::bitAnd (VRXFloat4::lessThan (VRXFloat4::abs (VRXFloat4::load (leftSamples + i)), limit),
                                                                   VRXFloat4::lessThan (VRXFloat4::abs (VRXFloat4::load (rightSamples + i)), limit)));

    for (; i < numSamples; ++i)
        allBelow = VRXFloat4::bitAnd (allBelow, VRXFloat4::lessThan (VRXFloat4::abs (VRXFloat4::fromLanes (leftSamples[i], rightSamples[i], 0.0f, 0.0f)), limit));

    return VRXFloat4::laneBits (allBelow) == 0b1111;
}

void TransientShaperModelAProcessor::Pair::processBlock (float* leftSamples, float* rightSamples, int numSamples) noexcept
{
    // A copy the compiler can keep in registers: the stores to the samples might otherwise
    // touch the envelopes, which would then go through memory on every sample.
    auto local = *this;
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        auto l = VRXFloat4::load (leftSamples + i), r = VRXFloat4::load (rightSamples + i);
        local.rows (l, r);
        if (! followOnly)
        {
            l.store (leftSamples + i);
            r.store (rightSamples + i);
        }
    }

    for (; i < numSamples; ++i)
    {
        const auto y = local.frame (VRXFloat4::fromLanes (leftSamples[i], rightSamples[i], 0.0f, 0.0f)).toArray();
        leftSamples[i] = y[0];
        rightSamples[i] = y[1];
    }

    envelopes = local.envelopes;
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
