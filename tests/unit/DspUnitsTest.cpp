/*
 * Tests the gain, mix and base processing units and the denormal guard directly, without the
 * effect around them. Constant input makes the output trace the ramp itself, so the sample on
 * which a ramp lands can be read from the data. The ramp tests prepare a unit first, then set a
 * target and run blocks, because an unprepared unit jumps straight to its target.
 */
#include <gtest/gtest.h>
#include <vrx_framework/vrx_framework.h>
#include "TestSignals.h"

namespace
{
/** Runs a unit in place over one channel, in blocks of the given size. */
void runInBlocks (juce::VRXProcessorBase& unit, std::vector<float>& samples, int blockSize,
                  const std::vector<float>* dry = nullptr)
{
    // The last block is cut to what remains: 540 samples in blocks of 512 give 512 and then 28.
    // Without a dry signal the input pointer equals the output pointer, so the unit works in
    // place.
    for (size_t start = 0; start < samples.size(); start += (size_t) blockSize)
    {
        const auto n = (int) std::min ((size_t) blockSize, samples.size() - start);
        float* out[] = { samples.data() + start };
        const float* in[] = { dry != nullptr ? dry->data() + start : samples.data() + start };
        unit.process (in, out, n, 1, 1);
    }
}

// The expected landing sample for one rate. At 44.1 kHz, 10 ms is 441 samples and the ramp is
// expected to land on the 440th.
struct RampCase { double sampleRate; int rampSamples; };

/** A ramp from 1 down to 0.5 whose last step lands on the given sample (counting from 1). */
void expectRampDownEndsAt (const std::vector<float>& samples, int lastRampSample)
{
    // The target must be hit exactly, not approached, and no earlier than stated: for 440, index
    // 439 holds 0.5 and index 438 is still above it.
    EXPECT_EQ (samples[(size_t) lastRampSample - 1], 0.5f);
    EXPECT_GT (samples[(size_t) lastRampSample - 2], 0.5f);
}
}

class GainRamp : public ::testing::TestWithParam<RampCase> {};

TEST_P (GainRamp, ReachesTargetExactlyAfterRampInEqualSteps)
{
    const auto [sampleRate, rampSamples] = GetParam();
    juce::VRXGainProcessor gain;
    gain.prepare (sampleRate, 512);
    gain.setGain (0.5f);

    auto samples = TestSignals::constant (rampSamples + 100, 1.0f);
    runInBlocks (gain, samples, 512);

    expectRampDownEndsAt (samples, rampSamples);
    EXPECT_EQ (samples.back(), 0.5f);

    // For 440 samples the step is -0.5 / 440, about -0.001136. The loop stops one short of the
    // landing sample, whose exact value is checked above.
    const auto step = samples[1] - samples[0];
    EXPECT_NEAR (step, -0.5f / (float) rampSamples, 1e-6f);
    for (int i = 2; i < rampSamples - 1; ++i)
        ASSERT_NEAR (samples[(size_t) i] - samples[(size_t) i - 1], step, 1e-6f) << i;
}

INSTANTIATE_TEST_SUITE_P (SampleRates, GainRamp,
                          ::testing::Values (RampCase { 44100.0, 440 }, RampCase { 48000.0, 479 }, RampCase { 96000.0, 959 }));

TEST (GainRamp, SameTargetTwiceDoesNotRestartTheRamp)
{
    juce::VRXGainProcessor gain;
    gain.prepare (44100.0, 100);
    gain.setGain (0.5f);

    auto samples = TestSignals::constant (600, 1.0f);
    for (size_t start = 0; start < samples.size(); start += 100)
    {
        // Repeats the target before each block of 100. If that restarted the ramp, it could not
        // land on sample 440, which lies inside the fifth block.
        gain.setGain (0.5f);
        float* out[] = { samples.data() + start };
        gain.process (out, out, 100, 1, 1);
    }

    expectRampDownEndsAt (samples, 440);
}

TEST (GainRamp, UnpreparedUnitJumpsAndSilentChannelsStillAdvance)
{
    juce::VRXGainProcessor unprepared;
    unprepared.setGain (0.25f);
    auto samples = TestSignals::constant (4, 1.0f);
    runInBlocks (unprepared, samples, 4);
    EXPECT_EQ (samples, TestSignals::constant (4, 0.25f));

    juce::VRXGainProcessor prepared;
    prepared.prepare (44100.0, 512);
    prepared.setGain (0.5f);
    prepared.process (nullptr, nullptr, 220, 0, 0); // half the ramp with no channels
    auto rest = TestSignals::constant (300, 1.0f);
    runInBlocks (prepared, rest, 512);
    // 220 of the 440 ramp samples passed in the call without channels, so 220 remain.
    expectRampDownEndsAt (rest, 220);
}

TEST (GainRamp, NoSamplesReadsWritesAndAdvancesNothing)
{
    juce::VRXGainProcessor gain;
    gain.prepare (44100.0, 512);
    gain.setGain (0.5f);
    float sample = 1.0f;
    float* out[] = { &sample };
    // Zero and negative counts come with valid pointers, so a stray write would show in the
    // sample. The full 440-sample ramp below then shows that neither call advanced it.
    gain.process (out, out, 0, 1, 1);
    gain.process (out, out, -5, 1, 1);
    EXPECT_EQ (sample, 1.0f);

    auto samples = TestSignals::constant (441, 1.0f);
    runInBlocks (gain, samples, 512);
    expectRampDownEndsAt (samples, 440);
}

TEST (MixRamp, FadesToTheDrySignalOver2205SamplesAt44k)
{
    juce::VRXMixProcessor mixer;
    mixer.prepare (44100.0, 4096);
    mixer.setMix (0.0f);

    const auto dry = TestSignals::constant (3000, 0.25f);
    auto wet = TestSignals::constant (3000, 1.0f);
    runInBlocks (mixer, wet, 4096, &dry);

    // Index 2203 is the 2204th sample, the last one before the landing. From index 2204 on, the
    // output must equal the dry value exactly, with no trace of the wet signal left.
    EXPECT_GT (wet[2203], 0.25f);
    for (size_t i = 2204; i < wet.size(); ++i)
        ASSERT_EQ (wet[i], 0.25f) << i;
}

TEST (MixRamp, HalfMixAveragesWetAndDry)
{
    juce::VRXMixProcessor mixer;
    mixer.setMix (0.5f); // unprepared: applies at once
    const auto dry = TestSignals::noise (64, 0.5f, 1);
    auto wet = TestSignals::noise (64, 0.5f, 2);
    // The run overwrites the wet buffer, so the expected average needs a copy of its earlier
    // content.
    const auto wetBefore = wet;
    runInBlocks (mixer, wet, 64, &dry);

    for (size_t i = 0; i < wet.size(); ++i)
        ASSERT_FLOAT_EQ (wet[i], wetBefore[i] * 0.5f + dry[i] * 0.5f);
}

namespace
{
class RecordingUnit : public juce::VRXProcessorBase
{
public:
    void process (const float* const*, float* const*, int, int, int) override {}
    void processSample (float& sample, int channel) override
    {
        // Stores the value before adding one, so the call list shows what was read and the buffers
        // show what was written back.
        calls.push_back ({ channel, sample });
        sample += 1.0f;
    }

    std::vector<std::pair<int, float>> calls;
};

class PlainUnit : public juce::VRXProcessorBase
{
public:
    void process (const float* const*, float* const*, int, int, int) override {}
};
}

TEST (ProcessorBase, ProcessSamplesVisitsChannelZeroFirstAndWritesBack)
{
    std::vector<std::vector<float>> data { { 0, 1, 2, 3 }, { 10, 11, 12, 13 }, { 20, 21, 22, 23 } };
    float* channels[] = { data[0].data(), data[1].data(), data[2].data() };

    RecordingUnit unit;
    unit.processSamples (channels, 4, 3, 3);

    ASSERT_EQ (unit.calls.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
    {
        // Twelve calls are three channels of four samples in turn. Call 5, for example, is channel
        // 1, sample 1, with the value 10 + 1 = 11.
        EXPECT_EQ (unit.calls[i].first, (int) i / 4);
        EXPECT_EQ (unit.calls[i].second, (float) ((i / 4) * 10 + i % 4));
    }
    EXPECT_EQ (data[2][3], 24.0f);

    // A unit without its own per-sample method must leave the data as it is. The snapshot is taken
    // here because the first unit has already raised each value by one.
    const auto before = data;
    PlainUnit plain;
    plain.processSamples (channels, 4, 3, 3);
    EXPECT_EQ (data, before);
}

TEST (ProcessorBase, PrepareSetsCommonFieldsAndEnabledGatesTheHook)
{
    PlainUnit unit;
    EXPECT_FALSE (unit.prepared);
    EXPECT_EQ (unit.blockSize, 64);

    unit.prepare (juce::dsp::ProcessSpec { 96000.0, 256, 2 });
    EXPECT_TRUE (unit.prepared);
    EXPECT_EQ (unit.sampleRate, 96000.0);
    EXPECT_DOUBLE_EQ (unit.samplePeriod, 1.0 / 96000.0);
    EXPECT_EQ (unit.blockSize, 256);

    struct HookCounter : public PlainUnit
    {
        void processHook (const float* const*, float* const*, int, int, int) override { ++calls; }
        int calls = 0;
    } counter;

    // The first call counts because a new unit starts enabled; the second must not reach the hook,
    // which leaves one call in total.
    counter.processIfEnabled (nullptr, nullptr, 0, 0, 0);
    counter.setEnabled (false);
    counter.processIfEnabled (nullptr, nullptr, 0, 0, 0);
    EXPECT_EQ (counter.calls, 1);
}

TEST (DenormalMode, ProcessBlocksGuardFlushesDenormalInputsAndResultsThenRestores)
{
    // processBlock's guard: MXCSR's FTZ and DAZ on x86-64, FPCR's FZ on arm64, set for the
    // scope whether the thread had them or not, and the thread's own mode back afterwards.
    // On x86-64 a thread may also have only one of the two, which the guard must not take
    // for both.
    // Each by its product's bits, as a comparison too reads a denormal as zero where inputs
    // are flushed: a denormal times 2^30 is a normal result, zero only where denormal inputs
    // read as zero; the square of 1e-20 is a denormal result, zero only where such results are
    // flushed.
    volatile float denormal = 1.0e-40f, twoToThe30 = 0x1p30f, small = 1.0e-20f;
    // Looks at the bits, so negative zero would not count as zero.
    const auto isZero = [] (float x)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &x, sizeof (bits));
        return bits == 0;
    };
    // The operands are volatile, so each product is computed at run time in the thread's current
    // mode. Constants could be folded while compiling and would then say nothing about that mode.
    const auto flushesInputs = [&] { return isZero (denormal * twoToThe30); };
    const auto flushesResults = [&] { return isZero (small * small); };

    struct ThreadMode { const char* name; bool flushInputs, flushResults; };
    std::vector<ThreadMode> threadModes { { "neither", false, false }, { "both", true, true } };
   #if JUCE_USE_SSE_INTRINSICS
    threadModes.push_back ({ "results only (FTZ)", false, true });
    threadModes.push_back ({ "inputs only (DAZ)", true, false });
    const auto setThreadMode = [] (const ThreadMode& mode)
    {
        // Clears both flags before setting the wanted ones, so nothing of the previous mode
        // remains and the other control bits are kept. "Results only" ends with 0x8000 set and
        // 0x0040 clear.
        _mm_setcsr ((_mm_getcsr() & ~0x8040u) | (mode.flushInputs ? 0x0040u : 0u) | (mode.flushResults ? 0x8000u : 0u));
    };
   #else
    const auto setThreadMode = [] (const ThreadMode& mode)
    {
        // One switch covers both flags here, so passing the input flag is enough: the two modes in
        // this branch have equal flags.
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (mode.flushInputs);
    };
   #endif

    for (const auto& mode : threadModes)
    {
        setThreadMode (mode);
        // Confirms that the starting mode took effect; otherwise the checks after the scope would
        // compare with a mode the thread never had.
        ASSERT_EQ (flushesInputs(), mode.flushInputs) << mode.name;
        ASSERT_EQ (flushesResults(), mode.flushResults) << mode.name;

        {
            const juce::VRXScopedNoDenormals noDenormals;
            EXPECT_TRUE (flushesInputs()) << mode.name << ": a denormal input reads as zero";
            EXPECT_TRUE (flushesResults()) << mode.name << ": a denormal result becomes zero";
        }

        EXPECT_EQ (flushesInputs(), mode.flushInputs) << mode.name << ": the thread's mode is back";
        EXPECT_EQ (flushesResults(), mode.flushResults) << mode.name;
    }

    // The mode belongs to the thread and would otherwise carry over into tests that run later on
    // it.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
}
