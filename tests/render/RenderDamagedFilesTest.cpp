/*
 * Drives the command-line renderer end to end on two kinds of trouble: inputs whose header
 * promises more audio than the file holds, and outputs whose level exceeds full scale. Damaged
 * inputs are made by writing a valid file first and then cutting its bytes or overwriting its size
 * fields, so the header keeps the original claim. The level tests render the same input to 32-bit
 * float and take the expected counts and figures from that file, then compare them with what
 * integer renders report. Reports are checked on stdout, on stderr and in the JSON, since the
 * options passed decide which of them carries a message.
 */
#include "RenderFixture.h"
#include "TarvokLoudnessMeter.h"

namespace
{

/** Where the samples start: after the tag of the chunk that holds them and its size (and,
    in AIFF, its offset and block-size fields). */
size_t sampleDataStart (const juce::MemoryBlock& data, const char* tag, size_t fieldsAfterSize)
{
    const auto* bytes = static_cast<const char*> (data.getData());
    // The scan begins past the 12 bytes of the RIFF or FORM header (id, size, form type) and moves
    // one byte at a time, so the first match of the tag wins. The bound leaves room for the tag
    // and its 4-byte size.
    for (size_t index = 12; index + 8 <= data.getSize(); ++index)
        if (std::memcmp (bytes + index, tag, 4) == 0)
            return index + 8 + fieldsAfterSize;
    // A fatal assertion can't be used in a function that returns a value, so the failure is
    // recorded and the caller carries on with the end of the data as the offset.
    ADD_FAILURE() << "no " << tag << " chunk";
    return data.getSize();
}

void writeAiff (const juce::File& destination, const juce::AudioBuffer<float>& audio)
{
    juce::AiffAudioFormat aiff;
    // The writer owns the stream and completes the file when it is destroyed, so the AIFF is ready
    // to be read or cut only after this function returns.
    std::unique_ptr<juce::AudioFormatWriter> writer (aiff.createWriterFor (new juce::FileOutputStream (destination), 48000.0,
                                                                           (unsigned int) audio.getNumChannels(), 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

/** The file's first `keepBytes` bytes of sample data stay; the header still claims them all. */
void cutSampleData (const juce::File& file, const char* tag, size_t fieldsAfterSize, size_t keepBytes)
{
    auto data = contentsOf (file);
    const auto start = sampleDataStart (data, tag, fieldsAfterSize);
    // Only the end of the block goes; the chunk sizes in front of it are left as written. With
    // 24000 stereo 24-bit frames kept, keepBytes is 144000 and the header still describes 288000.
    // keepBytes must not exceed the sample data present, or the block would grow instead.
    data.setSize (start + keepBytes);
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
}

juce::var parseJson (const juce::String& text)
{
    juce::var object;
    // Bad JSON fails the test without stopping it: the returned var is then void, and so are the
    // lookups made on it.
    EXPECT_TRUE (juce::JSON::parse (text, object).wasOk()) << text;
    return object;
}
}

//==============================================================================
struct ShortFileCase
{
    // Doubles as the input's file name, and its extension picks the WAV or AIFF writer.
    const char* name;
    int framesWritten, framesKept; // the header claims framesWritten
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShortFileCase; it makes a failing case readable.
void PrintTo (const ShortFileCase& testCase, std::ostream* os)
{
    *os << testCase.name << ": " << testCase.framesKept << " of " << testCase.framesWritten << " frames";
}

// Serves both TEST_P and TEST_F tests. GetParam() has a value only in the TEST_P ones, so the
// TEST_F tests must not call it.
class RenderShortFiles : public RenderFixture, public ::testing::WithParamInterface<ShortFileCase> {};

TEST_P (RenderShortFiles, RenderWhatIsThereAndSayWhatTheHeaderClaimed)
{
    const auto [name, framesWritten, framesKept] = GetParam();
    const auto input = file (name);
    const auto isAiff = input.hasFileExtension ("aif");
    constexpr size_t bytesPerFrame = 2 * 3; // stereo, 24-bit

    if (isAiff)
        writeAiff (input, testSignal (2, framesWritten));
    else
        writeWav (input, testSignal (2, framesWritten), 24);
    // SSND has two 4-byte fields between its size and the samples, hence the 8; a WAV data chunk
    // has none.
    cutSampleData (input, isAiff ? "SSND" : "data", isAiff ? 8 : 0, (size_t) framesKept * bytesPerFrame);

    const auto result = run ({ name, "-o", "out.wav", "--json" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_EQ (readAudio (file ("out.wav")).getNumSamples(), framesKept);

    // For half.wav this reads "the header claims 48000 samples (1.00 s) but the file holds 24000
    // samples (0.50 s)". Both channels of a frame count as one sample here.
    const auto warning = input.getFullPathName() + ": the header claims " + juce::String (framesWritten) + " samples ("
                         + juce::String (framesWritten / 48000.0, 2) + " s) but the file holds " + juce::String (framesKept)
                         + " samples (" + juce::String (framesKept / 48000.0, 2) + " s)";
    EXPECT_TRUE (result.err.contains ("tarvok-render: warning: " + warning)) << result.err;

    const auto summary = parseJson (result.out);
    ASSERT_EQ (summary["warnings"].size(), 1) << result.out;
    // The JSON entry lacks the "tarvok-render: warning: " prefix that stderr has. Only its start
    // is compared, so more text may follow.
    EXPECT_TRUE (summary["warnings"][0].toString().startsWith (warning)) << result.out;
    // The duration must follow the frames present: 0.5 s for the half files, where the header's
    // count would give 1 s.
    EXPECT_NEAR ((double) summary["duration_s"], framesKept / 48000.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P (WavAndAiff, RenderShortFiles,
                          ::testing::Values (ShortFileCase { "half.wav", 48000, 24000 }, ShortFileCase { "half.aif", 48000, 24000 },
                                             ShortFileCase { "odd.wav", 9600, 4801 }));

TEST_F (RenderShortFiles, AHeaderWithoutSamplesIsAFileError)
{
    for (const auto* name : { "empty.wav", "empty.aif" })
    {
        const auto isAiff = juce::String (name).endsWith (".aif");
        if (isAiff)
            writeAiff (file (name), testSignal (2, 144000));
        else
            writeWav (file (name), testSignal (2, 144000), 24);
        // Keeping 0 bytes ends the file right after the chunk's header fields, so there is a valid
        // format and a claim of 144000 frames but not one sample.
        cutSampleData (file (name), isAiff ? "SSND" : "data", isAiff ? 8 : 0, 0);

        const auto result = run ({ name, "-o", "out.wav" });
        EXPECT_EQ (result.exitCode, 1) << name;
        EXPECT_TRUE (result.err.contains (file (name).getFullPathName() + ": holds no sample data (its header claims 144000 samples"))
            << result.err;
        // The refusal must leave no output file behind.
        EXPECT_FALSE (file ("out.wav").exists()) << name;
    }
}

TEST_F (RenderShortFiles, ATinyFileClaimingFourGigabytesRendersOnlyItsFrames)
{
    // A few hundred bytes whose RIFF and data sizes claim 4 GB, as a crashed recorder leaves them.
    writeWav (file ("claims.wav"), testSignal (2, 40), 24);
    auto data = contentsOf (file ("claims.wav"));
    // The data chunk's size is the four bytes just before its samples.
    const auto dataSizeField = sampleDataStart (data, "data", 0) - 4;
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    // Bytes 4 to 7 hold the RIFF size, so one loop fills both fields. With all bits set, byte
    // order makes no difference.
    for (size_t index = 0; index < 4; ++index)
        bytes[4 + index] = bytes[dataSizeField + index] = 0xff;
    ASSERT_TRUE (file ("claims.wav").replaceWithData (data.getData(), data.getSize()));
    // 40 frames take 240 bytes, so the header has to fit in the rest for the file to count as
    // tiny.
    ASSERT_LT (file ("claims.wav").getSize(), 400);

    const auto result = run ({ "claims.wav", "-o", "out.wav", "-q" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_EQ (readAudio (file ("out.wav")).getNumSamples(), 40);
    // The output must end with its 240 bytes of samples, with nothing after them.
    EXPECT_EQ (file ("out.wav").getSize(), (juce::int64) sampleDataStart (contentsOf (file ("out.wav")), "data", 0) + 40 * 6);
    // The claim in frames is the byte count divided by 6 and rounded down: 4294967295 / 6 gives
    // 715827882.
    EXPECT_TRUE (result.err.contains ("the header claims " + juce::String (0xffffffffLL / 6) + " samples")) << result.err;
}

TEST_F (RenderShortFiles, ACutFlacFileRendersTheFramesThatDecode)
{
    writeWav (file ("in.wav"), testSignal (2, 96000), 16);
    ASSERT_EQ (run ({ "in.wav", "-q", "-o", "whole.flac", "--clip-off", "--punch-off" }).exitCode, 0);
    auto data = contentsOf (file ("whole.flac"));
    // Half the bytes of a compressed file is not exactly half its frames, so the checks below
    // accept a range instead of a fixed count.
    data.setSize (data.getSize() / 2);
    ASSERT_TRUE (file ("cut.flac").replaceWithData (data.getData(), data.getSize()));

    // Both FLAC files are rendered with the same processing options and to 32-bit, so their
    // samples can be compared for exact equality.
    ASSERT_EQ (run ({ "whole.flac", "-q", "-o", "whole.wav", "--bits", "32" }).exitCode, 0);
    const auto result = run ({ "cut.flac", "-o", "cut.wav", "--bits", "32", "--json" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_TRUE (result.err.contains ("cut.flac: the header claims 96000 samples (2.00 s) but the file holds ")) << result.err;

    // What is rendered is the start of the whole file's render, with no silence made up after it.
    const auto whole = readAudio (file ("whole.wav")), cut = readAudio (file ("cut.wav"));
    // The bounds are a quarter and three quarters of the 96000 frames. The lower one also keeps
    // the 4800-frame window at the end of this test inside the buffer.
    ASSERT_GT (cut.getNumSamples(), 24000);
    ASSERT_LT (cut.getNumSamples(), 72000);
    // Exact equality also demands that the render of a frame doesn't depend on the input that
    // follows it. The fatal assertion stops at the first difference instead of reporting
    // thousands.
    for (int channel = 0; channel < 2; ++channel)
        for (int index = 0; index < cut.getNumSamples(); ++index)
            ASSERT_EQ (cut.getSample (channel, index), whole.getSample (channel, index)) << index;
    EXPECT_GT (cut.getMagnitude (cut.getNumSamples() - 4800, 4800), 0.01f) << "the end holds the signal, not silence";
}

//==============================================================================
using RenderClippedOutputs = RenderFixture;

TEST_F (RenderClippedOutputs, IntegerFilesCountTheSamplesStoredAtFullScale)
{
    // Hits near +6 dBFS pass the effect unclipped with the clip stage off.
    writeWav (file ("in.wav"), testSignal (2, 24000));
    // The renders share the input and --clip-off, so the float file shows which samples an integer
    // file has to clamp.
    auto render = [this] (const juce::StringArray& outputOptions)
    {
        juce::StringArray arguments { "in.wav", "--clip-off" };
        arguments.addArray (outputOptions);
        return run (arguments);
    };

    ASSERT_EQ (render ({ "-o", "float.wav", "--bits", "32", "-q" }).exitCode, 0);
    const auto floatOutput = readAudio (file ("float.wav"));
    auto beyondFullScale = [] (const juce::AudioBuffer<float>& audio)
    {
        juce::int64 count = 0;
        // Counts per channel, not per frame. The comparison is strict: a sample at exactly 1.0
        // fits and is left out.
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            for (int index = 0; index < audio.getNumSamples(); ++index)
                count += std::abs (audio.getSample (channel, index)) > 1.0f ? 1 : 0;
        return count;
    };
    const auto expected = beyondFullScale (floatOutput);
    // Without a fair number of samples over full scale, the count comparisons below would prove
    // little.
    ASSERT_GT (expected, 100);

    const auto text = render ({ "-o", "text.wav", "--bits", "24" });
    ASSERT_EQ (text.exitCode, 0) << text.err;
    EXPECT_TRUE (text.out.contains ("  clipped      " + juce::String (expected)
                                    + " samples stored at full scale in 24-bit; --bits 32 (WAV) keeps them, or lower the Output")) << text.out;
    // The count is given once per run: in the text summary here, and as a warning on stderr when
    // -q silences stdout, as checked further down.
    EXPECT_FALSE (text.err.contains ("stored at full scale")) << "the summary says it already\n" << text.err;
    // Cuts out the rest of the peak line after its label. If the label is missing the result is
    // empty and the next check fails.
    const auto peakLine = text.out.fromFirstOccurrenceOf ("  peak         ", false, false).upToFirstOccurrenceOf ("\n", false, false);
    EXPECT_TRUE (peakLine.startsWith ("in +") && peakLine.contains ("(float +")) << "levels above full scale carry their sign\n" << text.out;

    const auto json = render ({ "-o", "json.wav", "--bits", "16", "--json" });
    ASSERT_EQ (json.exitCode, 0) << json.err;
    const auto summary = parseJson (json.out);
    EXPECT_EQ ((juce::int64) summary["clipped_samples"], expected) << json.out;

    const auto quiet = render ({ "-o", "quiet.wav", "--bits", "24", "-q" });
    ASSERT_EQ (quiet.exitCode, 0) << quiet.err;
    EXPECT_TRUE (quiet.out.isEmpty());
    EXPECT_TRUE (quiet.err.contains ("tarvok-render: warning: " + file ("quiet.wav").getFullPathName() + ": ")) << quiet.err;
    EXPECT_TRUE (quiet.err.contains (juce::String (expected) + " samples stored at full scale in 24-bit")) << quiet.err;

    const auto floatJson = parseJson (render ({ "-o", "float2.wav", "--bits", "32", "--json" }).out);
    // Void means the key is absent or null, which differs from a count of 0.
    EXPECT_TRUE (floatJson["clipped_samples"].isVoid()) << "float keeps them";
}

// A file too short to measure its loudness gets a dry copy at the input's own level, which an
// integer format clamps as it clamps the output: counted and reported the same way.
TEST_F (RenderClippedOutputs, AnUnmatchedDryCopyCountsTheSamplesStoredAtFullScale)
{
    // 14400 frames at 48 kHz last 0.3 s, less than the 400 ms block that integrated loudness is
    // measured over.
    writeWav (file ("in.wav"), testSignal (2, 14400));
    auto render = [this] (const juce::StringArray& outputOptions)
    {
        juce::StringArray arguments { "in.wav", "--clip-off", "--match-dry" };
        arguments.addArray (outputOptions);
        return run (arguments);
    };

    ASSERT_EQ (render ({ "-o", "float.wav", "--bits", "32", "-q" }).exitCode, 0);
    // The dry copy is written beside the output, with "-dry" added before the extension.
    const auto floatDry = readAudio (file ("float-dry.wav"));
    juce::int64 expectedDry = 0;
    for (int channel = 0; channel < floatDry.getNumChannels(); ++channel)
        for (int index = 0; index < floatDry.getNumSamples(); ++index)
            expectedDry += std::abs (floatDry.getSample (channel, index)) > 1.0f ? 1 : 0;
    ASSERT_GT (expectedDry, 100);

    const auto text = render ({ "-o", "text.wav", "--bits", "24" });
    ASSERT_EQ (text.exitCode, 0) << text.err;
    EXPECT_TRUE (text.out.contains ("  dry clipped  " + juce::String (expectedDry) + " samples stored at full scale in 24-bit")) << text.out;

    const auto json = render ({ "-o", "json.wav", "--bits", "16", "--json" });
    ASSERT_EQ (json.exitCode, 0) << json.err;
    // The dry copy has its own key, apart from the clipped_samples of the output.
    EXPECT_EQ ((juce::int64) parseJson (json.out)["dry_clipped_samples"], expectedDry) << json.out;

    const auto quiet = render ({ "-o", "quiet.wav", "--bits", "24", "-q" });
    ASSERT_EQ (quiet.exitCode, 0) << quiet.err;
    EXPECT_TRUE (quiet.err.contains ("tarvok-render: warning: " + file ("quiet-dry.wav").getFullPathName() + ": ")) << quiet.err;

    const auto floatJson = parseJson (render ({ "-o", "float2.wav", "--bits", "32", "--json" }).out);
    EXPECT_TRUE (floatJson["dry_clipped_samples"].isVoid()) << "float keeps them";
}

namespace
{
double decibelsOf (float gain)
{
    // A gain of 1 gives 0 dB, 2 gives about 6.02 dB, and 0 gives minus infinity.
    return 20.0 * std::log10 ((double) gain);
}

/** The file's figures as read back from it, measured apart from the renderer's run. */
std::pair<double, TarvokLoudnessMeter::Reading> measureFile (const juce::AudioBuffer<float>& audio)
{
    TarvokLoudnessMeter meter (audio.getNumChannels(), 48000.0);
    meter.add (audio, audio.getNumSamples());
    // The sample peak is the largest absolute value over all channels; the meter supplies
    // integrated loudness and true peak.
    return { decibelsOf (audio.getMagnitude (0, audio.getNumSamples())), meter.read() };
}
}

// An integer file holds the output clamped at full scale: the summary and the JSON give what
// is in it, and the float figures beside them.
TEST_F (RenderClippedOutputs, IntegerFilesReportTheFiguresOfTheFileWithTheFloatOnesBeside)
{
    writeWav (file ("in.wav"), testSignal (2, 48000));
    const auto common = [] (const juce::StringArray& outputOptions)
    {
        // The 6 dB of input gain helps push the output well over full scale, which the floatPeak
        // check below confirms.
        juce::StringArray arguments { "in.wav", "--clip-off", "--input-gain", "6" };
        arguments.addArray (outputOptions);
        return arguments;
    };

    const auto floatRun = run (common ({ "-o", "float.wav", "--bits", "32", "--json" }));
    ASSERT_EQ (floatRun.exitCode, 0) << floatRun.err;
    const auto floatSummary = parseJson (floatRun.out);
    EXPECT_TRUE (floatSummary["output_float"].isVoid()) << "a float file holds the float output";

    const auto json = run (common ({ "-o", "json.wav", "--bits", "24", "--json" }));
    ASSERT_EQ (json.exitCode, 0) << json.err;
    const auto summary = parseJson (json.out);
    const auto [filePeak, fileLoudness] = measureFile (readAudio (file ("json.wav")));
    const auto [floatPeak, floatLoudness] = measureFile (readAudio (file ("float.wav")));
    ASSERT_GT (floatPeak, 3.0) << "the fixture clips in 24 bits";

    const auto& output = summary["output"];
    EXPECT_NEAR ((double) output["sample_peak_dbfs"], filePeak, 0.01);
    EXPECT_NEAR ((double) output["integrated_lufs"], fileLoudness.integratedLufs, 0.01);
    EXPECT_NEAR ((double) output["true_peak_dbtp"], fileLoudness.truePeakDbtp, 0.01);
    const auto& beside = summary["output_float"];
    EXPECT_NEAR ((double) beside["sample_peak_dbfs"], floatPeak, 0.01);
    EXPECT_NEAR ((double) beside["integrated_lufs"], floatLoudness.integratedLufs, 0.01);
    // These compare exactly, not within a tolerance: the float figures of a 24-bit run must be the
    // very ones a 32-bit run reports as its own.
    EXPECT_EQ (beside["sample_peak_dbfs"], floatSummary["output"]["sample_peak_dbfs"]);
    EXPECT_EQ (beside["loudness_gain_lu"], floatSummary["loudness_gain_lu"]);
    // Clamping takes energy away, so the gain reported for the 24-bit file must be at least 0.1 LU
    // below the float one.
    EXPECT_LT ((double) summary["loudness_gain_lu"], (double) floatSummary["loudness_gain_lu"] - 0.1);

    const auto text = run (common ({ "-o", "text.wav", "--bits", "24" }));
    ASSERT_EQ (text.exitCode, 0) << text.err;
    const auto oneDecimal = [] (double value) { return juce::String (value, 1); };
    // The plus sign is spelled out only for the float peak, which is known to be above 3 dBFS at
    // this point.
    EXPECT_TRUE (text.out.contains (", out " + oneDecimal (filePeak) + " dBFS (float +" + oneDecimal (floatPeak) + " dBFS)")) << text.out;
    EXPECT_TRUE (text.out.contains (", out " + oneDecimal (fileLoudness.integratedLufs) + " LUFS (float "
                                    + oneDecimal (floatLoudness.integratedLufs) + " LUFS)")) << text.out;
}

// A true peak above 0 dBTP clips after conversion: a warning with the Output trim that helps,
// on stderr and in the JSON; none below.
TEST_F (RenderClippedOutputs, ATruePeakAboveZeroDbtpWarnsWithAHint)
{
    writeWav (file ("in.wav"), testSignal (2, 48000));
    const auto hot = run ({ "in.wav", "-o", "hot.wav", "--clip-off", "--bits", "32", "--json" });
    ASSERT_EQ (hot.exitCode, 0) << hot.err;
    const auto truePeak = (double) parseJson (hot.out)["output"]["true_peak_dbtp"];
    ASSERT_GT (truePeak, 0.0);

    // Whole decibels, rounded up with 1 dB of margin: a true peak of 4.3 gives ceil(5.3) = 6,
    // which leaves -1.7 dBTP. A peak of exactly 3.0 gives 4 and lands on -1.0.
    const auto trim = juce::String ((int) std::ceil (truePeak + 1.0));
    const auto expected = file ("hot.wav").getFullPathName() + ": true peak +" + juce::String (truePeak, 1)
                          + " dBTP, above 0 dBTP: it clips after conversion or lossy encoding; lower the Output by " + trim;
    EXPECT_TRUE (hot.err.contains ("tarvok-render: warning: " + expected)) << hot.err;
    const auto warnings = parseJson (hot.out)["warnings"];
    // Exactly one warning is expected, as a 32-bit file clamps nothing and so adds no
    // clipped-sample warning.
    ASSERT_EQ (warnings.size(), 1) << hot.out;
    EXPECT_TRUE (warnings[0].toString().startsWith (expected)) << hot.out;

    // The trim it names brings the render to -1 dBTP or below.
    const auto trimmed = run ({ "in.wav", "-o", "trimmed.wav", "--clip-off", "--bits", "32", "--json", "--output-gain", "-" + trim });
    ASSERT_EQ (trimmed.exitCode, 0) << trimmed.err;
    EXPECT_LE ((double) parseJson (trimmed.out)["output"]["true_peak_dbtp"], -1.0);
    EXPECT_FALSE (trimmed.err.contains ("true peak")) << trimmed.err;
    EXPECT_EQ (parseJson (trimmed.out)["warnings"].size(), 0) << trimmed.out;

    const auto summary = run ({ "in.wav", "-o", "summary.wav", "--clip-off", "--bits", "32" });
    // Unlike the clipped-sample count, this warning goes to stderr even when the text summary is
    // printed.
    EXPECT_TRUE (summary.err.contains ("warning: " + file ("summary.wav").getFullPathName() + ": true peak +")) << "with the text summary too";
}
