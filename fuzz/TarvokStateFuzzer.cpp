/*
    Feeds arbitrary bytes to the processor as a host state block, then checks that the
    processor is still sound: its own save decodes back and restores to the same state,
    every parameter holds a finite value inside its range, and a block of audio comes out
    finite. Any violation traps,
    which libFuzzer reports as a crash together with the input.
*/

#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    struct FuzzedProcessor
    {
        FuzzedProcessor()
        {
            processor.getStateInformation (defaultState);
        }

        // Every input starts from the same state, so a crash replays from its input alone.
        void restart()
        {
            processor.setStateInformation (defaultState.getData(), (int) defaultState.getSize());
            processor.prepareToPlay (sampleRate, blockSize);
        }

        QuelmoraTarvokVeskAudioProcessor processor;
        juce::MemoryBlock defaultState;
    };

    // Created once and never destroyed: the fuzzer leaves through exit(), and tearing JUCE
    // down while its own function-local statics are already gone frees them twice.
    FuzzedProcessor& fuzzedProcessor()
    {
        static auto* instance = new FuzzedProcessor();
        return *instance;
    }

    bool isPlainValueInRange (const juce::RangedAudioParameter& parameter, float plain)
    {
        const auto& range = parameter.getNormalisableRange();
        return std::isfinite (plain) && plain >= range.start && plain <= range.end;
    }

    void checkParameters (juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            require (ranged != nullptr);

            const auto normalised = ranged->getValue();
            require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f);
            require (isPlainValueInRange (*ranged, ranged->convertFrom0to1 (normalised)));
        }
    }

    void checkSavedBlock (QuelmoraTarvokVeskAudioProcessor& processor, const juce::MemoryBlock& block)
    {
        const auto size = block.getSize();
        require (size > 9);

        const auto* bytes = static_cast<const char*> (block.getData());
        require (juce::ByteOrder::littleEndianInt (bytes) == juce::VRXStateBlock::magic);
        require (juce::ByteOrder::littleEndianInt (bytes + 4) == size - 9);
        require (bytes[size - 1] == 0);

        const auto xml = juce::VRXStateBlock::read (block.getData(), (int) size);
        require (xml != nullptr);
        require (xml->hasTagName (TarvokParameters::stateType));

        // What the save wrote is what the parameters hold, and a later restore accepts it.
        for (const auto* child : xml->getChildWithTagNameIterator (juce::VRXStateIdentifiers::paramNodeType))
        {
            const auto id = child->getStringAttribute (juce::VRXStateIdentifiers::idProperty);

            if (auto* parameter = processor.parameters.getParameter (id))
                require (isPlainValueInRange (*parameter, (float) child->getDoubleAttribute ("value")));
        }
    }

    struct Snapshot
    {
        std::vector<float> parameterValues;
        int lastGuiView, inputMode;
        bool presetChanged;

        bool operator== (const Snapshot& other) const
        {
            return parameterValues == other.parameterValues && lastGuiView == other.lastGuiView
                && inputMode == other.inputMode && presetChanged == other.presetChanged;
        }
    };

    Snapshot snapshotOf (QuelmoraTarvokVeskAudioProcessor& processor)
    {
        Snapshot snapshot { {}, processor.lastGuiView, processor.inputMode, processor.presetChanged };

        for (auto* parameter : processor.getParameters())
            snapshot.parameterValues.push_back (parameter->getValue());

        return snapshot;
    }

    // Whatever was restored, restoring the processor's own save brings back the same state.
    // The bytes of a second save may differ (a PARAM node that a damaged block left without
    // a value gets one), so the state is compared rather than the blocks.
    void checkSaveRestoresItself (QuelmoraTarvokVeskAudioProcessor& processor, const juce::MemoryBlock& saved)
    {
        const auto before = snapshotOf (processor);
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
        require (snapshotOf (processor) == before);
    }

    void checkProcessedBlock (juce::AudioProcessor& processor)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        // A loud two-tone burst with sharp edges: drives the punch envelopes and the clipper.
        for (int i = 0; i < blockSize; ++i)
        {
            const auto gate = (i / 32) % 2 == 0 ? 1.0f : 0.1f;
            buffer.setSample (0, i, gate * std::sin (0.07f * (float) i));
            buffer.setSample (1, i, gate * 1.5f * std::sin (0.31f * (float) i));
        }

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                require (std::isfinite (buffer.getSample (channel, i)));
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
    fuzzedProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& fuzzed = fuzzedProcessor();
    auto& processor = fuzzed.processor;
    fuzzed.restart();

    processor.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    checkSavedBlock (processor, saved);
    checkSaveRestoresItself (processor, saved);
    checkParameters (processor);
    checkProcessedBlock (processor);
    return 0;
}
