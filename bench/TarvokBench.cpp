/*
    Time per stereo frame of the whole plug-in (processor shell and effect chain, through
    processBlock) in three settings and four block sizes, against one 2x polyphase-IIR
    oversampler doing up- and down-sampling of the same blocks in the same run.
*/

#include "TarvokRatioReporter.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int numChannels = 2;
    constexpr std::array<int, 4> blockSizes { 32, 64, 512, 2048 };

    struct ChainSetting
    {
        const char* name;
        std::vector<std::pair<const char*, float>> plainValues;
    };

    const std::vector<ChainSetting> chainSettings {
        { "defaults", {} },
        { "punch_soft_clip_mix50", { { TarvokParameters::punch, 100.0f },
                                     { TarvokParameters::clipMode, 0.0f },
                                     { TarvokParameters::clip, 100.0f },
                                     { TarvokParameters::mix, 50.0f } } },
        { "stages_off", { { TarvokParameters::punchBypass, 0.0f },
                          { TarvokParameters::clipBypass, 0.0f } } },
    };

    /** One second of drum-like material: a decaying tone hit every 125 ms over faint noise. */
    juce::AudioBuffer<float> makeSourceSignal()
    {
        const auto length = (int) sampleRate;
        const auto hitSpacing = length / 8;
        juce::AudioBuffer<float> source (numChannels, length);
        juce::Random random (1234);

        for (int i = 0; i < length; ++i)
        {
            const auto sinceHit = (float) (i % hitSpacing);
            const auto hit = 0.9f * std::exp (-sinceHit / 2400.0f) * std::sin (0.012f * sinceHit);

            for (int channel = 0; channel < numChannels; ++channel)
                source.setSample (channel, i, hit + 0.01f * (random.nextFloat() - 0.5f));
        }

        return source;
    }

    const juce::AudioBuffer<float>& sourceSignal()
    {
        static const auto source = makeSourceSignal();
        return source;
    }

    /** Hands out consecutive blocks of the source signal, wrapping around at its end. */
    class BlockFeeder
    {
    public:
        explicit BlockFeeder (int blockSizeToUse) : block (numChannels, blockSizeToUse) {}

        juce::AudioBuffer<float>& next()
        {
            const auto& source = sourceSignal();
            const auto length = block.getNumSamples();

            if (position + length > source.getNumSamples())
                position = 0;

            for (int channel = 0; channel < numChannels; ++channel)
                block.copyFrom (channel, 0, source, channel, position, length);

            position += length;
            return block;
        }

    private:
        juce::AudioBuffer<float> block;
        int position = 0;
    };

    void reportFrames (benchmark::State& state, int blockSize)
    {
        const auto frames = (double) state.iterations() * blockSize;
        state.SetItemsProcessed ((int64_t) frames);
        state.SetBytesProcessed ((int64_t) frames * numChannels * (int64_t) sizeof (float));
        // A rate of frames / 1e9 per second, inverted: nanoseconds per frame.
        state.counters[TarvokRatioReporter::nsPerFrameCounter]
            = benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    bool applySetting (QuelmoraTarvokVeskAudioProcessor& processor, const ChainSetting& setting)
    {
        for (const auto& [id, plain] : setting.plainValues)
        {
            auto* parameter = processor.parameters.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));

            if (parameter->convertFrom0to1 (parameter->getValue()) != plain)
                return false;
        }

        return true;
    }

    void runChain (benchmark::State& state, const ChainSetting& setting, int blockSize)
    {
        QuelmoraTarvokVeskAudioProcessor processor;

        if (! applySetting (processor, setting))
        {
            state.SkipWithError ("a parameter did not take its value");
            return;
        }

        // Preparing after the settings ends every ramp at its target, so the timed blocks run
        // at the settings themselves.
        processor.prepareToPlay (sampleRate, blockSize);
        BlockFeeder feeder (blockSize);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            auto& block = feeder.next();
            processor.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        reportFrames (state, blockSize);
    }

    void runOversamplingReference (benchmark::State& state, int blockSize)
    {
        juce::dsp::Oversampling<float> oversampling (numChannels, 1,
                                                     juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false);
        oversampling.initProcessing ((size_t) blockSize);
        BlockFeeder feeder (blockSize);

        for (auto _ : state)
        {
            juce::dsp::AudioBlock<float> block (feeder.next());
            oversampling.processSamplesUp (block);
            oversampling.processSamplesDown (block);
            benchmark::DoNotOptimize (block.getChannelPointer (0));
        }

        reportFrames (state, blockSize);
    }

    void registerBenchmarks()
    {
        for (const auto blockSize : blockSizes)
        {
            const auto suffix = "/" + std::to_string (blockSize);
            benchmark::RegisterBenchmark ((std::string (TarvokRatioReporter::referenceGroup) + "/up_down" + suffix).c_str(),
                                          runOversamplingReference, blockSize);

            for (const auto& setting : chainSettings)
                benchmark::RegisterBenchmark (("chain/" + std::string (setting.name) + suffix).c_str(),
                                              runChain, setting, blockSize);
        }
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    registerBenchmarks();
    TarvokRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatioTable (std::cout);
    benchmark::Shutdown();
    return 0;
}
