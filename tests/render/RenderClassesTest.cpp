/*
 * Exercises the classes behind an offline render one at a time, from parsing options to putting
 * the finished file in place. Refusals arrive as TarvokRenderFailure exceptions, which exitCodeOf
 * turns into numbers that tables of cases can compare. The statistics tests that need audio push
 * it through feed, which hands blocks of both signals to the chunk threads and finishes them
 * before any figure is read. Loudness is held against tones of known level and against a single
 * libebur128 state. The thread tests make starts and jobs fail on purpose, and the file tests work
 * in temporary folders.
 */
#include <gtest/gtest.h>
#include "TarvokAudioFiles.h"
#include "TarvokAutomation.h"
#include "TarvokDemoSignal.h"
#include "TarvokParallelJobs.h"
#include "TarvokLevelEnvelope.h"
#include "TarvokLoudnessMeter.h"
#include "TarvokRenderFailure.h"
#include "TarvokRenderOptions.h"
#include "TarvokRenderStats.h"
#include "TarvokSafeOutputFile.h"
#include "ThreadStartFault.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"
#include <ebur128.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// One row of the table below. The expected value is in the parameter's own units, and an empty
// optional means that the text must be refused.
struct TextCase
{
    const char* parameterId;
    const char* text;
    std::optional<float> plain;
};

class TextToPlainValue : public ::testing::TestWithParam<TextCase> {};

// Returns the exit code carried by the failure that the action throws, or 0 if it returns
// normally. Exceptions of other types pass through and fail the test, so they cannot be mistaken
// for a refusal.
int exitCodeOf (const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const TarvokRenderFailure& failure)
    {
        return failure.exitCode;
    }
    return 0;
}
}

TEST_P (TextToPlainValue, MatchesWhatTheParameterTakes)
{
    const auto [parameterId, text, plain] = GetParam();
    QuelmoraTarvokVeskAudioProcessor processor;
    auto* parameter = TarvokParameterSettings::find (processor, parameterId);
    ASSERT_NE (parameter, nullptr);

    EXPECT_EQ (TarvokParameterSettings::parsePlainValue (*parameter, text), plain) << parameterId << " \"" << text << "\"";
}

// Values out of range are refused, not clamped: paramIn takes 20 but neither 20.5 nor 21, while
// 2.5 is in range and is rounded to 3. Blanks around a number and a plus sign are accepted; a
// unit, empty text and nan are not. A choice takes its name in upper or lower case or its index,
// so HARD and 1 both give 1, and 0.5 is no index.
INSTANTIATE_TEST_SUITE_P (
    AllKinds, TextToPlainValue,
    ::testing::Values (TextCase { "paramIn", "-20", -20.0f },        TextCase { "paramIn", "20", 20.0f },
                       TextCase { "paramIn", " 3 ", 3.0f },          TextCase { "paramIn", "+4", 4.0f },
                       TextCase { "paramIn", "20.5", std::nullopt }, TextCase { "paramIn", "21", std::nullopt },
                       TextCase { "paramIn", "2.5", 3.0f },  TextCase { "paramIn", "3dB", std::nullopt },
                       TextCase { "paramIn", "", std::nullopt },     TextCase { "paramIn", "nan", std::nullopt },
                       TextCase { "paramMix", "0", 0.0f },           TextCase { "paramMix", "-1", std::nullopt },
                       TextCase { "paramClipMode", "soft", 0.0f },   TextCase { "paramClipMode", "HARD", 1.0f },
                       TextCase { "paramClipMode", "1", 1.0f },      TextCase { "paramClipMode", "2", std::nullopt },
                       TextCase { "paramClipMode", "0.5", std::nullopt },
                       TextCase { "paramPunchBypass", "off", 0.0f }, TextCase { "paramPunchBypass", "On", 1.0f },
                       TextCase { "paramClipBypass", "0", 0.0f },    TextCase { "paramClipBypass", "yes", std::nullopt }));

TEST (RenderOptions, ParametersApplyInCommandLineOrderAsNormalisedValues)
{
    // paramClip is set twice, to 40 by its own option and to 50 by --set, and the later one must
    // win: on its range of 0 to 100 that is 0.5 normalised. After the bare -- an argument is an
    // input even if it starts with hyphens, so --odd-name.wav is a file.
    const auto options = TarvokRenderOptions::parse ({ "--clip", "40", "in.wav", "--set", "paramClip=50", "--mix=25",
                                                       "--clip-off", "--", "--odd-name.wav" });
    QuelmoraTarvokVeskAudioProcessor processor;
    options.parameters.applyTo (processor);

    EXPECT_EQ (options.inputs, juce::StringArray ({ "in.wav", "--odd-name.wav" }));
    EXPECT_FLOAT_EQ (processor.parameters.getParameter ("paramClip")->getValue(), 0.5f);
    EXPECT_FLOAT_EQ (processor.parameters.getParameter ("paramMix")->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (processor.parameters.getParameter ("paramClipBypass")->getValue(), 0.0f);
}

TEST (RenderOptions, MalformedCommandLinesAreUsageErrors)
{
    // A missing value, an empty one, letters after a number and a value given to a switch that
    // takes none, as in --force=yes, all end in the same exit code. parse alone must refuse them,
    // before a processor exists.
    const juce::StringArray lines[] = { { "--block" }, { "--block", "65537" }, { "--block", "12x" }, { "--bits", "8" },
                                        { "--set", "paramClip" }, { "--force=yes" }, { "-x" }, { "--jobs" }, { "--jobs", "0" },
                                        { "--jobs", "257" }, { "--jobs", "-2" }, { "--plot" }, { "--automate" }, { "--json=yes" },
                                        { "--match-dry=1" }, { "--preset", "" }, { "--preset=" }, { "--state", "" },
                                        { "-o", "" }, { "--automate", "" } };
    for (const auto& line : lines)
        EXPECT_EQ (exitCodeOf ([&line] { TarvokRenderOptions::parse (line); }), TarvokRenderFailure::usageError)
            << line.joinIntoString (" ");
}

//==============================================================================
struct BitDepthCase
{
    int sourceBits;
    bool sourceIsFloat;
    int requested;
    const char* output;
    int expected; // 0: refused as a usage error
};

class OutputBitDepth : public ::testing::TestWithParam<BitDepthCase> {};

TEST_P (OutputBitDepth, KeepsTheSourcesResolutionUnlessAsked)
{
    const auto [sourceBits, sourceIsFloat, requestedBits, output, expected] = GetParam();
    const auto requested = requestedBits; // a lambda cannot capture a structured binding before C++20
    TarvokDemoSignal source;
    source.bitsPerSample = (unsigned int) sourceBits;
    source.usesFloatingPointData = sourceIsFloat;

    TarvokAudioFiles files;
    const juce::File target ("/tmp/" + juce::String (output));
    auto& format = files.formatFor (target);

    int chosen = 0;
    // A refusal throws before the assignment and leaves chosen at 0, the table's mark for a usage
    // error. The exit code is compared separately, so that a failure of another kind does not pass
    // as the expected refusal.
    const auto exitCode = exitCodeOf ([&] { chosen = TarvokAudioFiles::chooseBitDepth (requested, source, format, target); });

    EXPECT_EQ (exitCode == 0 ? chosen : 0, expected) << sourceBits << (sourceIsFloat ? " float" : "") << " -> " << output;
    EXPECT_EQ (exitCode, expected == 0 ? TarvokRenderFailure::usageError : 0);
}

// Without a request the source's depth is kept where it can be: 32-bit float stays 32 in WAV but
// becomes 24 in FLAC and AIFF. An 8-bit source rises to 16, and 32-bit integers drop to 24 even in
// WAV. A request is never lowered silently: 32 for FLAC or AIFF is refused.
INSTANTIATE_TEST_SUITE_P (
    Formats, OutputBitDepth,
    ::testing::Values (BitDepthCase { 32, true, 0, "x.wav", 32 },   BitDepthCase { 32, true, 0, "x.flac", 24 },
                       BitDepthCase { 32, true, 0, "x.aiff", 24 },  BitDepthCase { 16, false, 0, "x.wav", 16 },
                       BitDepthCase { 8, false, 0, "x.wav", 16 },   BitDepthCase { 24, false, 0, "x.flac", 24 },
                       BitDepthCase { 32, false, 0, "x.wav", 24 },  BitDepthCase { 16, false, 32, "x.wav", 32 },
                       BitDepthCase { 24, false, 16, "x.aif", 16 }, BitDepthCase { 16, false, 32, "x.flac", 0 },
                       BitDepthCase { 16, false, 32, "x.aiff", 0 }));

//==============================================================================
namespace
{
/** Feeds both signals to the stats' counters and meters through the render's chunk threads. */
void feed (TarvokRenderStats& stats, const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
           int threads = 0, int blockSize = 512)
{
    TarvokChunkThreads chunkThreads ({ input.getNumChannels(), output.getNumChannels() }, stats.getFeeds(), threads, blockSize);
    auto view = [] (const juce::AudioBuffer<float>& audio, int start, int length)
    {
        // The returned buffer refers to the caller's samples and copies none, so it is valid only
        // while that audio lives. JUCE's constructor wants non-const pointers, hence the cast;
        // nothing may be written through the view.
        return juce::AudioBuffer<float> (const_cast<float* const*> (audio.getArrayOfReadPointers()), audio.getNumChannels(), start, length);
    };

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, input.getNumSamples() - start);
        // Both signals are written for the same stretch before advance moves on by its length. The
        // loop counts the input's samples alone, so the output must be at least as long or its
        // view would run past the end.
        chunkThreads.write (TarvokRenderStats::inputSignal, view (input, start, length), length);
        chunkThreads.write (TarvokRenderStats::outputSignal, view (output, start, length), length);
        chunkThreads.advance (length);
    }
    chunkThreads.finish();
}
}

TEST (RenderStats, ClipLightsCountRisingEdgesOfFullScaleBlocksAndKeepWhenTheyWereLit)
{
    TarvokRenderStats stats (2, 2, 48000.0, {});
    // Six blocks of 100 samples. Counting from 0, the input reaches 1.0 in blocks 1, 2 and 5,
    // which makes two rising edges and the ranges 100 to 300 and 500 to 600, ends excluded. The
    // output does so in blocks 2, 3 and 5. Exactly 1.0 lights the clip light, 0.999 does not, and
    // a second loud block in a row extends a range without adding to the count.
    const std::pair<float, float> levels[] = { { 0.5f, 0.2f }, { 1.0f, 0.3f }, { 1.4f, 1.0f }, { 0.9f, 1.2f },
                                               { 0.999f, 0.2f }, { 1.0f, 1.0f } };
    for (const auto& [in, out] : levels)
        stats.addLevels (in, out, 100);

    EXPECT_EQ (stats.getInputClipCount(), 2);
    EXPECT_EQ (stats.getOutputClipCount(), 2);
    EXPECT_EQ (stats.getInputClipRanges(), TarvokRenderStats::Ranges ({ { 100, 300 }, { 500, 600 } }));
    EXPECT_EQ (stats.getOutputClipRanges(), TarvokRenderStats::Ranges ({ { 200, 400 }, { 500, 600 } }));
}

TEST (RenderStats, EnvelopeIsTheRmsOfEachSliceWhateverTheBlocks)
{
    // 10 ms of a full-scale square, then 10 ms at half of it, fed in uneven blocks.
    TarvokLevelEnvelope envelope (2, 48000.0);
    // Blocks of 70 samples do not line up with the change of level at sample 480, which falls
    // inside the block from 420 to 490. The last block holds only 50 samples, so the length passed
    // to add, not the buffer's size, must decide what counts.
    juce::AudioBuffer<float> block (2, 70);
    for (int start = 0; start < 960; start += 70)
    {
        const auto length = juce::jmin (70, 960 - start);
        for (int index = 0; index < length; ++index)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, index, ((start + index) % 2 == 0 ? 1.0f : -1.0f) * (start + index < 480 ? 1.0f : 0.5f));
        envelope.add (block, length);
    }

    EXPECT_NEAR (envelope.rmsDecibels (0.0, 0.01), 0.0, 1.0e-9);
    EXPECT_NEAR (envelope.rmsDecibels (0.01, 0.02), -6.02, 0.01);
    // Energies are averaged, not decibels: (1 + 0.25) / 2 = 0.625, or -2.04 dB, where the mean of
    // 0 and -6.02 dB would be -3.01.
    EXPECT_NEAR (envelope.rmsDecibels (0.0, 0.02), 10.0 * std::log10 (0.625), 1.0e-9);
    EXPECT_EQ (envelope.rmsDecibels (0.5, 0.6), -HUGE_VAL);
    EXPECT_DOUBLE_EQ (envelope.getLengthSeconds(), 0.02);
}

TEST (RenderStats, PeaksAndRmsChangeCoverAllChannels)
{
    juce::AudioBuffer<float> input (2, 4), output (2, 4);
    input.clear();
    output.clear();
    input.setSample (1, 2, -0.5f);  // the peak is on the second channel
    // Twice the input at the only sample that is not zero. The RMS doubles too, however many
    // samples it is taken over, so the change is 6.02 dB.
    output.setSample (1, 2, 1.0f);

    TarvokRenderStats stats (2, 2, 48000.0, {});
    feed (stats, input, output);

    EXPECT_FLOAT_EQ (stats.getInputPeak(), 0.5f);
    EXPECT_FLOAT_EQ (stats.getOutputPeak(), 1.0f);
    ASSERT_TRUE (stats.getRmsChangeDecibels().has_value());
    EXPECT_NEAR (*stats.getRmsChangeDecibels(), 6.02, 0.01);

    juce::AudioBuffer<float> silence (2, 4);
    silence.clear();
    // Against a silent input a change in level has no finite value, so both changes are absent,
    // while the input's loudness itself reads minus infinity.
    TarvokRenderStats fromSilence (2, 2, 48000.0, {});
    feed (fromSilence, silence, output);
    EXPECT_FALSE (fromSilence.getRmsChangeDecibels().has_value());
    EXPECT_FALSE (fromSilence.getLoudnessGain().has_value());
    EXPECT_EQ (fromSilence.getInputLoudness().integratedLufs, -HUGE_VAL);
}

//==============================================================================
// Reference signals in the manner of EBU Tech 3341 (loudness, true peak) and 3342 (range).
namespace
{
struct Tone
{
    // The level is that of the sine's crest, not of its RMS: -6 becomes an amplitude of 0.501. The
    // phase is in radians.
    double seconds, frequency, levelDbfs, phase = 0.0;
};

// Plays the tones one after another, without gaps, into both channels of one meter and reads it
// once at the end. A block never spans two tones, as the last one of each tone is cut short.
TarvokLoudnessMeter::Reading measure (const std::vector<Tone>& tones, int blockSize = 1000)
{
    const auto sampleRate = 48000.0;
    TarvokLoudnessMeter meter (2, sampleRate);
    juce::AudioBuffer<float> block (2, blockSize);

    for (const auto& tone : tones)
    {
        const auto amplitude = std::pow (10.0, tone.levelDbfs / 20.0);
        const auto length = (int) (tone.seconds * sampleRate);
        for (int start = 0; start < length; start += blockSize)
        {
            const auto numSamples = juce::jmin (blockSize, length - start);
            for (int index = 0; index < numSamples; ++index)
            {
                // Faded in over 10 ms: a tone that starts at full swing overshoots between the samples.
                const auto fadeIn = juce::jmin (1.0, (start + index) / (0.01 * sampleRate));
                // Angle and fade follow from the position within the tone and not from a running
                // state, so every block size yields the same samples.
                const auto angle = juce::MathConstants<double>::twoPi * tone.frequency * (start + index) / sampleRate + tone.phase;
                block.setSample (0, index, (float) (fadeIn * amplitude * std::sin (angle)));
                block.setSample (1, index, block.getSample (0, index));
            }
            meter.add (block, numSamples);
        }
    }

    return meter.read();
}
}

TEST (LoudnessMeter, StereoSineAtMinus23DbfsReadsMinus23Lufs)
{
    // A sine's RMS lies 3.01 dB below its crest, and the equal second channel adds 3.01 dB again,
    // so at 1 kHz a stereo sine reads its crest level in LUFS. The tone is far longer than the 3 s
    // short-term window, and its steady level leaves no range.
    const auto reading = measure ({ { 20.0, 1000.0, -23.0 } });

    EXPECT_NEAR (reading.integratedLufs, -23.0, 0.1);
    EXPECT_NEAR (reading.maxMomentaryLufs, -23.0, 0.1);
    EXPECT_NEAR (reading.maxShortTermLufs, -23.0, 0.1);
    EXPECT_NEAR (reading.loudnessRangeLu, 0.0, 0.1);
    EXPECT_NEAR (reading.truePeakDbtp, -23.0, 0.2);
}

TEST (LoudnessMeter, TruePeakFindsThePeakBetweenTheSamples)
{
    // A quarter of the sample rate at 45 degrees: every sample lands 3 dB below the crest.
    // A sixth of it from zero phase: the samples miss the crest by 1.25 dB.
    const Tone tones[] = { { 1.0, 12000.0, -6.0, juce::MathConstants<double>::pi / 4.0 }, { 1.0, 8000.0, -6.0 } };
    const double samplePeaksDbfs[] = { -6.0 - 3.01, -6.0 - 1.25 };

    for (size_t index = 0; index < std::size (tones); ++index)
    {
        // A meter that looked at the samples alone would read 3.01 or 1.25 dB low, far outside
        // this tolerance.
        EXPECT_NEAR (measure ({ tones[index] }).truePeakDbtp, tones[index].levelDbfs, 0.2) << tones[index].frequency << " Hz";

        // Confirms what the case relies on, without a fade. 48 samples hold whole cycles of both
        // tones, 12 and 8 of them, so they include every phase at which the tone is ever sampled.
        juce::AudioBuffer<float> samples (1, 48);
        for (int sample = 0; sample < 48; ++sample)
            samples.setSample (0, sample, (float) (std::pow (10.0, tones[index].levelDbfs / 20.0)
                                                    * std::sin (juce::MathConstants<double>::twoPi * tones[index].frequency * sample / 48000.0 + tones[index].phase)));
        EXPECT_NEAR (juce::Decibels::gainToDecibels (samples.getMagnitude (0, 0, 48)), samplePeaksDbfs[index], 0.05)
            << "the samples must peak below the true peak";
    }
}

TEST (LoudnessMeter, RangeOfTwoLevelSignalsIsTheirDifference)
{
    // EBU Tech 3342 cases 1 and 2: 20 s at one level, then 20 s at another; tolerance 1 LU.
    const std::pair<double, double> levels[] = { { -20.0, -30.0 }, { -20.0, -15.0 } };
    const double expectedRanges[] = { 10.0, 5.0 };

    for (size_t index = 0; index < std::size (levels); ++index)
        EXPECT_NEAR (measure ({ { 20.0, 1000.0, levels[index].first }, { 20.0, 1000.0, levels[index].second } }).loudnessRangeLu,
                     expectedRanges[index], 1.0) << levels[index].first << " then " << levels[index].second << " dBFS";
}

TEST (LoudnessMeter, ReadingsDoNotDependOnTheBlockSize)
{
    // The loudest tone comes last and lasts 0.5 s, so a whole 400 ms window fits inside it, clear
    // of its fade-in. All three together last 1.7 s and never fill the 3 s window.
    const std::vector<Tone> burst { { 0.7, 200.0, -10.0 }, { 0.5, 3000.0, -30.0 }, { 0.5, 1000.0, -3.0 } };
    const auto small = measure (burst, 97), large = measure (burst, 8192);

    // The maxima depend on the moments at which the meter is read. Reading once per block would
    // mean every 2 ms for 97 samples and every 171 ms for 8192, and the figures would differ.
    EXPECT_EQ (small.maxMomentaryLufs, large.maxMomentaryLufs);
    EXPECT_EQ (small.maxShortTermLufs, large.maxShortTermLufs);
    EXPECT_EQ (small.integratedLufs, large.integratedLufs);
    EXPECT_NEAR (small.maxMomentaryLufs, -3.0, 0.1) << "the loudest 400 ms are the last tone's";
}

namespace
{
/** The oracle: one libebur128 state with every mode, fed interleaved and read every 100 ms. */
TarvokLoudnessMeter::Reading measureWithOneState (const juce::AudioBuffer<float>& audio)
{
    // 4800 frames are 100 ms at the 48 kHz given to the library below, so the audio must have that
    // rate.
    const auto numChannels = audio.getNumChannels(), perReading = 4800;
    auto* state = ebur128_init ((unsigned int) numChannels, 48000, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_M
                                                                       | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
    std::vector<float> interleaved ((size_t) (perReading * numChannels));
    double maxMomentary = -HUGE_VAL, maxShortTerm = -HUGE_VAL;

    for (int start = 0; start < audio.getNumSamples(); start += perReading)
    {
        const auto numFrames = juce::jmin (perReading, audio.getNumSamples() - start);
        for (int frame = 0; frame < numFrames; ++frame)
            for (int channel = 0; channel < numChannels; ++channel)
                interleaved[(size_t) (frame * numChannels + channel)] = audio.getSample (channel, start + frame);
        ebur128_add_frames_float (state, interleaved.data(), (size_t) numFrames);

        // A remainder shorter than 100 ms is added, and so counts for the true peak, but no
        // maximum is read after it. steppedBursts provides one: its 384777 samples are 80 readings
        // and 777 samples more.
        if (numFrames == perReading)
        {
            double momentary = -HUGE_VAL, shortTerm = -HUGE_VAL;
            ebur128_loudness_momentary (state, &momentary);
            ebur128_loudness_shortterm (state, &shortTerm);
            maxMomentary = juce::jmax (maxMomentary, momentary);
            maxShortTerm = juce::jmax (maxShortTerm, shortTerm);
        }
    }

    TarvokLoudnessMeter::Reading reading { -HUGE_VAL, -HUGE_VAL, maxMomentary, maxShortTerm, -HUGE_VAL };
    ebur128_loudness_global (state, &reading.integratedLufs);
    double range = 0.0;
    // Without a finite integrated loudness the range stays at minus infinity, even if the library
    // returns a number.
    if (ebur128_loudness_range (state, &range) == EBUR128_SUCCESS && std::isfinite (reading.integratedLufs))
        reading.loudnessRangeLu = range;
    double peak = 0.0;
    for (int channel = 0; channel < numChannels; ++channel)
    {
        double channelPeak = 0.0;
        ebur128_true_peak (state, (unsigned int) channel, &channelPeak);
        peak = juce::jmax (peak, channelPeak);
    }
    // The library gives the peak as a linear amplitude. The loudest channel counts, and a peak of
    // 0 becomes minus infinity.
    reading.truePeakDbtp = 20.0 * std::log10 (peak);
    ebur128_destroy (&state);
    return reading;
}

/** Bursts that step in level, different on each channel: every figure has work to do. */
juce::AudioBuffer<float> steppedBursts (int numChannels, double gain)
{
    juce::AudioBuffer<float> audio (numChannels, 8 * 48000 + 777);
    // The fixed seed repeats the same noise in each call, so the input and output made for one
    // channel count differ, but for rounding, in gain alone.
    juce::Random random (99);
    for (int index = 0; index < audio.getNumSamples(); ++index)
        for (int channel = 0; channel < numChannels; ++channel)
        {
            // The integer division changes the level every 2 s: channel 0 takes 0.02, 0.32, 0.62
            // and 0.92, and channel 1 runs one step ahead and falls back to 0.02 at 6 s. A gain of
            // 2.5 lifts the top step to 2.3, beyond full scale.
            const auto level = (float) gain * (0.02f + 0.3f * (float) ((index / 96000 + channel) % 4));
            audio.setSample (channel, index, level * (std::sin (0.031f * (float) index * (1.0f + (float) channel))
                                                      + 0.4f * (random.nextFloat() - 0.5f)));
        }
    return audio;
}

// Compares for exact equality, which also holds between two readings of minus infinity, where a
// difference would be no number.
void expectSameReading (const TarvokLoudnessMeter::Reading& actual, const TarvokLoudnessMeter::Reading& expected, int threads)
{
    EXPECT_EQ (actual.integratedLufs, expected.integratedLufs) << threads << " threads";
    EXPECT_EQ (actual.loudnessRangeLu, expected.loudnessRangeLu) << threads << " threads";
    EXPECT_EQ (actual.maxMomentaryLufs, expected.maxMomentaryLufs) << threads << " threads";
    EXPECT_EQ (actual.maxShortTermLufs, expected.maxShortTermLufs) << threads << " threads";
    EXPECT_EQ (actual.truePeakDbtp, expected.truePeakDbtp) << threads << " threads";
}
}

TEST (LoudnessMeter, PartsOnThreadsReadExactlyAsOneStateWithEveryMode)
{
    for (const auto numChannels : { 1, 2 })
    {
        const auto input = steppedBursts (numChannels, 1.0), output = steppedBursts (numChannels, 2.5);
        const auto expectedIn = measureWithOneState (input), expectedOut = measureWithOneState (output);
        // Guards the test itself: with a steady signal a wrong range could go unnoticed.
        ASSERT_TRUE (std::isfinite (expectedIn.loudnessRangeLu) && expectedIn.loudnessRangeLu > 1.0);

        for (const auto threads : { 0, 3 })
        {
            TarvokRenderStats stats (numChannels, numChannels, 48000.0, { true, true });
            feed (stats, input, output, threads);

            expectSameReading (stats.getInputLoudness(), expectedIn, threads);
            expectSameReading (stats.getOutputLoudness(), expectedOut, threads);
            EXPECT_DOUBLE_EQ (stats.getInputEnvelope().getLengthSeconds(), input.getNumSamples() / 48000.0);
        }
    }
}

//==============================================================================
TEST (Automation, ReadsPointsByNameOrIdentifierAndInterpolatesContinuousParametersOnly)
{
    // The points are out of time order on purpose, and their fields are parted by commas, blanks
    // or a tab. The name Clip - Mode contains blanks, yet must be told from its value with quotes
    // and without.
    auto automation = TarvokAutomation::parse ("# a ramp, a mix step and a mode change\n"
                                               "1.0, paramClip, 100   # the end of the ramp\n"
                                               "  0  Clip  0\n"
                                               "\n"
                                               "0.5\tMix\t40\n"
                                               "2 Clip - Mode soft\n"
                                               "3 paramClipMode hard\n"
                                               "4 \"Clip - Mode\" soft\n", "test.auto");
    QuelmoraTarvokVeskAudioProcessor processor;
    // parse is given no processor, so names and values can only be matched to parameters here,
    // before valueAt is asked.
    automation.resolve (processor);

    struct Expected { const char* parameterId; double seconds; std::optional<float> value; };
    // Clip rises from 0 at 0 s to 100 at 1 s, so 0.25 s gives 25, and the last value holds from
    // then on. Before a parameter's first point there is no value, as for Mix at 0.4 s. The mode
    // does not glide: it is still 0 at 2.9 s and becomes 1 at 3.0 s.
    const Expected expectations[] = {
        { "paramClip", 0.0, 0.0f },           { "paramClip", 0.25, 25.0f },   { "paramClip", 1.0, 100.0f },
        { "paramClip", 9.0, 100.0f },         { "paramMix", 0.4, std::nullopt }, { "paramMix", 0.5, 40.0f },
        { "paramClipMode", 1.9, std::nullopt }, { "paramClipMode", 2.9, 0.0f }, { "paramClipMode", 3.0, 1.0f },
        { "paramClipMode", 4.0, 0.0f },         { "paramOut", 1.0, std::nullopt } };

    for (const auto& [parameterId, seconds, value] : expectations)
        EXPECT_EQ (automation.valueAt (parameterId, seconds), value) << parameterId << " at " << seconds << " s";
}

TEST (Automation, BlocksSplitAtPointsButNeverBelowTheMinimumLength)
{
    // At 1 kHz a point's time in ms is its sample.
    auto automation = TarvokAutomation::parse ("0.1 Clip 10\n0.2 Clip 20\n0.21 Mix 50\n0.5 Clip 30\n", "test.auto");
    QuelmoraTarvokVeskAudioProcessor processor;
    automation.resolve (processor);

    // A point too close to the start is passed over and the search goes on: from 200, the point at
    // 210 is only 10 samples away, so the block runs to 500. A point exactly at the start does not
    // split either, as the block would be empty; from 500 the requested end of 1012 stands.
    struct Case { juce::int64 position, end, expected; };
    const Case cases[] = { { 0, 512, 100 },   // split at the point
                           { 100, 612, 200 }, // the next point
                           { 200, 712, 500 }, // 0.21 s is closer than 32 samples: no split there
                           { 190, 215, 215 }, // the point at 200 would leave 10 samples
                           { 500, 1012, 1012 }, { 600, 700, 700 } };

    for (const auto& [position, end, expected] : cases)
        EXPECT_EQ (automation.blockEnd (position, end, 1000.0), expected) << "block from " << position;
}

TEST (Automation, UnknownParametersValuesAndMalformedLinesAreUsageErrors)
{
    // Text without a single point is refused too. Both steps run in one action below, so it does
    // not matter whether parse or resolve finds the fault.
    const char* texts[] = { "0 Clop 10", "0 Clip 101", "0 Clip -1", "0 Mix 100.5", "0 Clip - Mode medium", "x Clip 1",
                            "-1 Clip 1", "1 Clip", "nan Clip 1", "", "# no points, only a comment\n\n" };
    for (const auto* text : texts)
    {
        const auto exitCode = exitCodeOf ([text]
        {
            QuelmoraTarvokVeskAudioProcessor processor;
            TarvokAutomation::parse (text, "test.auto").resolve (processor);
        });
        EXPECT_EQ (exitCode, TarvokRenderFailure::usageError) << text;
    }
}

//==============================================================================
// A thread the system will not start is a file failure that names the cause, once the
// threads started before it are stopped: a thread left running would end the program.
TEST (ThreadStarts, AThreadThatWillNotStartIsAFileFailureAfterTheOthersStop)
{
    const auto failureOf = [] (const std::function<void()>& action) -> std::string
    {
        try
        {
            action();
        }
        catch (const TarvokRenderFailure& failure)
        {
            return failure.exitCode == TarvokRenderFailure::fileError ? failure.what() : "not a file failure";
        }
        return "no failure";
    };

    // Three threads are asked for each time, so even with two starts allowed one must fail.
    for (const auto startsAllowed : { 0, 1, 2 })
    {
        SCOPED_TRACE (std::to_string (startsAllowed) + " threads start");
        TarvokParallelJobs parallel (3, 3);
        TarvokRenderStats stats (2, 2, 48000.0, { true, false });
        const ThreadStartFault fault (startsAllowed);

        const auto renders = failureOf ([&parallel] { parallel.run ([] (size_t) {}, [] {}); });
        EXPECT_TRUE (juce::String (renders).startsWith ("cannot start a thread (")) << renders;
        // The threads start in the constructor. When a constructor throws, the object's own
        // destructor does not run, so the constructor itself has to stop the threads it has
        // already started.
        const auto meters = failureOf ([&stats] { TarvokChunkThreads threads ({ 2, 2 }, stats.getFeeds(), 3, 512); });
        EXPECT_TRUE (juce::String (meters).startsWith ("cannot start a thread (")) << meters;
    }
}

TEST (ParallelJobs, EndAsARunOneAfterTheOtherWouldWhenAJobFails)
{
    // Jobs 2 and 5 fail, 5 first. The jobs before 2 finish their work after both failures;
    // those after it are told to stop or never start; 2's failure is the one reported.
    // Each job waits for what it follows, not for a time, so the order holds on any machine.
    constexpr size_t numJobs = 8;
    std::atomic<bool> completed[numJobs] {};
    TarvokParallelJobs parallel (numJobs, (int) numJobs); // all at once, so that none waits for a thread

    // The deadline only ends a hang: a job that is never told to stop completes and fails the test.
    const auto waitUntil = [] (const std::function<bool()>& condition)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 120000.0;
        while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    };
    // A job up to `index` has failed, as the jobs after it are told.
    const auto failed = [&parallel] (size_t index) { return parallel.shouldStop (index + 1); };

    auto job = [&] (size_t index)
    {
        // Job 5 fails at once and job 2 only after it has seen that failure. The lower index thus
        // fails later in time, which shows that the reported failure is chosen by index and not by
        // who came first.
        if (index == 5)
            throw TarvokRenderFailure::file ("five");
        if (index == 2)
        {
            waitUntil ([&] { return failed (5); });
            throw TarvokRenderFailure::file ("two");
        }
        // Jobs 0 and 1 outlast both failures, since 2 fails after 5, and must not be told to stop.
        // Jobs 6 and 7 can be stopped by the failure of 5, but 3 and 4 only by that of 2.
        if (index < 2)
            waitUntil ([&] { return failed (2); });
        else
            waitUntil ([&] { return parallel.shouldStop (index); });

        if (! parallel.shouldStop (index))
            completed[index] = true;
    };

    std::string reported;
    try
    {
        parallel.run (job, [] {});
    }
    catch (const TarvokRenderFailure& failure)
    {
        reported = failure.what();
    }

    EXPECT_EQ (reported, "two");
    for (size_t index = 0; index < numJobs; ++index)
    {
        // Finished does not mean completed: jobs that failed, stopped early or never started must
        // report it as well.
        EXPECT_TRUE (parallel.isFinished (index)) << index;
        EXPECT_EQ (completed[index].load(), index < 2) << "job " << index;
    }
}

//==============================================================================
TEST (DemoSignal, IsTheSameWhateverTheReadSize)
{
    TarvokDemoSignal demo;
    EXPECT_EQ (demo.lengthInSamples, 8 * 48000);
    EXPECT_EQ (demo.numChannels, 2u);

    const auto length = 48000;
    juce::AudioBuffer<float> whole (2, length), pieces (2, length);
    demo.read (&whole, 0, length, 0, true, true);
    // The offset in the buffer and the position in the source advance together, up to a last piece
    // of 82 samples. The same object has just been read to 48000, so this also shows that going
    // back to 0 repeats the sound.
    for (int start = 0; start < length; start += 97)
        demo.read (&pieces, start, juce::jmin (97, length - start), start, true, true);

    for (int channel = 0; channel < 2; ++channel)
        for (int index = 0; index < length; ++index)
            ASSERT_EQ (whole.getSample (channel, index), pieces.getSample (channel, index)) << channel << ", " << index;

    // Two silent buffers would be equal as well, so these bounds make sure that there is sound to
    // compare.
    EXPECT_GT (whole.getMagnitude (0, length), 0.3f);
    EXPECT_LT (whole.getMagnitude (0, length), 1.0f);
    EXPECT_GT (whole.getRMSLevel (0, 0, length), 0.02f);

    juce::AudioBuffer<float> difference (whole);
    difference.addFrom (0, 0, whole, 1, 0, length, -1.0f);
    EXPECT_GT (difference.getMagnitude (0, 0, length), 0.01f) << "left and right should differ (hats, snare)";
}

//==============================================================================
TEST (SafeOutputFile, TargetAppearsOnlyOnCommit)
{
    const auto folder = juce::File::createTempFile ("tarvok-safe-output");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("out.wav");
    target.replaceWithText ("old");

    {
        // Leaving the braces without a commit must delete the temporary file and keep the old
        // target; the single file counted afterwards is the target.
        TarvokSafeOutputFile abandoned (target);
        abandoned.createStream()->writeText ("half", false, false, nullptr);
        EXPECT_TRUE (abandoned.getTemporaryFile().existsAsFile());
        // In the target's own folder the file is on the same file system, where a rename can put
        // it in place in one step.
        EXPECT_EQ (abandoned.getTemporaryFile().getParentDirectory(), folder);
    }
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    {
        TarvokSafeOutputFile completed (target);
        completed.createStream()->writeText ("new", false, false, nullptr);
        completed.commit();
    }
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    folder.deleteRecursively();
}

// A render killed outright leaves its temporary file; the next output to that target removes
// it, but not one whose process still runs, nor another target's.
TEST (SafeOutputFile, RemovesTheTemporaryFilesOfProcessesThatHaveEnded)
{
    const auto folder = juce::File::createTempFile ("tarvok-safe-output");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("out.wav");

    const auto child = fork();
    ASSERT_GE (child, 0);
    // _exit skips the exit handlers and output buffers that the child inherited from the test
    // program; exit would run and flush them a second time.
    if (child == 0)
        _exit (0);
    // Until it is waited for, an ended child keeps its process id and still looks like an existing
    // process.
    ASSERT_EQ (waitpid (child, nullptr, 0), child);

    const auto stale = folder.getChildFile (".out.wav.tarvok-tmp-" + juce::String ((int) child));
    // The parent of the test program is a process other than this one that is still running, so
    // its file must stay.
    const auto running = folder.getChildFile (".out.wav.tarvok-tmp-" + juce::String ((int) getppid()));
    const auto otherTarget = folder.getChildFile (".other.wav.tarvok-tmp-" + juce::String ((int) child));
    // This name and the next have the right prefix but no process id after it, so there is no
    // process that could have ended and both files must stay.
    const auto notOurs = folder.getChildFile (".out.wav.tarvok-tmp-notes");
    const auto noProcess = folder.getChildFile (".out.wav.tarvok-tmp-");
    for (const auto& file : { stale, running, otherTarget, notOurs, noProcess })
        ASSERT_TRUE (file.replaceWithText ("left"));

    {
        // The checks follow the whole cycle of creating, writing and committing, so the test does
        // not fix which step removes the stale file.
        TarvokSafeOutputFile output (target);
        output.createStream()->writeText ("new", false, false, nullptr);
        output.commit();
    }

    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (running.exists());
    EXPECT_TRUE (otherTarget.exists());
    EXPECT_TRUE (notOurs.exists());
    EXPECT_TRUE (noProcess.exists());
    EXPECT_EQ (target.loadFileAsString(), "new");

    folder.deleteRecursively();
}
