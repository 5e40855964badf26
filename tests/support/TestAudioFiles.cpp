/*
 * Saves and loads audio for tests through JUCE's format classes, and fetches a file's raw bytes. A
 * failed write or audio read is reported to GoogleTest without stopping the test, so callers still
 * have to check the result; a failed byte read raises no report.
 */
#include "TestAudioFiles.h"
#include <gtest/gtest.h>

bool writeWav (const juce::File& destination, const juce::AudioBuffer<float>& audio, int bitDepth, double sampleRate)
{
    // A FileOutputStream on an existing file continues at its end, so the old file has to go
    // first.
    destination.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (destination), sampleRate,
                                                                          (unsigned int) audio.getNumChannels(), bitDepth, {}, 0));
    const auto written = writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    if (! written)
        ADD_FAILURE() << "cannot write " << destination.getFullPathName();
    // The writer is destroyed on return, which closes its stream, so the caller can open the file
    // at once.
    return written;
}

juce::AudioBuffer<float> readAudio (const juce::File& source, double* sampleRate, int* bitDepth)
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

juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}
