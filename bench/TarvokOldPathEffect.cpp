/*
 * Runs a block through input gain, punch, clip, mix and output gain, borrowing every unit but the
 * clip stage from the processor it was given. The block is copied into a work buffer, processed
 * there in place beside a dry copy for the mixer, and copied back. Prepare has to come first, and
 * its block size is the upper limit for later blocks, since both buffers are sized there.
 * Settings, ramps and filter states live in the shared processor, so running that processor as
 * well would advance the same state.
 */
#include "TarvokOldPathEffect.h"

TarvokOldPathEffect::TarvokOldPathEffect (QuelmoraTarvokVeskAudioProcessor& processorWithSettings)
    : processor (processorWithSettings)
{
}

void TarvokOldPathEffect::prepare (double sampleRate, int maxBlock)
{
    processor.prepareToPlay (sampleRate, maxBlock);
    clip.prepare (sampleRate, maxBlock);
    work.setSize (2, maxBlock);
    dry.setSize (2, maxBlock);
}

void TarvokOldPathEffect::process (juce::AudioBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    // A mono buffer uses one channel; channels beyond the second are left as they came.
    const auto numChannels = juce::jmin (2, buffer.getNumChannels());

    for (int channel = 0; channel < numChannels; ++channel)
        work.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    runChain (numSamples, numChannels);

    for (int channel = 0; channel < numChannels; ++channel)
        buffer.copyFrom (channel, 0, work, channel, 0, numSamples);
}

void TarvokOldPathEffect::runChain (int numSamples, int numChannels)
{
    auto& chain = processor.chain;
    auto* const* wet = work.getArrayOfWritePointers();
    auto* const* dryChannels = dry.getArrayOfWritePointers();

    // Taken before the input gain, so the mixer blends the processed signal with the input at its
    // original level.
    for (int channel = 0; channel < numChannels; ++channel)
        dry.copyFrom (channel, 0, work, channel, 0, numSamples);

    chain.inputGain.process (wet, wet, numSamples, numChannels, numChannels);
    inputLevel = peakOf (wet[0], numSamples);

    if (chain.punch.isEnabled())
        for (int channel = 0; channel < numChannels; ++channel)
            chain.punch.shapers[(size_t) channel].process (wet + channel, wet + channel, numSamples, 1, 1);

    if (chain.clip.isEnabled())
    {
        // Drive and mode are fetched again for each block, because this clip stage is separate
        // from the processor's and would otherwise keep old settings.
        clip.setDrive (chain.clip.classic.drive.getPendingTarget());
        clip.setMode (chain.clip.classic.getMode());
        clip.process (wet, numSamples, numChannels);
        clip.processDry (dryChannels, numSamples, numChannels);
    }

    chain.mixer.process (dry.getArrayOfReadPointers(), wet, numSamples, numChannels, numChannels);
    chain.outputGain.process (wet, wet, numSamples, numChannels, numChannels);
    outputLevel = peakOf (wet[0], numSamples);
}

float TarvokOldPathEffect::peakOf (const float* channel, int numSamples)
{
    // The peak is the larger distance from zero: a range of -0.8 to 0.5 gives 0.8.
    const auto range = juce::FloatVectorOperations::findMinAndMax (channel, numSamples);
    return juce::jmax (-range.getStart(), range.getEnd());
}
