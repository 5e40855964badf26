namespace VRX
{
namespace
{
    constexpr auto filterType = juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR;

    bool lastSampleIsFinite (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        const auto last = block.getNumSamples() - 1;
        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            if (! std::isfinite (block.getSample ((int) channel, (int) last)))
                return false;
        return true;
    }

    /** Up- and down-samples a block through one oversampler, handing the 2x block to shape.
        A NaN or infinity that got into the IIR filters would make them produce non-finite
        values forever, and every later sample depends on the last one, so a non-finite last
        sample is a cheap, exact sign that the filters need clearing. */
    template <typename Shape>
    void processOversampled (juce::dsp::Oversampling<float>& oversampler, float* const* channels,
                             int numSamples, int numChannels, Shape&& shape)
    {
        juce::dsp::AudioBlock<float> block (channels, (size_t) numChannels, (size_t) numSamples);
        // The oversampler hands back all of its channels; only the block's own are ours.
        auto upsampled = oversampler.processSamplesUp (block).getSubsetChannelBlock (0, (size_t) numChannels);
        const auto upsampledFinite = lastSampleIsFinite (upsampled);
        shape (upsampled);
        oversampler.processSamplesDown (block);

        if (! upsampledFinite || ! lastSampleIsFinite (block))
            oversampler.reset();
    }
}

ClassicClipProcessor::ClassicClipProcessor()
    : oversampler (2, 1, filterType, false),
      dryOversampler (2, 1, filterType, false),
      curve (&juce::dsp::FastMathApproximations::tanh<float>)
{
}

void ClassicClipProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::VRXProcessorBase::prepare (spec);
    oversampler.initProcessing (spec.maximumBlockSize);
    dryOversampler.initProcessing (spec.maximumBlockSize);
    drive.prepare (sampleRate, driveRampSeconds);
}

void ClassicClipProcessor::reset()
{
    if (prepared)
    {
        oversampler.reset();
        dryOversampler.reset();
    }
}

void ClassicClipProcessor::process (const float* const*, float* const* outputs,
                                    int numSamples, int, int numOutputChannels)
{
    if (! drive.startBlock (numSamples, numOutputChannels))
        return;

    applyDrive (outputs, numSamples, numOutputChannels);

    const auto curveMode = getMode();
    processOversampled (oversampler, outputs, numSamples, numOutputChannels,
                        [this, curveMode] (auto& upsampled) { applyCurve (upsampled, curveMode); });

    clipToCeiling (outputs, numSamples, numOutputChannels);
}

void ClassicClipProcessor::processDry (const float* const*, float* const* outputs,
                                       int numSamples, int, int numOutputChannels)
{
    if (numSamples <= 0 || numOutputChannels <= 0)
        return;

    processOversampled (dryOversampler, outputs, numSamples, numOutputChannels, [] (auto&) {});
}

void ClassicClipProcessor::applyDrive (float* const* outputs, int numSamples, int numChannels) noexcept
{
    if (! drive.isSmoothing())
    {
        const auto gain = drive.getTargetValue();
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::multiply (outputs[channel], gain, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = drive.getNextValue();
        for (int channel = 0; channel < numChannels; ++channel)
            outputs[channel][i] *= gain;
    }
}

void ClassicClipProcessor::applyCurve (juce::dsp::AudioBlock<float>& block, int curveMode) noexcept
{
    const auto numSamples = (int) block.getNumSamples();

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* data = block.getChannelPointer (channel);

        if (curveMode == hard)
            juce::FloatVectorOperations::clip (data, data, -ceiling, ceiling, numSamples);
        else if (curveMode == soft)
        {
            // The rational tanh overflows to inf/inf beyond about 3e5. Such samples end far
            // above the ceiling and are clipped there either way; limiting the curve's input
            // keeps them finite on the way.
            juce::FloatVectorOperations::clip (data, data, -curveInputLimit, curveInputLimit, numSamples);
            for (int i = 0; i < numSamples; ++i)
                data[i] = curve (data[i]);
        }
    }
}

void ClassicClipProcessor::clipToCeiling (float* const* outputs, int numSamples, int numChannels) const noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::clip (outputs[channel], outputs[channel], -ceiling, ceiling, numSamples);
}
} // namespace VRX
