/*
 * Measures the audio in a file from its contents instead of the length in its header. For WAV and
 * AIFF it walks the chunks to where the samples start and divides the remaining bytes by the size
 * of a frame. FLAC is compressed, so its frames have no fixed size in bytes; there it searches for
 * the last position that still decodes.
 */
#include "TarvokAudioDataExtent.h"
#include <FLAC/stream_decoder.h>

namespace
{
    bool readsAs (juce::InputStream& stream, const char* tag)
    {
        char bytes[4] = {};
        return stream.read (bytes, 4) == 4 && std::memcmp (bytes, tag, 4) == 0;
    }

    // Tags have no terminating zero, so they are compared with memcmp over exactly four bytes.
    bool readTag (juce::InputStream& stream, char (&tag)[4])
    {
        return stream.read (tag, 4) == 4;
    }
}

std::optional<juce::int64> TarvokAudioDataExtent::framesIn (const juce::File& file, const juce::AudioFormatReader& reader)
{
    const auto formatName = reader.getFormatName();
    if (formatName.startsWith ("FLAC"))
        return decodableFlacFrames (file, reader.lengthInSamples);

    // Stereo at 24 bits makes 6 bytes a frame. A result of zero is turned away below, as it would
    // be a divisor.
    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) reader.bitsPerSample / 8;
    auto stream = file.createInputStream();
    if (stream == nullptr || bytesPerFrame <= 0)
        return std::nullopt;

    const auto dataStart = formatName.startsWith ("WAV") ? wavDataStart (*stream)
                         : formatName.startsWith ("AIFF") ? aiffDataStart (*stream)
                                                          : std::nullopt;
    if (! dataStart)
        return std::nullopt;

    // Chunks that follow the samples are counted too, so this can exceed the true length;
    // openInput takes the smaller of this and the header's claim. A part frame at the end is
    // dropped: 1000 bytes at 6 a frame give 166. A start beyond the end of the file gives 0.
    return juce::jmax ((juce::int64) 0, stream->getTotalLength() - *dataStart) / bytesPerFrame;
}

juce::int64 TarvokAudioDataExtent::decodableFlacFrames (const juce::File& file, juce::int64 claimedFrames)
{
    // Only whether a frame decodes matters here, not its samples.
    const auto ignoreSamples = [] (const FLAC__StreamDecoder*, const FLAC__Frame*, const FLAC__int32* const[], void*)
    { return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE; };
    const auto ignoreErrors = [] (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};

    std::unique_ptr<FLAC__StreamDecoder, decltype (&FLAC__stream_decoder_delete)> decoder (FLAC__stream_decoder_new(),
                                                                                         &FLAC__stream_decoder_delete);
    // If the decoder cannot be set up, the claim is returned unchecked.
    if (decoder == nullptr || claimedFrames <= 0
        || FLAC__stream_decoder_init_file (decoder.get(), file.getFullPathName().toRawUTF8(), ignoreSamples, nullptr, ignoreErrors,
                                           nullptr) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return claimedFrames;

    auto decodes = [&decoder] (juce::int64 frame)
    {
        if (FLAC__stream_decoder_seek_absolute (decoder.get(), (FLAC__uint64) frame))
            return true;
        FLAC__stream_decoder_flush (decoder.get()); // a failed seek stops the decoder until flushed
        return false;
    };

    // An intact file is settled by this one seek. The search below also needs frame 0 to decode,
    // as its lower bound.
    if (decodes (claimedFrames - 1))
        return claimedFrames;
    if (! decodes (0))
        return 0;

    // The last frame that decodes lies between one that does and one that does not.
    juce::int64 good = 0, bad = claimedFrames - 1;
    // Keeps `good` decodable and `bad` not. With 10 frames claimed and 0 to 5 decodable, the
    // bounds go from 0 and 9 to 4 and 9, 4 and 6, then 5 and 6, which gives 6 frames.
    while (bad - good > 1)
    {
        const auto middle = good + (bad - good) / 2;
        (decodes (middle) ? good : bad) = middle;
    }
    return good + 1;
}

std::optional<juce::int64> TarvokAudioDataExtent::wavDataStart (juce::InputStream& stream)
{
    // Expects the stream at the start of the file, as aiffDataStart does.
    char riff[4];
    if (! readTag (stream, riff) || (std::memcmp (riff, "RIFF", 4) != 0 && std::memcmp (riff, "RF64", 4) != 0))
        return std::nullopt;

    stream.skipNextBytes (4); // the RIFF size, as unreliable as the rest
    if (! readsAs (stream, "WAVE"))
        return std::nullopt;

    // Chunks are little-endian, padded to even sizes. RF64's data chunk claims 0xffffffff
    // bytes; only where it starts matters here.
    for (char tag[4]; readTag (stream, tag);)
    {
        // Read as unsigned, or a size of 0xffffffff would become -1 and move the search backwards.
        const auto size = (juce::int64) (juce::uint32) stream.readInt();
        if (std::memcmp (tag, "data", 4) == 0)
            return stream.getPosition();
        // The size leaves out the padding byte: a chunk of 5 bytes is skipped as 6.
        if (! stream.setPosition (stream.getPosition() + size + (size & 1)))
            return std::nullopt;
    }

    return std::nullopt;
}

std::optional<juce::int64> TarvokAudioDataExtent::aiffDataStart (juce::InputStream& stream)
{
    if (! readsAs (stream, "FORM"))
        return std::nullopt;

    stream.skipNextBytes (4);
    char form[4];
    if (! readTag (stream, form) || (std::memcmp (form, "AIFF", 4) != 0 && std::memcmp (form, "AIFC", 4) != 0))
        return std::nullopt;

    // Chunks are big-endian, padded to even sizes; SSND's samples follow its offset and
    // block-size fields, after `offset` bytes of padding.
    for (char tag[4]; readTag (stream, tag);)
    {
        const auto size = (juce::int64) (juce::uint32) stream.readIntBigEndian();
        if (std::memcmp (tag, "SSND", 4) == 0)
        {
            const auto offset = (juce::int64) (juce::uint32) stream.readIntBigEndian();
            // The position is just past the offset field, and the 4 steps over the block size. If
            // the chunk's size field ends at byte 46 and the offset is 0, the samples start at
            // byte 54.
            return stream.getPosition() + 4 + offset;
        }
        if (! stream.setPosition (stream.getPosition() + size + (size & 1)))
            return std::nullopt;
    }

    return std::nullopt;
}
