/*
 * Drives the effect chain through a fixed table of scenarios and turns what comes out into lists
 * of floats that can be written, read back and compared bit for bit. runAll gives each scenario a
 * fixed seed; run then draws block lengths, automation and samples from that one random stream,
 * sends each block through runBlock and appends its samples and levels. Two machines are
 * comparable only if they make the same draws in the same order, so an added or moved draw changes
 * everything after it and calls for a new expected file.
 */
#include "DspOutputScenarios.h"
#include "processor/TarvokAudioPath.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace DspOutputScenarios
{
namespace
{
/** The plain values of the product's parameters that reach the chain. */
struct Settings
{
    // The order of these fields matters: the table and randomSettings fill them by position, as
    // input, output, mix, punch, clip, mode, punchOn, clipOn. A shorter list such as { 0, 0, 100,
    // 100, 100, 0 } leaves both switches on.
    float inputDecibels = 0.0f, outputDecibels = 0.0f, mixPercent = 100.0f;
    float punchPercent = 0.0f, clipPercent = 0.0f;
    int clipMode = 1;
    bool punchOn = true, clipOn = true;
};

enum class Signal { noise, ramp, nonFiniteBursts, denormalRange, silenceThenSteps };

struct Scenario
{
    const char* name;
    double sampleRate;
    int maxBlock, numChannels;
    bool flushDenormals;
    Signal signal;
    // With randomAutomation set, automated is ignored and only start is used, for the settings
    // before the first random change.
    Settings start, automated; // automated: set halfway through, while ramps run
    bool randomAutomation = false;
    int numInputChannels = 0; // 0: as many as output channels

    int inputs() const { return numInputChannels > 0 ? numInputChannels : numChannels; }
};

const Scenario scenarios[] {
    { "defaults, hard, 44k stereo, ftz", 44100.0, 256, 2, true, Signal::noise, {}, {} },
    { "soft, full drive and punch, 48k stereo, ftz", 48000.0, 512, 2, true, Signal::noise,
      { 0, 0, 100, 100, 100, 0 }, { 0, 0, 100, 100, 100, 0 } },
    { "soft, no ftz, denormal range", 48000.0, 333, 2, false, Signal::denormalRange,
      { 6, 0, 100, 80, 50, 0 }, { -6, 3, 60, 20, 100, 0 } },
    { "hard, ftz, denormal range", 44100.0, 128, 2, true, Signal::denormalRange,
      { 6, 0, 100, 80, 50, 1 }, { -6, 3, 60, 20, 100, 1 } },
    { "soft, half mix, ftz, non-finite bursts", 44100.0, 256, 2, true, Signal::nonFiniteBursts,
      { 0, 0, 50, 100, 70, 0 }, { 0, 0, 50, 100, 70, 0 } },
    { "hard, no ftz, non-finite bursts", 96000.0, 1024, 2, false, Signal::nonFiniteBursts,
      { 10, -10, 100, 50, 100, 1 }, { 10, -10, 100, 50, 100, 1 } },
    { "punch only, mono, 96k, ftz", 96000.0, 64, 1, true, Signal::noise,
      { 0, 0, 100, 100, 0, 1, true, false }, { 0, 0, 100, 30, 0, 1, true, false } },
    { "clip only, no curve (mode 2), no ftz", 44100.0, 300, 2, false, Signal::noise,
      { 0, 0, 100, 0, 100, 2, false, true }, { 0, 0, 100, 0, 100, 2, false, true } },
    { "ramp, gains and mix automated, soft, ftz", 44100.0, 512, 2, true, Signal::ramp,
      { -20, 20, 30, 0, 0, 0 }, { 20, -20, 100, 60, 100, 0 } },
    { "steps from silence, punch and hard clip, mono, no ftz", 22050.0, 97, 1, false, Signal::silenceThenSteps,
      { 0, 0, 100, 100, 40, 1 }, { 0, 0, 0, 100, 40, 1 } },
    { "random automation of every setting, 48k stereo, ftz", 48000.0, 300, 2, true, Signal::noise,
      {}, {}, true },
    { "random automation, no ftz, non-finite bursts", 88200.0, 200, 2, false, Signal::nonFiniteBursts,
      {}, {}, true },
    { "random automation, ftz, denormal range, mono", 44100.0, 150, 1, true, Signal::denormalRange,
      {}, {}, true },
    { "mono in, stereo out, soft, ftz", 44100.0, 256, 2, true, Signal::noise,
      { 0, 0, 80, 60, 60, 0 }, { 3, -3, 40, 60, 90, 0 }, false, 1 },
};

// Counted per channel. The ramp and the automation point at sample 3000 are derived from it, so
// changing it changes the outputs of the scenarios.
constexpr int samplesPerScenario = 6000;

// Turns plain values into the units the chain takes: mix 40 becomes 0.4, punch 80 becomes an
// attack amount of 3.6, and clip 50 becomes 6 dB of drive, a gain of about 2.
void apply (TarvokProcessor& chain, const Settings& s)
{
    using juce::Decibels;
    chain.inputGain.setGain (Decibels::decibelsToGain (s.inputDecibels));
    chain.outputGain.setGain (Decibels::decibelsToGain (s.outputDecibels));
    chain.mixer.setMix (s.mixPercent / 100.0f);
    chain.punch.setAttackAmount (s.punchPercent * 4.5f / 100.0f);
    chain.punch.setEnabled (s.punchOn);
    chain.clip.classic.setDrive (Decibels::decibelsToGain (s.clipPercent * 12.0f / 100.0f));
    chain.clip.classic.setMode (s.clipMode);
    chain.clip.setEnabled (s.clipOn);
}

Settings randomSettings (juce::Random& random)
{
    // One draw in four gives exactly 100, an end point that nextFloat, which stays below 1, would
    // not reach.
    const auto percent = [&random] { return random.nextInt (4) == 0 ? 100.0f : 100.0f * random.nextFloat(); };
    const auto decibels = [&random] { return 40.0f * random.nextFloat() - 20.0f; };
    // Braces evaluate their elements from left to right, so the draws happen in the same order
    // with every compiler. Arguments of an ordinary function call would not promise that.
    return { decibels(), decibels(), percent(), percent(), percent(), random.nextInt (3),
             random.nextInt (4) != 0, random.nextInt (4) != 0 };
}

float randomNoise (juce::Random& random, float amplitude) { return amplitude * (2.0f * random.nextFloat() - 1.0f); }

/** One channel's sample at stream position i; channels differ through the random stream. */
float sampleOf (Signal signal, juce::Random& random, int i, float blockAmplitude)
{
    // The number of draws depends on the signal: ramp and silenceThenSteps take none, so there
    // both channels carry the same samples.
    switch (signal)
    {
        case Signal::noise:
            return randomNoise (random, blockAmplitude);
        case Signal::ramp:
            // Rises from -2 at sample 0 through 0 at sample 3000 to just under 2 at the end,
            // whatever the block boundaries are, because i counts from the start of the scenario.
            return -2.0f + 4.0f * (float) i / (float) samplesPerScenario;
        case Signal::nonFiniteBursts:
        {
            // Kinds 0, 1 and 2 come up about 3 times in 64 samples; the rest is ordinary noise, so
            // the chain also has to carry on after a non-finite sample.
            const auto kind = random.nextInt (64);
            if (kind == 0) return std::numeric_limits<float>::quiet_NaN();
            if (kind == 1) return std::numeric_limits<float>::infinity();
            if (kind == 2) return -std::numeric_limits<float>::infinity();
            return randomNoise (random, blockAmplitude);
        }
        // The block amplitude is unused here. Each sample draws its own, between 0.01 and 4.01
        // times the smallest normal number, so normal and denormal values mix within a block.
        case Signal::denormalRange:
            // Around the smallest normal number, where flush-to-zero acts on inputs and results.
            return randomNoise (random, std::numeric_limits<float>::min() * (0.01f + 4.0f * random.nextFloat()));
        case Signal::silenceThenSteps:
            // Silence and steps alternate every 700 samples: 0 up to 699, 0.25 from 700, 0 from
            // 1400, 0.5 from 2100, then 0.75 from 3500 and 1.0 from 4900.
            return (i / 700) % 2 == 0 ? 0.0f : 0.25f * (float) (1 + (i / 1400) % 4);
    }
    return 0.0f;
}

/** Clears flush-to-zero and denormals-are-zero for the scope, as on a thread that never set them. */
class ScopedDenormalsAllowed
{
public:
    ScopedDenormalsAllowed() { juce::FloatVectorOperations::disableDenormalisedNumberSupport (false); }
    ~ScopedDenormalsAllowed() { juce::FloatVectorOperations::disableDenormalisedNumberSupport (saved); }

private:
    // Initialised before the constructor's body runs, so it holds the caller's mode and not the
    // one set there.
    bool saved = juce::FloatVectorOperations::areDenormalsDisabled();
};

/** One host block through the processor's audio path, which flushes denormals as
    processBlock does (juce::ScopedNoDenormals: MXCSR's FTZ and DAZ on x86-64, FPCR's FZ on
    arm64); without flush-to-zero, straight through the chain, as the units run for a caller
    that sets none. Returns the block's levels. */
TarvokAudioPath::Levels runBlock (const Scenario& scenario, TarvokAudioPath& path, TarvokProcessor& chain,
                                  juce::AudioBuffer<float>& block)
{
    // Covers both branches: the audio path has to switch flushing on by itself, and the direct
    // call runs without it even if the calling thread had it on.
    const ScopedDenormalsAllowed denormalsAllowed;
    const auto outs = scenario.numChannels;
    if (scenario.flushDenormals)
        return path.process (block, scenario.inputs(), outs).value_or (TarvokAudioPath::Levels {});

    // Works in place on the block. Inputs and outputs are both given as outs, so numInputChannels
    // has an effect only in scenarios that flush denormals, as the mono-in one does.
    chain.process (block.getArrayOfReadPointers(), block.getArrayOfWritePointers(), block.getNumSamples(), outs, outs);
    return { chain.inputLevel, chain.outputLevel };
}

Output run (const Scenario& scenario, juce::int64 seed)
{
    juce::Random random (seed);
    TarvokProcessor chain;
    TarvokAudioPath path (chain);
    apply (chain, scenario.start);
    path.prepare (scenario.sampleRate, scenario.maxBlock);

    // The audio path also takes host blocks longer than it was prepared for.
    const auto longestBlock = scenario.flushDenormals ? 2 * scenario.maxBlock : scenario.maxBlock;
    Output output { scenario.name, {} };

    for (int start = 0; start < samplesPerScenario;)
    {
        // At least one sample and never past the end. With maxBlock 256, a flushing scenario draws
        // up to 512 and the last block is cut to what remains.
        const auto n = std::min (1 + random.nextInt (longestBlock), samplesPerScenario - start);
        // Random scenarios change their settings before about one block in three. The others
        // change once, before the block that contains sample 3000: start 2900 with n 200
        // qualifies, since 2900 <= 3000 < 3100, and the next block at 3100 no longer does.
        if (scenario.randomAutomation && random.nextInt (3) == 0)
            apply (chain, randomSettings (random));
        else if (! scenario.randomAutomation && start <= samplesPerScenario / 2 && samplesPerScenario / 2 < start + n)
            apply (chain, scenario.automated);

        // 0.01 .. 10, weighted to quiet blocks; no library function, so that both machines
        // feed the chain the same bytes.
        const auto cube = [] (float x) { return x * x * x; };
        // A draw of 0.5 gives 0.01 + 9.99 * 0.125, about 1.26, so half of the blocks stay below
        // that.
        const auto amplitude = 0.01f + 9.99f * cube (random.nextFloat());
        // Both channels exist and are filled even in mono scenarios; only the first numChannels
        // are recorded below.
        juce::AudioBuffer<float> block (2, n);
        for (int i = 0; i < n; ++i)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, i, sampleOf (scenario.signal, random, start + i, amplitude));

        const auto levels = runBlock (scenario, path, chain, block);

        // Values are stored block by block, not interleaved: a stereo block of 100 samples adds
        // 100 of the first channel, 100 of the second and two levels, 202 in all. That is how to
        // find the place of an index reported by compare.
        for (int channel = 0; channel < scenario.numChannels; ++channel)
            output.values.insert (output.values.end(), block.getReadPointer (channel), block.getReadPointer (channel) + n);
        output.values.push_back (levels.input);
        output.values.push_back (levels.output);
        start += n;
    }
    return output;
}

std::uint32_t bitsOf (float x)
{
    // Comparing bits tells 0.0 from -0.0, which == treats as equal. Copying the bytes is the
    // defined way to see them.
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

/** Bit for bit, except that a NaN equals any NaN: a NaN that an operation creates (infinity
    minus infinity) has the sign bit set on x86-64 and clear on arm64. */
bool same (float a, float b)
{
    return bitsOf (a) == bitsOf (b) || (std::isnan (a) && std::isnan (b));
}
}

std::vector<Output> runAll()
{
    std::vector<Output> outputs;
    // The seed is the row's position counted from 1, so a row inserted in the middle gives all
    // later rows another random stream.
    juce::int64 seed = 1;
    for (const auto& scenario : scenarios)
        outputs.push_back (run (scenario, seed++));
    return outputs;
}

// Each output is its name, a newline, a 32-bit count and the raw floats, in the machine's own byte
// order. A name must not contain a newline, since read ends it there.
void write (const std::vector<Output>& outputs, const std::string& path)
{
    std::ofstream file (path, std::ios::binary);
    for (const auto& output : outputs)
    {
        const auto count = (std::uint32_t) output.values.size();
        file << output.name << '\n';
        file.write (reinterpret_cast<const char*> (&count), sizeof (count));
        file.write (reinterpret_cast<const char*> (output.values.data()), (std::streamsize) (count * sizeof (float)));
    }
}

std::vector<Output> read (const std::string& path)
{
    std::ifstream file (path, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg give the size. It gives -1 for a file that did not open,
    // which becomes 0 here; the loop below then reads nothing and the result is empty.
    const auto fileSize = std::max<std::streamoff> (0, file.tellg());
    file.seekg (0);
    std::vector<Output> outputs;
    Output output;
    std::uint32_t count = 0;

    while (std::getline (file, output.name) && file.read (reinterpret_cast<char*> (&count), sizeof (count)))
    {
        // A damaged count must not size the buffer: no more values than the rest of the file holds.
        if ((std::uint64_t) count * sizeof (float) > (std::uint64_t) (fileSize - file.tellg()))
            return {};

        // A count of 0 is valid: nothing is read and the output is kept without values. The check
        // above multiplies in 64 bits, so a count of 0xffffffff asks for about 17 GB and is
        // refused instead of wrapping round to a small size.
        output.values.resize (count);
        if (! file.read (reinterpret_cast<char*> (output.values.data()), (std::streamsize) (count * sizeof (float))))
            return {};
        outputs.push_back (output);
    }
    return outputs;
}

// Lists of different length are still compared as far as both go, so one report shows the missing
// scenarios and the differing values together.
std::string compare (const std::vector<Output>& expected, const std::vector<Output>& actual)
{
    std::ostringstream difference;
    if (expected.size() != actual.size())
        difference << expected.size() << " scenarios expected, " << actual.size() << " run\n";

    for (size_t s = 0; s < std::min (expected.size(), actual.size()); ++s)
    {
        const auto& e = expected[s].values;
        const auto& a = actual[s].values;
        if (expected[s].name != actual[s].name || e.size() != a.size())
        {
            difference << "scenario " << s << ": \"" << expected[s].name << "\" with " << e.size()
                       << " values expected, \"" << actual[s].name << "\" with " << a.size() << " run\n";
            // Values at equal positions no longer correspond once the name or length differs, so
            // they are not compared.
            continue;
        }

        // The increment is reached only for a differing pair, and its old value is 0 only for the
        // first one, so first is set once while the count goes on.
        size_t numDifferent = 0, first = 0;
        for (size_t i = 0; i < e.size(); ++i)
            if (! same (e[i], a[i]) && numDifferent++ == 0)
                first = i;

        // One line per scenario, with the bits in hex because two floats can differ in the last
        // bit and print alike. std::dec restores decimal for the counts of later lines.
        if (numDifferent > 0)
            difference << "\"" << expected[s].name << "\": " << numDifferent << " of " << e.size()
                       << " values differ, first at " << first << ": expected 0x" << std::hex << bitsOf (e[first])
                       << " (" << e[first] << "), got 0x" << bitsOf (a[first]) << std::dec << " (" << a[first] << ")\n";
    }
    return difference.str();
}
}
