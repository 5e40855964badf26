/*
 * Gives each test a temporary folder, runs the render program there as a child process, and makes
 * and reads the audio files involved. Both ways of launching go through spawn: run waits and
 * collects the exit code and output, while start returns at once with the process id.
 */
#include "RenderFixture.h"
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

void RenderFixture::SetUp()
{
    // createTempFile only picks an unused name; the folder itself is made on the next line.
    folder = juce::File::createTempFile ("tarvok-render-test");
    ASSERT_TRUE (folder.createDirectory());
}

void RenderFixture::TearDown()
{
    folder.deleteRecursively();
}

RenderFixture::Result RenderFixture::run (const juce::StringArray& arguments) const
{
    // The logs lie outside the test folder, so folderContents does not list them.
    const auto logs = juce::File::createTempFile ("tarvok-render-log");
    const auto outFile = logs.withFileExtension ("out"), errFile = logs.withFileExtension ("err");

    int status = 0;
    // Output goes to files because a child filling a pipe would block while this call waits for it
    // to exit.
    waitpid (spawn (arguments, outFile, errFile), &status, 0);

    // A child ended by a signal has no exit code and gives -1; one that could not be launched
    // gives 127.
    Result result { WIFEXITED (status) ? WEXITSTATUS (status) : -1, outFile.loadFileAsString(), errFile.loadFileAsString() };
    outFile.deleteFile();
    errFile.deleteFile();
    return result;
}

// The caller has to wait for the returned process itself, and its output is discarded.
pid_t RenderFixture::start (const juce::StringArray& arguments) const
{
    return spawn (arguments, juce::File ("/dev/null"), juce::File ("/dev/null"));
}

pid_t RenderFixture::spawn (const juce::StringArray& arguments, const juce::File& outFile, const juce::File& errFile) const
{
    std::vector<std::string> words { TARVOK_RENDER_PROGRAM };
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());

    // Pointers are taken only once words is complete, since growing the vector could move the
    // strings they point into.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    // The paths are built before the fork, which leaves the child only plain system calls to make.
    const auto directory = folder.getFullPathName().toStdString();
    const auto outPath = outFile.getFullPathName().toStdString(), errPath = errFile.getFullPathName().toStdString();

    const auto pid = fork();
    if (pid == 0)
    {
        dup2 (open (outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2 (open (errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        // The folder changes before the launch, so a relative program path would be looked up
        // inside the test folder.
        if (chdir (directory.c_str()) == 0)
            execv (argv[0], argv.data());
        // Unlike exit, this skips the exit handlers and stream buffers copied from the test
        // process.
        _exit (127);
    }

    return pid;
}

juce::AudioBuffer<float> RenderFixture::testSignal (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    // The fixed seed makes equal calls return equal signals, and a shorter signal is the start of
    // a longer one with as many channels.
    juce::Random random (1234);

    for (int index = 0; index < numSamples; ++index)
    {
        // A hit every 100 ms: a decaying 80 Hz burst peaking near +6 dBFS, over soft noise.
        const auto sinceHit = (float) (index % 4800) / 48000.0f;
        // At index 150, a quarter period in, the sine is 1 and the decay about 0.90, giving 1.80
        // in the first channel and 1.26 in the second.
        const auto hit = 2.0f * std::exp (-sinceHit / 0.03f) * std::sin (juce::MathConstants<float>::twoPi * 80.0f * sinceHit);

        for (int channel = 0; channel < numChannels; ++channel)
            audio.setSample (channel, index, hit * (1.0f - 0.3f * (float) channel) + 0.05f * (random.nextFloat() - 0.5f));
    }

    return audio;
}

void RenderFixture::writeWav (const juce::File& destination, const juce::AudioBuffer<float>& audio, int bitDepth, double sampleRate)
{
    // An existing file would otherwise be appended to, leaving the old header in front.
    destination.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (destination), sampleRate,
                                                                          (unsigned int) audio.getNumChannels(), bitDepth, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

juce::AudioBuffer<float> RenderFixture::readAudio (const juce::File& source, double* sampleRate, int* bitDepth)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (source));
    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << source.getFullPathName();
        return {};
    }

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;
    if (bitDepth != nullptr)
        *bitDepth = (int) reader->bitsPerSample;
    return audio;
}

juce::StringArray RenderFixture::folderContents() const
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    // Sorting makes the result independent of the order in which the file system lists entries.
    names.sort (false);
    return names;
}
