/*
 * Runs the LV2 plug-in block by block as a host would, with its controls moving, and checks that
 * no forbidden call is made on the audio path and that the output stays finite. Each host case
 * gets its own instance. Only the control writes and run() stand inside the real-time region,
 * while set-up, state saves and output checks stay outside it.
 */
#include "Lv2TestInstance.h"
#include "RealtimeGuardedTest.h"

namespace
{
struct ControlSweep
{
    const char* symbol;
    std::array<float, 3> values;
};

// Each control steps through values from its whole range, the switches on and off.
const ControlSweep sweeps[] {
    { "paramIn", { -20.0f, 0.0f, 20.0f } },  { "paramOut", { 20.0f, -20.0f, 0.0f } },
    { "paramMix", { 0.0f, 100.0f, 37.0f } }, { "paramPunch", { 100.0f, 0.0f, 55.0f } },
    { "paramPunchBypass", { 1.0f, 0.0f, 1.0f } }, { "paramClip", { 100.0f, 20.0f, 0.0f } },
    { "paramClipMode", { 0.0f, 1.0f, 0.0f } }, { "paramClipBypass", { 0.0f, 1.0f, 1.0f } },
};

// No entry of blockLengths may exceed longestBlock, the number of input samples the test fills.
struct HostCase
{
    const char* description;
    const char* uri;
    int longestBlock;
    bool announceBlockLength;
    std::vector<int> blockLengths;
};

const HostCase hostCases[] {
    { "stereo, announced 512", TARVOK_LV2_URI, 512, true, { 512, 1, 0, 511, 3, 256 } },
    { "mono, announced 512", TARVOK_LV2_MONO_URI, 512, true, { 512, 1, 0, 511, 3, 256 } },
    // Without an announced length the plug-in prepares for its fallback and takes longer blocks in pieces.
    { "stereo, nothing announced", TARVOK_LV2_URI, 10000, false, { 10000, 4096, 4097, 1, 0, 64 } },
};

class Lv2RealtimeTest : public RealtimeGuardedTest
{
protected:
    // Outlives the instances, which are local to the test's loop.
    Lv2TestHost host;
};
}

TEST_F (Lv2RealtimeTest, RunWithEveryControlMovingAndTheHostsBypassMakesNoForbiddenCall)
{
    // 48 blocks go through six lengths eight times. The bypass falls on blocks 6, 13, 20, 27, 34
    // and 41, which is once on each length.
    constexpr int numBlocks = 48;

    for (const auto& hostCase : hostCases)
    {
        SCOPED_TRACE (hostCase.description);
        Lv2TestInstance instance (host, hostCase.uri, 48000.0, hostCase.longestBlock, hostCase.announceBlockLength);
        ASSERT_TRUE (instance.wasCreated());

        // Looked up before the region, since growing the vector allocates. A null pointer must end
        // the test here, as the loop writes through them all.
        std::vector<float*> controls;
        for (const auto& sweep : sweeps)
            controls.push_back (instance.findControlValue (sweep.symbol));
        auto* enabled = instance.findControlValue ("enabled");
        ASSERT_EQ (std::count (controls.begin(), controls.end(), nullptr), 0);
        ASSERT_NE (enabled, nullptr);

        // The fixed seed repeats the same noise, from -1 to just below 1, in every run.
        juce::Random random (17);
        for (int channel = 0; channel < instance.getNumChannels(); ++channel)
            for (int i = 0; i < hostCase.longestBlock; ++i)
                instance.getInput (channel)[i] = 2.0f * random.nextFloat() - 1.0f;

        instance.activate();
        int nonFinite = 0;

        for (int block = 0; block < numBlocks; ++block)
        {
            const auto length = hostCase.blockLengths[(size_t) block % hostCase.blockLengths.size()];
            {
                RealtimeGuard::Scope realtime;

                // Each control is one step ahead of the one before: in block 4 the first three
                // take values 1, 2 and 0.
                for (size_t i = 0; i < controls.size(); ++i)
                    *controls[i] = sweeps[i].values[(size_t) (block + (int) i) % 3];

                *enabled = block % 7 == 6 ? 0.0f : 1.0f;
                instance.run (length);
            }

            // A host's save tells the parameters' listeners, and the next run refreshes the chain.
            if (block % 8 == 7)
                lilv_state_free (instance.saveState());

            // Only the samples of this block are checked; an empty block adds nothing.
            for (int channel = 0; channel < instance.getNumChannels(); ++channel)
                for (int i = 0; i < length; ++i)
                    nonFinite += std::isfinite (instance.getOutput (channel)[i]) ? 0 : 1;
        }

        EXPECT_EQ (nonFinite, 0);
    }
}
