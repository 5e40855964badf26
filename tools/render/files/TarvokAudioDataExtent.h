#pragma once

#include <optional>
#include <vrx_framework/vrx_framework.h>

/**
    How many sample frames a WAV or AIFF file really holds, whatever its header claims:
    the frames between the start of its sample data and the end of the file. A recorder
    that crashed leaves a header claiming the length it meant to write, and the readers
    would fill the missing part with silence.
*/
class TarvokAudioDataExtent
{
public:
    /** Nothing for formats whose data cannot be measured this way (FLAC), or when the
        chunk holding the samples is not found. */
    static std::optional<juce::int64> framesIn (const juce::File& file, const juce::AudioFormatReader& reader);

private:
    static std::optional<juce::int64> wavDataStart (juce::InputStream& stream);
    static std::optional<juce::int64> aiffDataStart (juce::InputStream& stream);
};
