/*
 * Runs the effect on generated signals and compares it with simpler ways to the same result: the
 * input itself, the clip filters alone, a second chain or a separate reference effect. The earlier
 * tests drive a bare chain through a runner that feeds equal channels, while the last two drive
 * the whole plug-in processor beside the reference. Filters, ramps and envelopes carry over
 * between calls, so both sides of a comparison need the same settings and the same sequence of
 * blocks.
 */
#include <gtest/gtest.h>
#include "dsp/TarvokProcessor.h"
#include "ReferenceEffect.h"
#include "SampleComparison.h"
#include "TestSignals.h"

#include <cstring>

namespace
{
constexpr int maxBlock = 256;

/** A prepared chain fed the same signal on both channels. */
struct ChainRunner
{
    // The chain is prepared for two channels even in the mono case; only the count passed to each
    // process call changes.
    explicit ChainRunner (int numChannels = 2) : channels (numChannels)
    {
        chain.prepare (juce::dsp::ProcessSpec { 44100.0, (juce::uint32) maxBlock, 2 });
    }

    // Works on copies and returns the left channel. The chain is not reset, so a second run
    // continues from the state the first one left. Each run also checks the right channel: equal
    // to the left in stereo, untouched in mono.
    std::vector<float> run (const std::vector<float>& input)
    {
        auto left = input, right = input;
        for (size_t start = 0; start < input.size(); start += maxBlock)
        {
            const auto n = (int) std::min ((size_t) maxBlock, input.size() - start);
            float* data[] = { left.data() + start, right.data() + start };
            chain.process (data, data, n, channels, channels);
        }
        // Bitwise, so that identical NaNs compare equal too.
        const auto& expectedRight = channels == 2 ? left : input;
        EXPECT_EQ (std::memcmp (right.data(), expectedRight.data(), right.size() * sizeof (float)), 0);
        return left;
    }

    int channels;
    TarvokProcessor chain;
};
}

TEST (EffectChain, DefaultsEqualTheClipFiltersClampedToTheCeiling)
{
    // A peak of 1.3 lies above the 0.99 ceiling, so the clamp has work to do.
    const auto input = TestSignals::sine (4096, 1.3f, 220.0, 44100.0);
    ChainRunner runner;
    auto reference = input;
    // Uses the runner's block size and compares exactly, so the chain's default gains, punch and
    // mix may not alter a single bit.
    TestSignals::ReferenceOversampler (maxBlock).process (reference, maxBlock, 0.99f);
    EXPECT_EQ (runner.run (input), reference);
}

TEST (EffectChain, ClipOffAndNoPunchIsBitExactPassThrough)
{
    const auto input = TestSignals::noise (3000, 1.5f, 21);
    ChainRunner runner;
    runner.chain.clip.setEnabled (false);
    // Exact equality also means that switching the clip off takes its filters out of the path, as
    // they would change the noise.
    EXPECT_EQ (runner.run (input), input);
}

TEST (EffectChain, HalfMixKeepsWetAndDryAlignedWithNoCombFiltering)
{
    // Below the ceiling both halves are the same filtered signal: any misalignment between
    // wet and dry would show as a difference from the filter path alone.
    const auto input = TestSignals::noise (8192, 0.3f, 31);
    ChainRunner runner;
    runner.chain.mixer.setMix (0.5f);
    const auto output = runner.run (input);

    auto reference = input;
    // Without a clamp level the reference only filters. The comparison need not wait for the mix
    // to settle: two equal signals weighted by shares that add up to one give that signal again.
    // The tolerance below covers the rounding of the two products and their sum.
    TestSignals::ReferenceOversampler (maxBlock).process (reference, maxBlock);
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_NEAR (output[i], reference[i], 1e-6f) << i;
}

TEST (EffectChain, ZeroMixGivesTheFilteredDryCopyUnclippedTimesOutputGain)
{
    const auto input = TestSignals::sine (4096, 2.0f, 330.0, 44100.0);
    ChainRunner runner;
    runner.chain.mixer.setMix (0.0f);
    runner.chain.outputGain.setGain (0.5f);
    runner.chain.prepare (juce::dsp::ProcessSpec { 44100.0, (juce::uint32) maxBlock, 2 }); // ramps end at once
    const auto output = runner.run (input);

    auto reference = input;
    TestSignals::ReferenceOversampler (maxBlock).process (reference, maxBlock);
    for (auto& s : reference)
        s *= 0.5f;
    EXPECT_EQ (output, reference);
    // A sine of 2.0 halved peaks near 1.0. Had the dry copy been clipped to 0.99 first, the peak
    // would be about 0.495.
    EXPECT_GT (TestSignals::peak (output), 0.99f);
}

TEST (EffectChain, DryCopyIsTakenBeforeTheInputGain)
{
    const auto input = TestSignals::sine (4096, 0.1f, 441.0, 44100.0);
    ChainRunner runner;
    runner.chain.clip.setEnabled (false);
    runner.chain.mixer.setMix (0.0f);
    // 20 dB is a factor of ten, which lifts the 0.1 sine to 1.0 on the wet path. The input level
    // is therefore measured after this gain, while the fully dry output stays at 0.1.
    runner.chain.inputGain.setGain (juce::Decibels::decibelsToGain (20.0f));
    runner.chain.prepare (juce::dsp::ProcessSpec { 44100.0, (juce::uint32) maxBlock, 2 });

    const auto output = runner.run (input);
    // At 44.1 kHz a 441 Hz period is 100 samples, so the last block of 256 holds full peaks and
    // its levels reach the sine's amplitude.
    EXPECT_NEAR (runner.chain.inputLevel, 1.0f, 0.01f);
    EXPECT_NEAR (runner.chain.outputLevel, 0.1f, 0.001f);
    EXPECT_EQ (output, input);
}

TEST (EffectChain, MonoBlockProcessesAndMeasuresOnlyChannelZero)
{
    const auto input = TestSignals::noise (1000, 0.8f, 41);
    ChainRunner mono (1);
    mono.chain.punch.setAttackAmount (4.5f);
    const auto monoOut = mono.run (input); // also checks channel 1 was left as it was

    ChainRunner stereo;
    stereo.chain.punch.setAttackAmount (4.5f);
    // Channel 0 must come out the same whether or not a second channel is processed, so neither
    // channel's punch or filter state may affect the other.
    EXPECT_EQ (monoOut, stereo.run (input));
}

TEST (EffectChain, EmptyBlockProcessesNothingAndZeroesLevels)
{
    ChainRunner runner;
    runner.run (TestSignals::constant (maxBlock, 0.5f));
    // Makes sure there is a level to clear; otherwise the zeros below could simply be the starting
    // values.
    ASSERT_GT (runner.chain.inputLevel, 0.0f);

    runner.chain.process (nullptr, nullptr, 0, 2, 2);
    EXPECT_EQ (runner.chain.inputLevel, 0.0f);
    EXPECT_EQ (runner.chain.outputLevel, 0.0f);
}

TEST (EffectChain, PunchBypassHoldsEnvelopesAndResumesFromThem)
{
    ChainRunner runner;
    runner.chain.punch.setAttackAmount (4.5f);
    runner.chain.clip.setEnabled (false);
    const auto hit = TestSignals::constant (maxBlock, 0.5f);
    runner.run (hit);

    // The first run has moved the envelopes, and these are the values the bypass must hold. They
    // are compared exactly, so even a slow decay during the bypassed block would fail.
    const auto fast = runner.chain.punch.shapers[0].fastEnvelope;
    const auto slow = runner.chain.punch.shapers[0].slowEnvelope;
    runner.chain.punch.setEnabled (false);
    EXPECT_EQ (runner.run (hit), hit);
    EXPECT_EQ (runner.chain.punch.shapers[0].fastEnvelope, fast);
    EXPECT_EQ (runner.chain.punch.shapers[0].slowEnvelope, slow);

    runner.chain.punch.setEnabled (true);
    const auto resumed = runner.run (hit);

    // The control chain runs the hit twice without a bypass. Its second run has to equal the
    // resumed one, as if the bypassed block had never happened.
    ChainRunner uninterrupted;
    uninterrupted.chain.punch.setAttackAmount (4.5f);
    uninterrupted.chain.clip.setEnabled (false);
    uninterrupted.run (hit);
    EXPECT_EQ (resumed, uninterrupted.run (hit));
}

TEST (EffectChain, NonFiniteBurstRecoversWithinOneBlock)
{
    ChainRunner runner;
    runner.chain.punch.setAttackAmount (4.5f);
    runner.chain.clip.classic.setMode (0);
    // At half mix both the wet and the dry path reach the output, so the state of each must
    // recover.
    runner.chain.mixer.setMix (0.5f);

    auto burst = TestSignals::noise (maxBlock, 0.5f, 51);
    burst[3] = std::numeric_limits<float>::infinity();
    burst[4] = std::numeric_limits<float>::quiet_NaN();
    runner.run (burst);

    // The bad values sit at samples 3 and 4 of the first block. The whole next block must be
    // finite from its first sample, so no filter, envelope or gain may still hold a NaN or
    // infinity.
    for (auto s : runner.run (TestSignals::noise (maxBlock, 0.5f, 52)))
        ASSERT_TRUE (std::isfinite (s));
}

TEST (EffectChain, WholeEffectMatchesThePlainReferenceBitForBit)
{
    // The product against the same effect computed with JUCE's oversamplers, the punch
    // stage one channel at a time and FloatVectorOperations' peaks, through random
    // automation of every parameter and random block lengths; levels included.
    QuelmoraTarvokVeskAudioProcessor product, referenceSettings;
    // The second processor supplies settings to the reference and is not asked to process a block
    // here, so it must receive each parameter change that the product gets.
    ReferenceEffect reference (referenceSettings);
    constexpr int maxHostBlock = 300;
    product.prepareToPlay (48000.0, maxHostBlock);
    reference.prepare (48000.0, maxHostBlock);

    const auto& ids = TarvokParameters::allIds;
    juce::Random random (99);
    juce::MidiBuffer midi;

    for (int block = 0; block < 400; ++block)
    {
        // About one block in three changes a parameter, and a quarter of those changes go to the
        // exact top of the range, which a random float below 1 does not reach.
        if (random.nextInt (3) == 0)
        {
            const auto* id = ids[(size_t) random.nextInt ((int) ids.size())];
            const auto normalised = random.nextInt (4) == 0 ? 1.0f : random.nextFloat();
            for (auto* processor : { &product, &referenceSettings })
                processor->parameters.getParameter (id)->setValueNotifyingHost (normalised);
        }

        const auto n = 1 + random.nextInt (maxHostBlock);
        // Every ninth block, starting with the first, has an amplitude in the denormal range; the
        // others lie between 0.05 and 3.05, so they fall on both sides of the ceiling.
        const auto amplitude = block % 9 == 0 ? 1.0e-39f : 0.05f + 3.0f * random.nextFloat();
        juce::AudioBuffer<float> productBlock (2, n);
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto samples = TestSignals::noise (n, amplitude, random.nextInt64());
            productBlock.copyFrom (channel, 0, samples.data(), n);
        }
        // The copy must be made before either side runs, because both work in place.
        auto referenceBlock = productBlock;

        product.processBlock (productBlock, midi);
        reference.process (referenceBlock);

        juce::String difference;
        // Stops at the first difference, since differing state would make later blocks differ too
        // and hide where it began.
        ASSERT_EQ (countDifferingSamples (productBlock, referenceBlock, &difference), 0) << "block " << block << ", " << difference;
        ASSERT_EQ (product.lastInputLevel.load(), reference.inputLevel) << "block " << block;
        ASSERT_EQ (product.lastOutputLevel.load(), reference.outputLevel) << "block " << block;
    }
}

TEST (EffectChain, ExtremeSamplesMatchThePlainReferenceBitForBitWithAndWithoutPunch)
{
    // Punch without attack only follows its envelopes inside the clip stage's pass, and with
    // attack shapes there one group ahead; both must give what the plain effect gives where
    // the input overflows the envelopes or is not finite. Blocks of every length from 1 up,
    // so that groups of four and the samples after them both meet such values, with the
    // drive both steady and ramping.
    struct Case
    {
        const char* name;
        float punch, clipMode;
        bool driveRamps;
    };

    const Case cases[] {
        { "no attack, hard, steady drive", 0.0f, 1.0f, false },
        { "no attack, soft, ramping drive", 0.0f, 0.0f, true },
        { "attack, soft, steady drive", 100.0f, 0.0f, false },
        { "attack, hard, ramping drive", 60.0f, 1.0f, true },
    };
    // The first two are finite but close to the largest float, about 3.4e38, so adding a few of
    // them overflows. The last one is a denormal.
    const float extremes[] { 3.0e38f, -3.4e38f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(), 1.0e30f, 2.0e-39f };

    for (const auto& testCase : cases)
    {
        QuelmoraTarvokVeskAudioProcessor product, referenceSettings;
        for (auto* processor : { &product, &referenceSettings })
        {
            for (const auto& [id, plain] : { std::pair { TarvokParameters::punch, testCase.punch },
                                             std::pair { TarvokParameters::clipMode, testCase.clipMode },
                                             std::pair { TarvokParameters::clip, 50.0f },
                                             std::pair { TarvokParameters::mix, 70.0f } })
            {
                auto* parameter = processor->parameters.getParameter (id);
                // The setter takes a value from 0 to 1, so the plain setting is converted through
                // the parameter's own range first.
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
            }
        }

        ReferenceEffect reference (referenceSettings);
        constexpr int maxHostBlock = 64;
        product.prepareToPlay (48000.0, maxHostBlock);
        reference.prepare (48000.0, maxHostBlock);
        juce::Random random (31);
        juce::MidiBuffer midi;

        for (int block = 0; block < 120; ++block)
        {
            // Alternating between 2.0 and 1.5 gives each block a target that differs from the one
            // before. Both processors get it, as the reference takes its settings from the second
            // one.
            if (testCase.driveRamps)
                for (auto* processor : { &product, &referenceSettings })
                    processor->chain.clip.classic.setDrive (block % 2 == 0 ? 2.0f : 1.5f);

            // Lengths run from 1 to 64 and then start again: block 63 has 64 samples, block 64 has
            // 1 and the last block, 119, has 56.
            const auto n = 1 + block % maxHostBlock;
            juce::AudioBuffer<float> productBlock (2, n);
            for (int channel = 0; channel < 2; ++channel)
            {
                // A run of one extreme value: a few huge samples in a row overflow the fast
                // envelope while the slow one stays finite.
                auto samples = TestSignals::noise (n, 0.8f, random.nextInt64());
                const auto extreme = extremes[random.nextInt ((int) std::size (extremes))];
                // Every third block gets a run of at most 16 equal values from a random start, cut
                // off at the block's end. The blocks between carry ordinary noise and show whether
                // both sides recover alike.
                if (block % 3 == 0)
                    for (auto i = random.nextInt (n), end = std::min (n, i + 16); i < end; ++i)
                        samples[(size_t) i] = extreme;
                productBlock.copyFrom (channel, 0, samples.data(), n);
            }
            auto referenceBlock = productBlock;

            product.processBlock (productBlock, midi);
            reference.process (referenceBlock);

            juce::String difference;
            // The comparison is by bits, so a NaN has to match in sign and payload as well, not
            // merely be a NaN on both sides.
            ASSERT_EQ (countDifferingSamples (productBlock, referenceBlock, &difference), 0)
                << testCase.name << ", block " << block << ", " << difference;
        }
    }
}
