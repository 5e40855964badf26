namespace VRX
{
void TransientShaperModelAProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::VRXProcessorBase::prepare (spec);
}

void TransientShaperModelAProcessor::process (const float* const*, float* const* outputs,
                                              int numSamples, int, int numOutputChannels)
{
    const auto attack = getAttackAmount();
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
            envelopes = coefficients * envelopes + inputWeights * VRXFloat4::abs (x);
            const auto difference = envelopes - VRXFloat4::highHalves (envelopes, envelopes);
            const auto one = VRXFloat4::broadcast (1.0f);
            const auto gain = VRXFloat4::select (VRXFloat4::lessThan (VRXFloat4::zero(), difference),
                                                 one + difference * attack, one);
            return x * gain;
        }

        /** Advances the envelopes by one sample of |x| (lanes as shape() takes them). */
        forcedinline void follow (VRXFloat4 magnitudes) noexcept
        {
            envelopes = coefficients * envelopes + inputWeights * magnitudes;
        }

        /** Runs the envelopes through a block without touching it, and keeps the result only
            if it stays finite. With no attack and finite envelopes every gain is exactly 1 and
            shaping would give back every sample as it is; a NaN or overflow anywhere in the
            block leaves the envelopes non-finite at its end, and the block then needs the
            full pass for what such samples become. */
        bool followIfUnchanged (const float* leftSamples, const float* rightSamples, int numSamples) noexcept
        {
            auto followed = *this;
            int i = 0;
            for (; i + 4 <= numSamples; i += 4)
            {
                const auto l = VRXFloat4::abs (VRXFloat4::load (leftSamples + i));
                const auto r = VRXFloat4::abs (VRXFloat4::load (rightSamples + i));
                const auto first = VRXFloat4::interleaveLow (l, r), second = VRXFloat4::interleaveHigh (l, r);
                followed.follow (VRXFloat4::lowHalves (first, first));
                followed.follow (VRXFloat4::highHalves (first, first));
                followed.follow (VRXFloat4::lowHalves (second, second));
                followed.follow (VRXFloat4::highHalves (second, second));
            }

            for (; i < numSamples; ++i)
                followed.follow (VRXFloat4::abs (VRXFloat4::fromLanes (leftSamples[i], rightSamples[i], leftSamples[i], rightSamples[i])));

            for (auto envelope : followed.envelopes.toArray())
                if (! std::isfinite (envelope))
                    return false;

            envelopes = followed.envelopes;
            return true;
        }

        /** Shapes a block of both channels in place. */
        void shapeBlock (float* leftSamples, float* rightSamples, int numSamples) noexcept
        {
            int i = 0;
            for (; i + 4 <= numSamples; i += 4)
            {
                const auto l = VRXFloat4::load (leftSamples + i), r = VRXFloat4::load (rightSamples + i);
                const auto first = VRXFloat4::interleaveLow (l, r), second = VRXFloat4::interleaveHigh (l, r);
                const auto y0 = shape (VRXFloat4::lowHalves (first, first));
                const auto y1 = shape (VRXFloat4::highHalves (first, first));
                const auto y2 = shape (VRXFloat4::lowHalves (second, second));
                const auto y3 = shape (VRXFloat4::highHalves (second, second));
                const auto firstOut = VRXFloat4::lowHalves (y0, y1), secondOut = VRXFloat4::lowHalves (y2, y3);
                VRXFloat4::evenLanes (firstOut, secondOut).store (leftSamples + i);
                VRXFloat4::oddLanes (firstOut, secondOut).store (rightSamples + i);
            }

            for (; i < numSamples; ++i)
            {
                const auto y = shape (VRXFloat4::fromLanes (leftSamples[i], rightSamples[i], leftSamples[i], rightSamples[i])).toArray();
                leftSamples[i] = y[0];
                rightSamples[i] = y[1];
            }
        }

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

    // Without attack the samples stay as they are; only the envelopes move.
    const auto noAttack = attackLeft == 0.0f && attackRight == 0.0f;
    if (! (noAttack && pair.followIfUnchanged (leftSamples, rightSamples, numSamples)))
        pair.shapeBlock (leftSamples, rightSamples, numSamples);

    const auto envelopes = pair.envelopes.toArray();
    left.fastEnvelope = envelopes[0];
    right.fastEnvelope = envelopes[1];
    left.slowEnvelope = envelopes[2];
    right.slowEnvelope = envelopes[3];
    left.clearEnvelopesIfNotFinite();
    right.clearEnvelopesIfNotFinite();
}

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
