#pragma once

#include <vrx_framework/vrx_framework.h>

/** Opens inputs and creates outputs in the formats the renderer handles: WAV, AIFF, FLAC. */
class TarvokAudioFiles
{
public:
    TarvokAudioFiles();

    /** Throws a file failure for a missing, unreadable or non-audio file, or one that
        is neither mono nor stereo. */
    std::unique_ptr<juce::AudioFormatReader> openInput (const juce::File& file);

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
    juce::AudioFormatManager formats;
};
