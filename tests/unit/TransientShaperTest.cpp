/*
 * Checks a transient shaper, and the stage that holds two of them, on generated signals while
 * reading their envelope fields directly. The shape helper runs one mono block through a shaper
 * the caller keeps, so whatever a test feeds first sets the envelopes the next block starts from.
 * The last test holds the stage's two-channel pass against two separate shapers, block after
 * block.
 */
#include <gtest/gtest.h>
#include "dsp/TarvokPunchProcessor.h"
#include "TestSignals.h"

#include <cstring>

namespace
{
// Shapes a copy of the samples in place, with the same pointers as input and output, so the
// caller's signal stays intact. The shaper is a reference and keeps its envelopes between calls.
std::vector<float> shape (VRX::TransientShaperModelAProcessor& shaper, std::vector<float> samples)
{
    float* channels[] = { samples.data() };
    shaper.process (channels, channels, (int) samples.size(), 1, 1);
    return samples;
}
}

TEST (TransientShaper, ZeroAttackIsBitExactPassThrough)
{
    VRX::TransientShaperModelAProcessor shaper;
    const auto input = TestSignals::noise (4096, 1.0f, 7);
    EXPECT_EQ (shape (shaper, input), input);
    EXPECT_GT (shaper.slowEnvelope, 0.0f); // the envelopes run even at zero attack
}

TEST (TransientShaper, UnitStepLiftsTheAttackThenSettlesAtUnity)
{
    VRX::TransientShaperModelAProcessor shaper;
    shaper.setAttackAmount (4.5f);
    // The input is a constant 1, so each output sample is the gain itself.
    const auto gains = shape (shaper, TestSignals::constant (2000, 1.0f));

    EXPECT_NEAR (gains[0], 1.896f, 0.001f);
    const auto peakAt = std::max_element (gains.begin(), gains.end()) - gains.begin();
    EXPECT_EQ (peakAt, 40); // the 41st sample
    EXPECT_NEAR (gains[40], 9.40f, 0.01f);

    // Still lifted at index 1219 and exactly 1 from 1220 on: the two checks together pin the
    // sample where the lift ends.
    EXPECT_GT (gains[1219], 1.0f);
    for (size_t i = 1220; i < gains.size(); ++i) // from sample 1221 on, counting from 1
        ASSERT_EQ (gains[i], 1.0f) << i;
}

TEST (TransientShaper, SteadySineSettlesAtUnityGain)
{
    // Above a few hundred hertz: slower sines let the fast envelope reach 2A at each peak,
    // above the slow envelope's 3A x 2/pi, so their peaks are lifted slightly.
    for (const auto frequency : { 1000.0, 5000.0 })
    {
        VRX::TransientShaperModelAProcessor shaper;
        shaper.setAttackAmount (4.5f);
        const auto input = TestSignals::sine (44100, 0.5f, frequency, 44100.0);
        const auto output = shape (shaper, input);
        for (size_t i = 22050; i < input.size(); ++i)
            ASSERT_EQ (output[i], input[i]) << frequency << " Hz at " << i;
    }
}

TEST (TransientShaper, SilenceStaysSilentWhileEnvelopesDecay)
{
    VRX::TransientShaperModelAProcessor shaper;
    shaper.setAttackAmount (4.5f);
    shape (shaper, TestSignals::constant (100, 0.5f));
    const auto slowBefore = shaper.slowEnvelope;

    EXPECT_EQ (shape (shaper, TestSignals::constant (512, 0.0f)), TestSignals::constant (512, 0.0f));
    EXPECT_LT (shaper.slowEnvelope, slowBefore);
    EXPECT_GE (shaper.slowEnvelope, 0.0f);
}

TEST (TransientShaper, NonFiniteInputClearsTheEnvelopesAtTheBlockEnd)
{
    VRX::TransientShaperModelAProcessor shaper;
    shaper.setAttackAmount (4.5f);
    auto burst = TestSignals::constant (64, 0.5f);
    burst[10] = std::numeric_limits<float>::infinity();
    burst[20] = std::numeric_limits<float>::quiet_NaN();
    shape (shaper, burst);

    // The block after the burst must equal that of a shaper that has heard nothing, so no trace of
    // the burst may remain in the envelopes.
    const auto after = shape (shaper, TestSignals::noise (256, 0.5f, 3));
    for (auto s : after)
        ASSERT_TRUE (std::isfinite (s));

    VRX::TransientShaperModelAProcessor fresh;
    fresh.setAttackAmount (4.5f);
    EXPECT_EQ (after, shape (fresh, TestSignals::noise (256, 0.5f, 3)));
}

TEST (PunchStage, MonoUsesOnlyTheFirstShaperAndPrepareKeepsEnvelopes)
{
    TarvokPunchProcessor punch;
    punch.setAttackAmount (4.5f);
    auto samples = TestSignals::constant (32, 1.0f);
    // A mono pass must not touch the second pointer, as there are no samples behind it.
    float* channels[] = { samples.data(), nullptr };
    punch.process (channels, channels, 32, 1, 1);

    EXPECT_GT (punch.shapers[0].fastEnvelope, 0.0f);
    EXPECT_EQ (punch.shapers[1].fastEnvelope, 0.0f);
    EXPECT_EQ (punch.shapers[1].slowEnvelope, 0.0f);

    const auto fast = punch.shapers[0].fastEnvelope;
    // The rate is checked on one shaper and the block size on the other, so the spec has to reach
    // both.
    punch.prepare (juce::dsp::ProcessSpec { 96000.0, 128, 2 });
    EXPECT_EQ (punch.shapers[0].fastEnvelope, fast);
    EXPECT_EQ (punch.shapers[0].sampleRate, 96000.0);
    EXPECT_EQ (punch.shapers[1].blockSize, 128);
}

TEST (PunchStage, StereoPassMatchesOneShaperPerChannelBitForBit)
{
    // The stage shapes both channels in one vector pass, or without attack only follows
    // them; each channel must equal its own shaper run alone, over blocks of any length,
    // through NaN and infinity, runs of huge samples that overflow the fast envelope, and in
    // denormal range.
    const std::array<float, 2> attacks[] { { 4.5f, 1.25f }, { 0.0f, 0.0f }, { 0.0f, 2.0f } };

    for (const auto& attack : attacks)
    {
        // Seeded anew for each attack pair, so every pair meets the same blocks and a failure can
        // be repeated.
        juce::Random random (17);
        TarvokPunchProcessor stage;
        std::array<VRX::TransientShaperModelAProcessor, 2> alone;
        for (size_t ch = 0; ch < 2; ++ch)
        {
            stage.shapers[ch].setAttackAmount (attack[ch]);
            alone[ch].setAttackAmount (attack[ch]);
        }

        for (int block = 0; block < 200; ++block)
        {
            const auto n = random.nextInt (70);
            // 1.0e-39 is below the smallest normal float, about 1.18e-38, so the noise of every
            // fifth block is denormal.
            const auto amplitude = block % 5 == 0 ? 1.0e-39f : 2.0f;
            std::array<std::vector<float>, 2> together;
            for (auto& channel : together)
            {
                channel = TestSignals::noise (n, amplitude, random.nextInt64());
                // Blocks 0, 14 and 28 get an infinity, blocks 7, 21 and 35 a NaN. n is tested
                // first because nextInt needs a range above zero.
                if (n > 0 && block % 7 == 0)
                    channel[(size_t) random.nextInt (n)] = block % 2 == 0 ? std::numeric_limits<float>::infinity()
                                                                          : std::numeric_limits<float>::quiet_NaN();
                // Up to 12 samples, cut off at the block's end: with n = 20 and a start at 15,
                // samples 15 to 19.
                if (n > 0 && block % 11 == 0)
                    for (auto i = random.nextInt (n), end = std::min (n, i + 12); i < end; ++i)
                        channel[(size_t) i] = 3.0e38f;
            }

            float* channels[] = { together[0].data(), together[1].data() };
            // Must come before the stage runs, because the stage overwrites these samples.
            std::array<std::vector<float>, 2> expected { shape (alone[0], together[0]), shape (alone[1], together[1]) };
            stage.process (channels, channels, n, 2, 2);

            for (size_t ch = 0; ch < 2; ++ch)
            {
                // Bytes are compared because == would reject equal NaNs and accept -0 for 0.
                ASSERT_TRUE (n == 0 || std::memcmp (together[ch].data(), expected[ch].data(), (size_t) n * sizeof (float)) == 0)
                    << "attack " << attack[0] << "/" << attack[1] << ", block " << block << " channel " << ch;
                // Envelopes carry over into the next block, so a difference here is caught in the
                // block where it arises, even if the samples still agree.
                ASSERT_EQ (std::memcmp (&stage.shapers[ch].slowEnvelope, &alone[ch].slowEnvelope, sizeof (float)), 0);
                ASSERT_EQ (std::memcmp (&stage.shapers[ch].fastEnvelope, &alone[ch].fastEnvelope, sizeof (float)), 0);
            }
        }
    }
}
