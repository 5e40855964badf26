/*
 * Gives each test its own temporary folder and runs programs with that folder among their options.
 * Both run and start build their command line the same way, but run goes on through runCommand,
 * which collects exit code and output, while start hands back the child program itself.
 */
#include "RenderFixture.h"

void RenderFixture::SetUp()
{
    // createTempFile only picks an unused name, so the folder still has to be created.
    folder = juce::File::createTempFile ("tarvok-render-test");
    ASSERT_TRUE (folder.createDirectory());
}

void RenderFixture::TearDown()
{
    folder.deleteRecursively();
}

RenderFixture::Result RenderFixture::run (const juce::StringArray& arguments) const
{
    return runCommand (commandLine (arguments));
}

RenderFixture::Result RenderFixture::runCommand (const juce::StringArray& line, const juce::StringArray& environment) const
{
    // The logs lie beside the scratch folder, not in it, so folderContents never lists them.
    const auto logs = juce::File::createTempFile ("tarvok-command-log");
    const auto outFile = logs.withFileExtension ("out"), errFile = logs.withFileExtension ("err");
    const auto exit = ChildProgram::run (line, { environment, folder, outFile, errFile });

    Result result { exit.code, outFile.loadFileAsString(), errFile.loadFileAsString() };
    if (exit.signal != 0)
        result.err << "\n[" << line[0].fromLastOccurrenceOf ("/", false, false) << " " << exit.describe() << "]";
    outFile.deleteFile();
    errFile.deleteFile();
    return result;
}

std::unique_ptr<ChildProgram> RenderFixture::start (const juce::StringArray& arguments) const
{
    return std::make_unique<ChildProgram> (commandLine (arguments), ChildProgram::Options { {}, folder, {}, {} });
}

juce::StringArray RenderFixture::commandLine (const juce::StringArray& arguments) const
{
    juce::StringArray line { TARVOK_RENDER_PROGRAM };
    line.addArray (arguments);
    return line;
}

juce::AudioBuffer<float> RenderFixture::testSignal (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    // The fixed seed makes repeated calls with the same sizes return identical audio.
    juce::Random random (1234);

    for (int index = 0; index < numSamples; ++index)
    {
        // A hit every 100 ms: a decaying 80 Hz burst peaking near +6 dBFS, over soft noise.
        const auto sinceHit = (float) (index % 4800) / 48000.0f;
        // At index 150, sinceHit is 0.003125 s, a quarter period of 80 Hz, so hit is about 2 *
        // 0.90 = 1.8; channel 1 gets 0.7 of that.
        const auto hit = 2.0f * std::exp (-sinceHit / 0.03f) * std::sin (juce::MathConstants<float>::twoPi * 80.0f * sinceHit);

        for (int channel = 0; channel < numChannels; ++channel)
            audio.setSample (channel, index, hit * (1.0f - 0.3f * (float) channel) + 0.05f * (random.nextFloat() - 0.5f));
    }

    return audio;
}

juce::StringArray RenderFixture::folderContents() const
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    // Directory order is unspecified; the case-sensitive sort makes the list comparable.
    names.sort (false);
    return names;
}
