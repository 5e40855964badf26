#pragma once

namespace juce
{
/**
    A processing unit: prepared with a sample rate and the largest block it will see,
    then handed blocks of non-interleaved float channels to work on in place.
*/
class VRXProcessorBase
{
public:
    /** The longest block an audio path prepares its units for, however long the host says
        its blocks may be: the path hands longer blocks over in pieces. */
    static constexpr int maxPreparedBlockSize = 8192;

    virtual ~VRXProcessorBase() = default;

    virtual void prepare (double newSampleRate, int newBlockSize);
    virtual void prepare (const dsp::ProcessSpec& spec);
    virtual void setBlockSize (int newBlockSize);
    virtual void reset() {}
    virtual void processIfEnabled (const float* const* inputs, float* const* outputs,
                                   int numSamples, int numInputChannels, int numOutputChannels);
    virtual void setTempo (double bpm);
    virtual void setEnabled (bool shouldBeEnabled);

    /** Gives the dry copy the same delay and filtering the unit gives its wet signal. */
    virtual void processDry (const float* const* inputs, float* const* outputs,
                             int numSamples, int numInputChannels, int numOutputChannels);
    virtual void processHook (const float* const* inputs, float* const* outputs,
                              int numSamples, int numInputChannels, int numOutputChannels);
    virtual void processSample (float& sample, int channel);
    virtual void processSamples (float* const* data, int numSamples,
                                 int numInputChannels, int numOutputChannels);
    virtual void process (const float* const* inputs, float* const* outputs,
                          int numSamples, int numInputChannels, int numOutputChannels) = 0;

    bool isEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }

    bool prepared = false;
    double sampleRate = 44100.0;
    double samplePeriod = 1.0 / 44100.0;
    int blockSize = 64;
    /** Written by parameter changes on any thread, read on the audio thread. */
    std::atomic<bool> enabled { true };
    double tempo = 120.0;
};
} // namespace juce
