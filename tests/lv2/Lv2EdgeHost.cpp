// A plain LV2 host that goes to the edges of what LV2 allows a host, for the tests to run as a
// program of its own: it announces any maxBlockLength, may limit its own address space
// first, and may pause mid-run while the test changes the world around it (stops the X
// server that DISPLAY names). It runs a signal through the stereo plug-in and compares the
// output with that of an instance announcing an ordinary block length.
//
//   tarvok_lv2_edge_host [--address-limit BYTES] [--announce LENGTH] [--pause READY_FILE GO_FILE]
//
// Exit status 0: both outputs equal bit for bit and differ from the input; 1: bad arguments;
// 2: no instance; 3: the outputs differ; 4: no go file within a minute. Anything that ends
// the process otherwise (an abort, an X error exit) is the fault the tests look for.
#include "Lv2TestInstance.h"
#include "SampleComparison.h"
#include "TestSignals.h"

#include <sys/resource.h>
#include <iostream>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int signalLength = 48000;

struct Options
{
    rlim_t addressLimit = RLIM_INFINITY;
    int32_t announcedLength = blockSize;
    juce::File readyFile, goFile;
};

std::optional<Options> parse (int argc, char** argv)
{
    Options options;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        const auto hasValues = [&] (int count) { return i + count < argc; };

        if (argument == "--address-limit" && hasValues (1))
            options.addressLimit = (rlim_t) juce::String (argv[++i]).getLargeIntValue();
        else if (argument == "--announce" && hasValues (1))
            options.announcedLength = juce::String (argv[++i]).getIntValue();
        else if (argument == "--pause" && hasValues (2))
        {
            options.readyFile = juce::File (argv[++i]);
            options.goFile = juce::File (argv[++i]);
        }
        else
            return std::nullopt;
    }

    return options;
}

juce::AudioBuffer<float> stereoSignal()
{
    // Loud enough for the clipper to change it everywhere.
    const auto left = TestSignals::sine (signalLength, 1.4f, 110.0, sampleRate);
    const auto right = TestSignals::noise (signalLength, 1.2f, 7);
    juce::AudioBuffer<float> signal (2, signalLength);
    signal.copyFrom (0, 0, left.data(), signalLength);
    signal.copyFrom (1, 0, right.data(), signalLength);
    return signal;
}

void setControls (Lv2TestInstance& instance)
{
    for (const auto& [symbol, value] : { std::pair { "paramPunch", 70.0f }, { "paramClip", 60.0f }, { "paramIn", 3.0f } })
        instance.setControl (symbol, value);
}

bool waitForGo (const Options& options)
{
    options.readyFile.create();

    for (int waited = 0; waited < 60000; waited += 10)
    {
        if (options.goFile.existsAsFile())
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    return false;
}
}

int main (int argc, char** argv)
{
    const auto options = parse (argc, argv);

    if (! options)
    {
        std::cerr << "usage: " << argv[0] << " [--address-limit BYTES] [--announce LENGTH] [--pause READY GO]\n";
        return 1;
    }

    const rlimit limit { options->addressLimit, options->addressLimit };
    setrlimit (RLIMIT_AS, &limit);

    Lv2TestHost host;
    Lv2TestInstance edge (host, TARVOK_LV2_URI, sampleRate, blockSize, true, options->announcedLength);
    Lv2TestInstance ordinary (host, TARVOK_LV2_URI, sampleRate, blockSize);

    if (! edge.wasCreated() || ! ordinary.wasCreated())
    {
        std::cerr << "no instance\n";
        return 2;
    }

    setControls (edge);
    setControls (ordinary);
    edge.activate();
    ordinary.activate();

    const auto input = stereoSignal();
    const auto half = 47 * blockSize; // both instances see the same block boundaries
    juce::AudioBuffer<float> firstHalf (2, half), secondHalf (2, signalLength - half);

    for (int channel = 0; channel < 2; ++channel)
    {
        firstHalf.copyFrom (channel, 0, input, channel, 0, half);
        secondHalf.copyFrom (channel, 0, input, channel, half, signalLength - half);
    }

    const auto first = edge.process (firstHalf, blockSize);

    if (options->goFile != juce::File() && ! waitForGo (*options))
        return 4;

    const auto second = edge.process (secondHalf, blockSize);
    juce::AudioBuffer<float> output (2, signalLength);

    for (int channel = 0; channel < 2; ++channel)
    {
        output.copyFrom (channel, 0, first, channel, 0, half);
        output.copyFrom (channel, half, second, channel, 0, signalLength - half);
    }

    // Time for the message thread to meet whatever changed while the host paused.
    std::this_thread::sleep_for (std::chrono::milliseconds (300));

    const auto expected = ordinary.process (input, blockSize);
    const auto differing = countDifferingSamples (output, expected);
    std::cout << differing << " samples differ from an ordinary instance's output\n";
    return differing == 0 && countDifferingSamples (output, input) > 0 ? 0 : 3;
}
