#include <gtest/gtest.h>
#include "dsp/TarvokClipProcessor.h"
#include "ReferenceClipStage.h"

#include <cstring>

namespace
{
/** One stream of host blocks run through the stage and through its oracle. */
struct StreamCase
{
    const char* name;
    double sampleRate;
    int maxBlock;
    int numChannels;
    bool flushDenormals;
    juce::int64 seed;
    float (*softCurve) (float) = nullptr; // null: the stage's own tanh approximation
};

float halfScale (float x) { return 0.5f * x; }

const StreamCase streamCases[] {
    { "22k stereo ftz", 22050.0, 512, 2, true, 1 },
    { "44k mono ftz", 44100.0, 256, 1, true, 2 },
    { "48k stereo no-ftz", 48000.0, 1024, 2, false, 3 },
    { "96k mono no-ftz", 96000.0, 64, 1, false, 4 },
    { "192k stereo ftz", 192000.0, 2048, 2, true, 5 },
    { "384k stereo no-ftz", 384000.0, 333, 2, false, 6 },
    { "88k stereo tiny blocks", 88200.0, 5, 2, true, 7 },
    { "176k mono no-ftz", 176400.0, 4096, 1, false, 8 },
    { "44k stereo, another soft curve", 44100.0, 300, 2, true, 9, &halfScale },
};

/** Sets or clears flush-to-zero and denormals-are-zero for the scope, as a host might. */
class ScopedDenormalMode
{
public:
    explicit ScopedDenormalMode (bool flush) : saved (juce::FloatVectorOperations::areDenormalsDisabled())
    {
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (flush);
    }

    ~ScopedDenormalMode() { juce::FloatVectorOperations::disableDenormalisedNumberSupport (saved); }

private:
    bool saved;
};

/** Host-block material of the kinds that reach the stage: music-like noise at any level,
    silence, denormal-range signals, and bursts of NaN and infinity. */
void fillBlock (juce::Random& random, float* samples, int numSamples)
{
    const auto kind = random.nextInt (10);
    const auto amplitude = kind == 0 ? 0.0f
                         : kind == 1 ? 1.0e-39f
                         : kind == 2 ? 1.0e-36f
                                     : std::pow (10.0f, random.nextFloat() * 3.0f - 2.0f); // 0.01 .. 10

    for (int i = 0; i < numSamples; ++i)
        samples[i] = amplitude * (2.0f * random.nextFloat() - 1.0f);

    if (kind == 9)
    {
        const float bursts[] { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 3.0e38f };
        for (int n = random.nextInt (4); n >= 0; --n)
            samples[random.nextInt (numSamples)] = bursts[random.nextInt (5)];
    }
}

/** Bit for bit, except that a NaN equals any NaN. Where two NaNs meet in an addition, x86
    returns the first operand's, and compilers swap the operands of a sum freely, so the sign
    and payload of a NaN are not fixed even between two builds of JUCE's own scalar code. No
    finite result depends on them. */
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0 || (std::isnan (a) && std::isnan (b));
}

/** The stage in three forms fed identical data: the fused wet-and-dry pass, the separate
    wet and dry calls, and the oracle. */
class StreamRunner
{
public:
    explicit StreamRunner (const StreamCase& c) : streamCase (c), random (c.seed)
    {
        for (auto* clip : { &fused, &separate })
            clip->prepare (juce::dsp::ProcessSpec { c.sampleRate, (juce::uint32) c.maxBlock, 2 });
        reference.prepare (c.sampleRate, c.maxBlock);

        if (c.softCurve != nullptr)
        {
            fused.classic.curve = separate.classic.curve = c.softCurve;
            reference.setCurve (c.softCurve);
        }

        for (auto* buffers : { &fusedData, &separateData, &referenceData })
            buffers->setSize (4, c.maxBlock);
    }

    /** Runs one host block, maybe changing settings first and maybe split into several calls;
        returns a description of the first difference, or an empty string. */
    std::string runHostBlock (int blockIndex)
    {
        changeSettings();

        const auto length = 1 + random.nextInt (streamCase.maxBlock);
        for (int channel = 0; channel < 4; ++channel)
            fillBlock (random, referenceData.getWritePointer (channel), length);
        fusedData.makeCopyOf (referenceData, true);
        separateData.makeCopyOf (referenceData, true);

        for (int start = 0; start < length;)
        {
            const auto count = random.nextInt (3) == 0 ? 1 + random.nextInt (length - start) : length - start;
            if (! bypassed)
                processCall (start, count);
            start += count;
        }

        return firstDifference (blockIndex, length);
    }

private:
    void changeSettings()
    {
        if (random.nextInt (8) == 0)
            bypassed = ! bypassed;

        if (random.nextInt (4) == 0)
        {
            const int modes[] { 0, 0, 1, 1, 2, -1 };
            setOnAll ([mode = modes[random.nextInt (6)]] (auto& stage) { stage.setMode (mode); });
        }

        if (random.nextInt (3) == 0)
        {
            const auto gain = juce::Decibels::decibelsToGain (random.nextFloat() * 12.0f);
            setOnAll ([gain] (auto& stage) { stage.setDrive (gain); });
        }
    }

    template <typename Set>
    void setOnAll (Set&& set)
    {
        set (fused.classic);
        set (separate.classic);
        set (reference);
    }

    void processCall (int start, int count)
    {
        const auto ch = streamCase.numChannels;
        const auto channels = [start] (juce::AudioBuffer<float>& buffer, int first)
        {
            return std::array<float*, 2> { buffer.getWritePointer (first) + start, buffer.getWritePointer (first + 1) + start };
        };

        auto fusedWet = channels (fusedData, 0), fusedDry = channels (fusedData, 2);
        fused.processWithDry (fusedWet.data(), fusedDry.data(), count, ch);

        auto separateWet = channels (separateData, 0), separateDry = channels (separateData, 2);
        separate.process (separateWet.data(), separateWet.data(), count, ch, ch);
        separate.processDry (separateDry.data(), separateDry.data(), count, ch, ch);

        auto referenceWet = channels (referenceData, 0), referenceDry = channels (referenceData, 2);
        reference.process (referenceWet.data(), count, ch);
        reference.processDry (referenceDry.data(), count, ch);
    }

    std::string firstDifference (int blockIndex, int length) const
    {
        const char* laneNames[] { "wet left", "wet right", "dry left", "dry right" };

        for (const auto& [form, data] : { std::pair { "fused", &fusedData }, std::pair { "separate", &separateData } })
            for (int channel = 0; channel < 4; ++channel)
            {
                const auto* got = data->getReadPointer (channel);
                const auto* expected = referenceData.getReadPointer (channel);

                for (int i = 0; i < length; ++i)
                    if (! sameBits (got[i], expected[i]))
                        return std::string (form) + " " + laneNames[channel] + " differs in host block " + std::to_string (blockIndex)
                             + " at sample " + std::to_string (i) + " of " + std::to_string (length) + ": "
                             + std::to_string (got[i]) + " vs " + std::to_string (expected[i]);
            }

        return {};
    }

    const StreamCase& streamCase;
    juce::Random random;
    TarvokClipProcessor fused, separate;
    ReferenceClipStage reference;
    juce::AudioBuffer<float> fusedData, separateData, referenceData;
    bool bypassed = false;
};
}

TEST (OversamplingBank, ClipStageMatchesTwoJuceOversamplersBitForBit)
{
    for (const auto& streamCase : streamCases)
    {
        ScopedDenormalMode denormals (streamCase.flushDenormals);
        StreamRunner runner (streamCase);

        for (int block = 0; block < 60; ++block)
        {
            const auto difference = runner.runHostBlock (block);
            ASSERT_TRUE (difference.empty()) << streamCase.name << ": " << difference;
        }
    }
}

#if JUCE_USE_SSE_INTRINSICS
TEST (OversamplingBank, OracleClipsAsFloatVectorOperationsDoOnX86)
{
    // The oracle clips the same way on every CPU; on x86-64 that is JUCE's own clip, with
    // NaNs and infinities inside the groups of four and in the remainder.
    const float specials[] { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                             3.0e38f, -0.0f, 0.5f, -2.0f };
    juce::Random random (77);

    for (const auto numSamples : { 1, 3, 4, 7, 8, 13, 64 })
    {
        std::vector<float> input ((size_t) numSamples);
        for (auto& s : input)
            s = specials[random.nextInt (8)];

        auto expected = input, actual = input;
        juce::FloatVectorOperations::clip (expected.data(), expected.data(), -0.99f, 0.99f, numSamples);
        ReferenceClipStage::clipAsOnX86 (actual.data(), -0.99f, 0.99f, numSamples);
        EXPECT_EQ (std::memcmp (expected.data(), actual.data(), input.size() * sizeof (float)), 0) << numSamples;
    }
}
#endif
