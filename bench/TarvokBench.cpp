/*
    Time per stereo frame of the whole plug-in (processor shell and effect chain, through
    processBlock) in four settings and seven block sizes, against one 2x polyphase-IIR
    oversampler doing up- and down-sampling of the same blocks in the same run. Every
    setting also runs the old path (settings prefixed "old_"): the clip stage on two JUCE
    oversamplers and the punch stage one channel at a time. Where the LV2 is built, the
    settings without ramps also run through it as a lilv host runs it (prefixed "lilv_").
    The timed threads flush denormals, as hosts' audio threads commonly do, except in the
    setting that shows what it costs the effect to set and restore that mode in every block.
*/

#include "ReferenceEffect.h"
#include "TarvokRatioReporter.h"

#include <optional>

#if TARVOK_BENCH_LV2
 #include "Lv2TestInstance.h"
#endif

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int numChannels = 2;
    constexpr std::array<int, 7> blockSizes { 1, 4, 16, 32, 64, 512, 2048 };

    struct ChainSetting
    {
        const char* name;
        std::vector<std::pair<const char*, float>> plainValues;
        bool rampEveryBlock = false;
        bool threadFlushesDenormals = true;
    };

    const std::vector<std::pair<const char*, float>> punchSoftClipMix50 { { TarvokParameters::punch, 100.0f },
                                                                          { TarvokParameters::clipMode, 0.0f },
                                                                          { TarvokParameters::clip, 100.0f },
                                                                          { TarvokParameters::mix, 50.0f } };

    const std::vector<ChainSetting> chainSettings {
        { "defaults", {} },
        { "punch_soft_clip_mix50", punchSoftClipMix50 },
        // The worst case: gains, mix and drive all start a new ramp in every block.
        { "ramps_every_block", punchSoftClipMix50, true },
        { "stages_off", { { TarvokParameters::punchBypass, 0.0f },
                          { TarvokParameters::clipBypass, 0.0f } } },
        { "defaults_unflushed_thread", {}, false, false },
    };

    /** The timed thread's denormal mode for the scope: flushed, or as the thread had it. */
    class ThreadDenormalMode
    {
    public:
        explicit ThreadDenormalMode (bool flush)
        {
            if (flush)
                noDenormals.emplace();
        }

    private:
        std::optional<juce::ScopedNoDenormals> noDenormals;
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
            fill (block.getArrayOfWritePointers());
            return block;
        }

        /** The next block into channels of the feeder's block size. */
        void fill (float* const* channels)
        {
            const auto& source = sourceSignal();
            const auto length = block.getNumSamples();

            if (position + length > source.getNumSamples())
                position = 0;

            for (int channel = 0; channel < numChannels; ++channel)
                std::copy_n (source.getReadPointer (channel, position), length, channels[channel]);

            position += length;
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

    /** Moves every smoothed setting a little, one way or the other, so that each block
        starts new ramps: input and output gain, mix and drive. */
    void startRamps (TarvokProcessor& chain, bool up)
    {
        chain.inputGain.setGain (up ? 1.05f : 1.0f);
        chain.outputGain.setGain (up ? 0.95f : 1.0f);
        chain.mixer.setMix (up ? 0.55f : 0.5f);
        chain.clip.classic.setDrive (up ? 3.5f : 3.98f);
    }

    /** Runs the product through processBlock, or the old path, at one setting. */
    template <typename Process>
    void runEffect (benchmark::State& state, const ChainSetting& setting, int blockSize, Process&& process)
    {
        QuelmoraTarvokVeskAudioProcessor processor;

        if (! applySetting (processor, setting))
        {
            state.SkipWithError ("a parameter did not take its value");
            return;
        }

        // Preparing after the settings ends every ramp at its target, so the timed blocks run
        // at the settings themselves.
        ReferenceEffect oldPath (processor);
        oldPath.prepare (sampleRate, blockSize);
        BlockFeeder feeder (blockSize);
        bool up = false;
        const ThreadDenormalMode threadMode (setting.threadFlushesDenormals);

        for (auto _ : state)
        {
            if (setting.rampEveryBlock)
                startRamps (processor.chain, up = ! up);

            auto& block = feeder.next();
            process (processor, oldPath, block);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        reportFrames (state, blockSize);
    }

    void runChain (benchmark::State& state, const ChainSetting& setting, int blockSize)
    {
        juce::MidiBuffer midi;
        runEffect (state, setting, blockSize, [&midi] (auto& processor, auto&, auto& block) { processor.processBlock (block, midi); });
    }

    void runOldPath (benchmark::State& state, const ChainSetting& setting, int blockSize)
    {
        runEffect (state, setting, blockSize, [] (auto&, auto& oldPath, auto& block) { oldPath.process (block); });
    }

    void runOversamplingReference (benchmark::State& state, int blockSize)
    {
        juce::dsp::Oversampling<float> oversampling (numChannels, 1,
                                                     juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false);
        oversampling.initProcessing ((size_t) blockSize);
        BlockFeeder feeder (blockSize);
        const ThreadDenormalMode threadMode (true);

        for (auto _ : state)
        {
            juce::dsp::AudioBlock<float> block (feeder.next());
            oversampling.processSamplesUp (block);
            oversampling.processSamplesDown (block);
            benchmark::DoNotOptimize (block.getChannelPointer (0));
        }

        reportFrames (state, blockSize);
    }

   #if TARVOK_BENCH_LV2
    /** Runs the LV2 through lilv at one setting, its controls set by symbol to the plain values. */
    void runLilv (benchmark::State& state, const ChainSetting& setting, int blockSize)
    {
        static Lv2TestHost host;
        Lv2TestInstance instance (host, TARVOK_LV2_URI, sampleRate, blockSize);

        for (const auto& [symbol, plain] : setting.plainValues)
            if (! instance.setControl (symbol, plain))
            {
                state.SkipWithError ("the plug-in has no such control");
                return;
            }

        if (! instance.wasCreated())
        {
            state.SkipWithError ("the LV2 could not be instantiated");
            return;
        }

        instance.activate();
        BlockFeeder feeder (blockSize);
        const ThreadDenormalMode threadMode (setting.threadFlushesDenormals);
        float* const inputs[] { instance.getInput (0), instance.getInput (1) };

        for (auto _ : state)
        {
            feeder.fill (inputs);
            instance.run (blockSize);
            benchmark::DoNotOptimize (instance.getOutput (0));
        }

        reportFrames (state, blockSize);
    }
   #endif

    void registerBenchmarks()
    {
        for (const auto blockSize : blockSizes)
        {
            const auto suffix = "/" + std::to_string (blockSize);
            benchmark::RegisterBenchmark ((std::string (TarvokRatioReporter::referenceGroup) + "/up_down" + suffix).c_str(),
                                          runOversamplingReference, blockSize);

            for (const auto& setting : chainSettings)
            {
                benchmark::RegisterBenchmark (("chain/" + std::string (setting.name) + suffix).c_str(),
                                              runChain, setting, blockSize);
                benchmark::RegisterBenchmark (("chain/old_" + std::string (setting.name) + suffix).c_str(),
                                              runOldPath, setting, blockSize);
               #if TARVOK_BENCH_LV2
                if (! setting.rampEveryBlock)
                    benchmark::RegisterBenchmark (("chain/lilv_" + std::string (setting.name) + suffix).c_str(),
                                                  runLilv, setting, blockSize);
               #endif
            }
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
