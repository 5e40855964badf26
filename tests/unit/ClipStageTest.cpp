/*
 * Checks the clip stage through its output: the 0.99 ceiling, the soft and hard modes, the drive
 * ramp, the dry path and recovery from NaN. Tests build a StereoBlockRunner, change settings on
 * its clip member and push a generated signal through run. Where the filtered signal must match
 * exactly, the expected samples come from ReferenceOversampler, fed in the same block sizes so
 * that both filters see the same sequence of calls.
 */
#include <gtest/gtest.h>
#include "dsp/TarvokClipProcessor.h"
#include "TestSignals.h"

#include <cstring>

namespace
{
constexpr int maxBlock = 512;

// Prepares the clip in the constructor, so a setting changed afterwards acts on a prepared stage.
// Filter state and ramps carry over from one run call to the next.
struct StereoBlockRunner
{
    explicit StereoBlockRunner (double sampleRate = 44100.0)
    {
        clip.prepare (juce::dsp::ProcessSpec { sampleRate, (juce::uint32) maxBlock, 2 });
    }

    /** Processes the same signal on both channels; returns channel 0 (channel 1 is checked equal). */
    std::vector<float> run (const std::vector<float>& input, int blockSize = maxBlock)
    {
        auto left = input, right = input;
        for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
        {
            // The last block may be shorter: 5000 samples in blocks of 300 give sixteen full
            // blocks and one of 200.
            const auto n = (int) std::min ((size_t) blockSize, input.size() - start);
            float* channels[] = { left.data() + start, right.data() + start };
            clip.process (channels, channels, n, 2, 2);
        }
        // Bitwise, so that identical NaNs compare equal too.
        EXPECT_EQ (std::memcmp (left.data(), right.data(), left.size() * sizeof (float)), 0);
        return left;
    }

    TarvokClipProcessor clip;
};
}

TEST (ClipStage, OutputNeverExceedsTheCeilingInEitherModeAtAnyDrive)
{
    for (const auto mode : { 0, 1 })
        for (const auto drive : { 1.0f, 2.0f, juce::Decibels::decibelsToGain (12.0f) })
            for (const auto amplitude : { 1.0f, 10.0f })
            {
                StereoBlockRunner runner;
                runner.clip.classic.setMode (mode);
                runner.clip.classic.setDrive (drive);
                const auto output = runner.run (TestSignals::sine (8192, amplitude, 997.0, 44100.0));
                EXPECT_LE (TestSignals::peak (output), 0.99f) << "mode " << mode << " drive " << drive << " amp " << amplitude;
                // A muted output would pass the ceiling check, so a lower bound goes with it.
                EXPECT_GT (TestSignals::peak (output), 0.5f);
            }
}

TEST (ClipStage, SoftCurveStaysFiniteForHugeInputs)
{
    // A host's float buffers may carry peaks far above full scale; the rational tanh
    // overflows beyond about 3e5 unless its input is limited.
    StereoBlockRunner runner;
    runner.clip.classic.setMode (0);
    runner.clip.classic.setDrive (4.0f);
    runner.clip.prepare (juce::dsp::ProcessSpec { 44100.0, (juce::uint32) maxBlock, 2 });
    // The seventh power of 1e6 is 1e42, beyond the float limit of about 3.4e38, so an unlimited
    // input would overflow in the rational formula.
    const auto output = runner.run (TestSignals::sine (2048, 1.0e6f, 997.0, 44100.0));
    for (auto s : output)
        ASSERT_TRUE (std::isfinite (s));
    EXPECT_LE (TestSignals::peak (output), 0.99f);
    EXPECT_GT (TestSignals::peak (output), 0.9f);
}

TEST (ClipStage, SubCeilingMaterialInHardModeEqualsTheFilterPathAlone)
{
    // Amplitude 0.4 leaves ample room below 0.99, so the ceiling should not touch a sample and the
    // comparison can be exact.
    const auto input = TestSignals::noise (5000, 0.4f, 11);
    StereoBlockRunner runner;
    const auto output = runner.run (input, 300);

    auto reference = input;
    TestSignals::ReferenceOversampler (maxBlock).process (reference, 300);
    EXPECT_EQ (output, reference);
    EXPECT_NE (output, input); // the filters delay and colour it
}

TEST (ClipStage, OtherModesShapeNothingButStillFilterAndClip)
{
    const auto input = TestSignals::sine (4096, 2.0f, 440.0, 44100.0);
    StereoBlockRunner runner;
    runner.clip.classic.setMode (2);
    const auto output = runner.run (input);

    auto reference = input;
    TestSignals::ReferenceOversampler filtersOnly (maxBlock);
    // With the default clampLevel of 0 the reference just filters; the limit that follows stands
    // for the final clip.
    filtersOnly.process (reference, maxBlock);
    for (auto& s : reference)
        s = juce::jlimit (-0.99f, 0.99f, s);
    EXPECT_EQ (output, reference);
}

TEST (ClipStage, SoftModeIsTheTanhCurveAndDiffersFromHard)
{
    const auto input = TestSignals::sine (4096, 0.9f, 440.0, 44100.0);
    StereoBlockRunner soft, hard;
    soft.clip.classic.setMode (0);
    const auto softOut = soft.run (input);
    const auto hardOut = hard.run (input);
    EXPECT_LT (TestSignals::peak (softOut), TestSignals::peak (hardOut));
    EXPECT_NEAR (TestSignals::peak (softOut), std::tanh (0.9f), 0.02f);
    // At 10 the approximation gives about 1.009, so this tells it apart from both the true tanh
    // and a curve held at 1.
    EXPECT_EQ (soft.clip.classic.curve (10.0f), juce::dsp::FastMathApproximations::tanh (10.0f));
}

TEST (ClipStage, DriveRampsOver2205SamplesAt44k)
{
    StereoBlockRunner runner;
    runner.clip.classic.setDrive (juce::Decibels::decibelsToGain (12.0f));
    // 2205 samples are 50 ms at 44.1 kHz. After 2204 the ramp must still run, and the single
    // sample that follows must end it.
    runner.run (TestSignals::constant (2204, 0.0f));
    EXPECT_TRUE (runner.clip.classic.drive.isSmoothing());
    runner.run (TestSignals::constant (1, 0.0f), 1);
    EXPECT_FALSE (runner.clip.classic.drive.isSmoothing());
    EXPECT_FLOAT_EQ (runner.clip.classic.drive.getCurrentValue(), juce::Decibels::decibelsToGain (12.0f));
}

TEST (ClipStage, SilenceInGivesSilenceOut)
{
    for (const auto mode : { 0, 1 })
    {
        StereoBlockRunner runner;
        runner.clip.classic.setMode (mode);
        runner.clip.classic.setDrive (3.0f);
        EXPECT_EQ (runner.run (TestSignals::constant (2048, 0.0f)), TestSignals::constant (2048, 0.0f));
    }
}

TEST (ClipStage, DryPathOfAMonoBlockUsesOnlyChannelZero)
{
    TarvokClipProcessor clip;
    clip.prepare (juce::dsp::ProcessSpec { 44100.0, 256, 2 });
    auto dry = TestSignals::noise (256, 0.5f, 5);
    auto reference = dry;
    // Just one pointer is supplied, so the call must not look for a second channel although the
    // clip was prepared for two.
    float* channels[] = { dry.data() };
    clip.processDry (channels, channels, 256, 1, 1);

    TestSignals::ReferenceOversampler (256).process (reference, 256);
    EXPECT_EQ (dry, reference);
}

TEST (ClipStage, NonFiniteBurstRecoversWithinOneBlock)
{
    for (const auto mode : { 0, 1 })
    {
        StereoBlockRunner runner;
        runner.clip.classic.setMode (mode);
        auto burst = TestSignals::noise (maxBlock, 0.5f, 9);
        burst[100] = std::numeric_limits<float>::quiet_NaN();
        burst[200] = -std::numeric_limits<float>::infinity();
        runner.run (burst);

        // The filters are recursive: a NaN kept in their state would spread into this finite
        // block.
        const auto after = runner.run (TestSignals::noise (maxBlock, 0.5f, 10));
        for (auto s : after)
            ASSERT_TRUE (std::isfinite (s)) << "mode " << mode;
        // Finite silence would not count as recovery.
        EXPECT_GT (TestSignals::peak (after), 0.1f);
    }
}
