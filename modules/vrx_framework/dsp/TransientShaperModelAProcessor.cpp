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
