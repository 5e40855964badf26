// The plug-in's cost as a host sees it: the built VST3 and LV2 loaded through JUCE's hosting,
// timed per stereo frame at several settings and block sizes, against one JUCE 2x oversampler
// (up and down) timed in the same run. Prints a table; exits with 1 when a format is missing.

#include "HostedPlugin.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <iostream>
#include <chrono>
#include <iomanip>
#include <map>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;
// At 48 kHz these span about 0.7 ms to 43 ms per block, so fixed per-call costs weigh most at 32
// and fade at 2048.
constexpr int blockSizes[] { 32, 64, 512, 2048 };
constexpr int repetitions = 5;
constexpr double secondsPerRepetition = 0.2;

struct HostSetting
{
    const char* name;
    // Values are in the host's 0 to 1 range. A parameter left out keeps whatever a fresh instance
    // starts with, since each measurement creates its own.
    std::vector<std::pair<const char*, float>> normalisedValues; // by parameter name
};

const HostSetting hostSettings[] {
    { "defaults", {} },
    { "punch_soft_clip_mix50", { { "Punch", 1.0f }, { "Clip - Mode", 0.0f }, { "Clip", 1.0f }, { "Mix", 0.5f } } },
    { "stages_off", { { "Punch - Bypass", 0.0f }, { "Clip - Bypass", 0.0f } } },
};

/** Drum-like material: a decaying tone every 125 ms over faint noise, as the in-process bench uses. */
juce::AudioBuffer<float> makeSource()
{
    const auto length = (int) sampleRate;
    juce::AudioBuffer<float> source (numChannels, length);
    // The fixed seed gives the same noise on each run, so figures are taken on identical input.
    juce::Random random (1234);

    for (int i = 0; i < length; ++i)
    {
        // Restarts every 48000 / 8 = 6000 frames. By then the envelope has fallen to exp(-2.5),
        // about 0.08, so the next hit starts with a clear attack.
        const auto sinceHit = (float) (i % (length / 8));
        const auto hit = 0.9f * std::exp (-sinceHit / 2400.0f) * std::sin (0.012f * sinceHit);
        for (int channel = 0; channel < numChannels; ++channel)
            source.setSample (channel, i, hit + 0.01f * (random.nextFloat() - 0.5f));
    }

    return source;
}

/** Median over repetitions of the nanoseconds per frame that processOneBlock takes, fed
    consecutive blocks of the source. */
template <typename ProcessBlock>
double medianNsPerFrame (int blockSize, ProcessBlock&& processOneBlock)
{
    // Each lambda type passed in instantiates its own template and so its own copy of the source;
    // the copies are identical because makeSource() is deterministic.
    static const auto source = makeSource();
    juce::AudioBuffer<float> block (numChannels, blockSize);
    int position = 0;

    const auto runBlock = [&]
    {
        // Starts over when a whole block no longer fits: at 2048, 23 blocks are played and the
        // last 896 frames are skipped. A block size above one second of source would read past its
        // end.
        if (position + blockSize > source.getNumSamples())
            position = 0;
        // Processing is in place, so the block is refilled each time. The copy is inside the timed
        // span for the reference and the plug-ins alike.
        for (int channel = 0; channel < numChannels; ++channel)
            block.copyFrom (channel, 0, source, channel, position, blockSize);
        position += blockSize;
        processOneBlock (block);
    };

    // At least one second of audio: for 512, 93 + 1 = 94 blocks.
    const auto warmUpBlocks = (int) (sampleRate / blockSize) + 1; // ramps end, caches fill
    for (int n = 0; n < warmUpBlocks; ++n)
        runBlock();

    std::vector<double> figures;
    // The count is fixed by assuming 25 ns per frame, which gives 8,000,000 frames, or 3906 blocks
    // of 2048. Code that costs 100 ns per frame therefore runs for about 0.8 s per repetition.
    const auto blocksPerRepetition = std::max (1, (int) (secondsPerRepetition * 1.0e9 / 25.0 / blockSize));

    for (int repetition = 0; repetition < repetitions; ++repetition)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < blocksPerRepetition; ++n)
            runBlock();
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        figures.push_back (elapsed.count() / ((double) blocksPerRepetition * blockSize));
    }

    // Only the middle element has to be in place: index 2 of five, so up to two disturbed
    // repetitions cannot become the result.
    std::nth_element (figures.begin(), figures.begin() + repetitions / 2, figures.end());
    return figures[(size_t) repetitions / 2];
}

double referenceNsPerFrame (int blockSize)
{
    // The second argument is an exponent: 1 stage means 2x.
    juce::dsp::Oversampling<float> oversampling (numChannels, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false);
    oversampling.initProcessing ((size_t) blockSize);

    return medianNsPerFrame (blockSize, [&] (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        // The upsampled signal stays inside the oversampler, where the down pass picks it up and
        // writes it back over the buffer.
        oversampling.processSamplesUp (block);
        oversampling.processSamplesDown (block);
    });
}

// Stops at the first name not found and returns false; values set before it stay applied.
bool applySetting (juce::AudioProcessor& processor, const HostSetting& setting)
{
    for (const auto& [name, normalised] : setting.normalisedValues)
    {
        auto* parameter = [&]() -> juce::AudioProcessorParameter*
        {
            for (auto* candidate : processor.getParameters())
                if (candidate->getName (128) == name)
                    return candidate;
            return nullptr;
        }();

        if (parameter == nullptr)
            return false;
        parameter->setValueNotifyingHost (normalised);
    }

    return true;
}

/** Nanoseconds per frame of one hosted instance at a setting, or a negative figure when it
    could not be created or set. */
double hostedNsPerFrame (HostedPlugin& plugin, const HostSetting& setting, int blockSize)
{
    juce::String error;
    auto instance = plugin.createInstance (sampleRate, blockSize, error);
    if (instance == nullptr)
        return -1.0;

    // Parameters are set after this, and the warm-up in medianNsPerFrame() then absorbs any ramps
    // they start.
    instance->prepareToPlay (sampleRate, blockSize);
    if (! applySetting (*instance, setting))
        return -1.0;

    juce::MidiBuffer midi;
    return medianNsPerFrame (blockSize, [&] (juce::AudioBuffer<float>& buffer) { instance->processBlock (buffer, midi); });
}

void printCell (std::ostream& out, double ns, double reference)
{
    // Both branches fill 22 columns (9 + 4 + 8 + 1), matching the header cells.
    if (ns < 0.0)
        out << std::setw (22) << "-";
    else
        out << std::setw (9) << std::fixed << std::setprecision (2) << ns << " ns " << std::setw (8) << ns / reference << "x";
}
}

int runHostedBench (std::ostream& out)
{
    // Measured once per block size, before any plug-in is loaded, and shared by all rows.
    std::map<int, double> reference;
    for (const auto blockSize : blockSizes)
        reference[blockSize] = referenceNsPerFrame (blockSize);

    out << "ns per stereo frame through JUCE's hosting, and ratio to one 2x oversampler (up + down)\n"
        << std::left << std::setw (32) << "format/setting" << std::right;
    for (const auto blockSize : blockSizes)
        out << std::setw (22) << ("block " + std::to_string (blockSize));
    out << "\n" << std::left << std::setw (32) << "oversampling_reference" << std::right;
    for (const auto blockSize : blockSizes)
        printCell (out, reference[blockSize], reference[blockSize]);
    out << "\n";

    int result = 0;
    for (const auto format : { HostedFormat::vst3, HostedFormat::lv2 })
    {
        HostedPlugin plugin (format);
        if (! plugin.wasFound())
        {
            out << plugin.getScanError() << "\n";
            result = 1;
            // A missing format fails the run but the other one is still measured.
            continue;
        }

        for (const auto& setting : hostSettings)
        {
            out << std::left << std::setw (32) << (HostedPlugin::getFormatName (format) + "/" + setting.name) << std::right;
            for (const auto blockSize : blockSizes)
            {
                const auto ns = hostedNsPerFrame (plugin, setting, blockSize);
                // Once set to 1 the result stays there, whatever later cells give.
                result = ns < 0.0 ? 1 : result;
                printCell (out, ns, reference[blockSize]);
            }
            out << "\n" << std::flush;
        }
    }

    return result;
}

int main()
{
    // Has to outlive all hosting, so it is created first and destroyed after the bench returns.
    const juce::ScopedJuceInitialiser_GUI juce;
    return runHostedBench (std::cout);
}
