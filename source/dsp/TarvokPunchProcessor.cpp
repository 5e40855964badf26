/*
 * Shapes a block with one shaper per channel, or runs two channels together as a Pair when both
 * shapers are on. The pair can also be lent out through pairFor, so that the clip stage runs it
 * inside its own pass; finishPair must follow, as it does in process. Envelopes carry on through
 * prepare until clearEnvelopes resets them.
 */
#include "TarvokPunchProcessor.h"

void TarvokPunchProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    VRXProcessorBase::prepare (spec);

    // The envelopes run on across preparations; only the common fields change.
    for (auto& shaper : shapers)
        shaper.prepare (spec.sampleRate, (int) spec.maximumBlockSize);
}

void TarvokPunchProcessor::process (const float* const* inputs, float* const* outputs,
                                    int numSamples, int, int numOutputChannels)
{
    const auto numChannels = juce::jmin (numOutputChannels, (int) shapers.size());

    if (auto pair = pairFor (outputs, numSamples, numChannels))
    {
        pair->processBlock (outputs[0], outputs[1], numSamples);
        finishPair (*pair);
        return;
    }

    // Reached for mono, or when one of two shapers is off: each enabled shaper then gets its
    // channel as a one-channel block.
    for (int channel = 0; channel < numChannels; ++channel)
        if (shapers[(size_t) channel].isEnabled())
            shapers[(size_t) channel].process (inputs + channel, outputs + channel, numSamples, 1, 1);
}

std::optional<TarvokPunchProcessor::Pair> TarvokPunchProcessor::pairFor (const float* const* channels, int numSamples,
                                                                         int numChannels) const noexcept
{
    if (numChannels != 2 || ! shapers[0].isEnabled() || ! shapers[1].isEnabled())
        return std::nullopt;

    auto pair = Pair::of (shapers[0], shapers[1]);
    // Judged from the samples as they stand now, so the channels must already hold what the pair
    // will process.
    pair.followOnly = pair.leavesUnchanged (channels[0], channels[1], numSamples);
    return pair;
}

void TarvokPunchProcessor::finishPair (const Pair& pair) noexcept
{
    pair.storeInto (shapers[0], shapers[1]);
}

void TarvokPunchProcessor::setAttackAmount (float amount) noexcept
{
    for (auto& shaper : shapers)
        shaper.setAttackAmount (amount);
}

void TarvokPunchProcessor::clearEnvelopes() noexcept
{
    for (auto& shaper : shapers)
        shaper.fastEnvelope = shaper.slowEnvelope = 0.0f;
}
