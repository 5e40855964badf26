#pragma once

#include <juce_dsp/juce_dsp.h>

/**
    The clip stage computed the plain way, as the oracle for the product's vector filter
    bank: a drive ramp applied sample by sample, a pair of juce::dsp::Oversampling objects
    (2 channels, 2x, polyphase IIR, maximum quality off) for the wet signal and the dry copy,
    the curve on the 2x block, and the safety clip as JUCE clips on x86-64; a filter whose
    last sample is not finite is cleared.
*/
class ReferenceClipStage
{
public:
    static constexpr float ceiling = 0.99f;
    static constexpr float curveInputLimit = 1.0e5f;

    void prepare (double sampleRate, int maxBlock)
    {
        wet.initProcessing ((size_t) maxBlock);
        dry.initProcessing ((size_t) maxBlock);
        drive.setCurrentAndTargetValue (pendingDrive);
        drive.reset (sampleRate, 0.05f);
    }

    void setDrive (float gain) { pendingDrive = gain; }
    void setMode (int newMode) { mode = newMode; }
    void setCurve (float (*newCurve) (float)) { curve = newCurve; }

    void process (float* const* channels, int numSamples, int numChannels)
    {
        drive.setTargetValue (pendingDrive);

        if (numSamples <= 0 || numChannels <= 0)
            return;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto gain = drive.getNextValue();
            for (int channel = 0; channel < numChannels; ++channel)
                channels[channel][i] *= gain;
        }

        processOversampled (wet, channels, numSamples, numChannels, [this] (juce::dsp::AudioBlock<float>& up) { applyCurve (up); });

        for (int channel = 0; channel < numChannels; ++channel)
            clipAsOnX86 (channels[channel], -ceiling, ceiling, numSamples);
    }

    void processDry (float* const* channels, int numSamples, int numChannels)
    {
        if (numSamples > 0 && numChannels > 0)
            processOversampled (dry, channels, numSamples, numChannels, [] (auto&) {});
    }

    /** FloatVectorOperations::clip as it runs on x86-64, on every CPU: groups of four through
        SSE's min and max, which give the bound where the sample is NaN, the rest through jmin
        and jmax, which keep the NaN. (Built by g++ for arm64, JUCE's is jmin and jmax
        throughout.) */
    static void clipAsOnX86 (float* data, float low, float high, int numSamples)
    {
        const auto sseMin = [] (float a, float b) { return a < b ? a : b; };
        const auto sseMax = [] (float a, float b) { return a > b ? a : b; };
        const auto inQuads = numSamples / 4 * 4;

        for (int i = 0; i < inQuads; ++i)
            data[i] = sseMax (sseMin (data[i], high), low);
        for (int i = inQuads; i < numSamples; ++i)
            data[i] = juce::jmax (juce::jmin (data[i], high), low);
    }

private:
    static bool lastSampleIsFinite (const juce::dsp::AudioBlock<float>& block)
    {
        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            if (! std::isfinite (block.getSample ((int) channel, (int) block.getNumSamples() - 1)))
                return false;
        return true;
    }

    template <typename Shape>
    static void processOversampled (juce::dsp::Oversampling<float>& oversampler, float* const* channels,
                                    int numSamples, int numChannels, Shape&& shape)
    {
        juce::dsp::AudioBlock<float> block (channels, (size_t) numChannels, (size_t) numSamples);
        auto up = oversampler.processSamplesUp (block).getSubsetChannelBlock (0, (size_t) numChannels);
        const auto upFinite = lastSampleIsFinite (up);
        shape (up);
        oversampler.processSamplesDown (block);

        if (! upFinite || ! lastSampleIsFinite (block))
            oversampler.reset();
    }

    void applyCurve (juce::dsp::AudioBlock<float>& up) const
    {
        const auto n = (int) up.getNumSamples();

        for (size_t channel = 0; channel < up.getNumChannels(); ++channel)
        {
            auto* data = up.getChannelPointer (channel);

            if (mode == 1)
                clipAsOnX86 (data, -ceiling, ceiling, n);
            else if (mode == 0)
            {
                clipAsOnX86 (data, -curveInputLimit, curveInputLimit, n);
                for (int i = 0; i < n; ++i)
                    data[i] = curve (data[i]);
            }
        }
    }

    using Oversampler = juce::dsp::Oversampling<float>;
    Oversampler wet { 2, 1, Oversampler::filterHalfBandPolyphaseIIR, false };
    Oversampler dry { 2, 1, Oversampler::filterHalfBandPolyphaseIIR, false };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> drive { 1.0f };
    float pendingDrive = 1.0f;
    int mode = 1;
    float (*curve) (float) = &juce::dsp::FastMathApproximations::tanh<float>;
};
