#pragma once

#include <vrx_framework/vrx_framework.h>

/** Opens inputs and creates outputs in the formats the renderer handles: WAV, AIFF, FLAC. */
class TarvokAudioFiles
{
public:
    TarvokAudioFiles();

    struct Input
    {
        std::unique_ptr<juce::AudioFormatReader> reader;
        juce::int64 claimedSamples = 0; // what the header says; the reader's length is what is there

        bool isShort() const noexcept { return reader->lengthInSamples < claimedSamples; }
    };

    /** Opens a file for reading, believing its header only as far as the data goes: a
        reader's length is cut to the samples the file holds. Throws a file failure for a
        missing, unreadable or non-audio file, one that is neither mono nor stereo, and
        one without sample data. */
    Input openInput (const juce::File& file);

    /** The warning for an input shorter than its header claims: names the file and both lengths. */
    static juce::String describeShortfall (const juce::File& file, const Input& input);

    /** Throws a usage failure for an extension that names no supported format. */
    juce::AudioFormat& formatFor (const juce::File& output);

    /** The bit depth to write: the requested one (0 for none) or one that keeps the
        source's resolution. Throws a usage failure if the format cannot store it. */
    static int chooseBitDepth (int requested, const juce::AudioFormatReader& source,
                               juce::AudioFormat& format, const juce::File& output);

    /** Takes ownership of the stream; throws a file failure if no writer can be made. */
    static std::unique_ptr<juce::AudioFormatWriter> createWriter (juce::AudioFormat& format,
                                                                  std::unique_ptr<juce::OutputStream> stream,
                                                                  double sampleRate, int numChannels, int bitDepth,
                                                                  const juce::File& output);

    /** "WAV", "AIFF", "FLAC": the format's name without JUCE's " file". */
    static juce::String shortNameOf (const juce::AudioFormat& format);

    static constexpr int floatBitDepth = 32;

private:
    static juce::String describeLength (juce::int64 samples, double sampleRate);

    juce::AudioFormatManager formats;
};
