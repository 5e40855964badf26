#pragma once

#include <optional>
#include <vrx_framework/vrx_framework.h>

/**
    How many sample frames a WAV, AIFF or FLAC file really holds, whatever its header
    claims. A recorder that crashed leaves a header claiming the length it meant to write,
    and the readers would fill the missing part with silence. WAV and AIFF hold the frames
    between the start of their sample data and the end of the file; a FLAC file, the frames
    up to the last one libFLAC can seek to and decode.
*/
class TarvokAudioDataExtent
{
public:
    /** Nothing for other formats, or when the chunk holding the samples is not found. */
    static std::optional<juce::int64> framesIn (const juce::File& file, const juce::AudioFormatReader& reader);

private:
    static std::optional<juce::int64> wavDataStart (juce::InputStream& stream);
    static std::optional<juce::int64> aiffDataStart (juce::InputStream& stream);
    static juce::int64 decodableFlacFrames (const juce::File& file, juce::int64 claimedFrames);
};
