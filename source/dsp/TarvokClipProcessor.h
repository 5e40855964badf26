#pragma once

#include <vrx_framework/vrx_framework.h>

/** The "Clip" stage: hands every block, and the dry copy, to its classic clipper. */
class TarvokClipProcessor : public juce::VRXProcessorBase
{
public:
    using juce::VRXProcessorBase::prepare;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const float* const* inputs, float* const* outputs,
                  int numSamples, int numInputChannels, int numOutputChannels) override;
    void processDry (const float* const* inputs, float* const* outputs,
                     int numSamples, int numInputChannels, int numOutputChannels) override;
    /** process() on the wet channels and processDry() on the dry copy, in one pass; a
        shaper pair given, only where the stage clips(), runs on the wet channels first. */
    void processWithDry (float* const* wet, float* const* dry, int numSamples, int numChannels,
                         VRX::TransientShaperModelAProcessor::Pair* shaperFirst = nullptr);

    /** Whether a block handed over is clipped: the stage and its clipper both on. */
    bool clips() const noexcept { return isEnabled() && classic.isEnabled(); }

    VRX::ClassicClipProcessor classic;
};
