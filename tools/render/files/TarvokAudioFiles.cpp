/*
 * Opens the inputs of a render and prepares the writers for its outputs. An input passes a series
 * of checks and has its length cut to what the file really holds, while the header's claim is kept
 * beside it. For an output, the file name picks the format, the format and source settle the bit
 * depth, and createWriter joins them to a stream. Problems are thrown as TarvokRenderFailure, with
 * a message that names the file or the option concerned.
 */
#include "TarvokAudioFiles.h"
#include "TarvokAudioDataExtent.h"
#include "TarvokRenderFailure.h"

TarvokAudioFiles::TarvokAudioFiles()
{
    formats.registerBasicFormats();
}

TarvokAudioFiles::Input TarvokAudioFiles::openInput (const juce::File& file)
{
    const auto path = file.getFullPathName();

    // Comes first because a folder also fails the next test, which would report it as missing.
    if (file.isDirectory())
        throw TarvokRenderFailure::file (path + ": is a folder, not an audio file");
    if (! file.existsAsFile())
        throw TarvokRenderFailure::file (path + ": no such file");
    // Opening a stream as a trial catches files that pass the permission check but still cannot be
    // opened.
    if (! file.hasReadAccess() || file.createInputStream() == nullptr)
        throw TarvokRenderFailure::file (path + ": cannot open the file for reading");

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        throw TarvokRenderFailure::file (path + ": not a WAV, AIFF or FLAC file that can be read");

    if (reader->numChannels < 1 || reader->numChannels > 2)
        throw TarvokRenderFailure::file (path + ": has " + juce::String (reader->numChannels)
                                         + " channels; only mono and stereo files can be rendered");

    // Saved before the length is overwritten, since describeShortfall needs both numbers.
    const auto claimed = reader->lengthInSamples;
    // The length is only ever shortened: 480000 claimed and 96000 held leave 96000. Where no count
    // can be made, the header's claim stands.
    if (const auto held = TarvokAudioDataExtent::framesIn (file, *reader))
        reader->lengthInSamples = juce::jmin (claimed, *held);

    // A positive claim here means the samples are missing, so the message adds it; a header that
    // claims nothing gets the short message.
    if (reader->lengthInSamples <= 0)
        throw TarvokRenderFailure::file (path + ": holds no sample data" + (claimed > 0 ? " (its header claims "
                                                                                   + describeLength (claimed, reader->sampleRate) + ")" : juce::String()));
    return { std::move (reader), claimed };
}

juce::String TarvokAudioFiles::describeShortfall (const juce::File& file, const Input& input)
{
    const auto rate = input.reader->sampleRate;
    return file.getFullPathName() + ": the header claims " + describeLength (input.claimedSamples, rate)
           + " but the file holds " + describeLength (input.reader->lengthInSamples, rate) + "; rendering what is there";
}

// 96000 samples at 48000 Hz read "96000 samples (2.00 s)".
juce::String TarvokAudioFiles::describeLength (juce::int64 samples, double sampleRate)
{
    return juce::String (samples) + " samples (" + juce::String ((double) samples / sampleRate, 2) + " s)";
}

// The format belongs to `formats`, so the reference must not outlive this object.
juce::AudioFormat& TarvokAudioFiles::formatFor (const juce::File& output)
{
    if (auto* format = formats.findFormatForFileExtension (output.getFileExtension()))
        return *format;

    throw TarvokRenderFailure::usage (output.getFullPathName()
                                      + ": unknown output type; use a .wav, .aif, .aiff or .flac name, or an existing folder");
}

int TarvokAudioFiles::chooseBitDepth (int requested, const juce::AudioFormatReader& source,
                                      juce::AudioFormat& format, const juce::File& output)
{
    const auto possible = format.getPossibleBitDepths();

    // Zero means that no depth was asked for. A requested depth is used as it is or refused, not
    // swapped for a near one.
    if (requested != 0)
    {
        if (! possible.contains (requested))
            throw TarvokRenderFailure::usage ("--bits " + juce::String (requested) + ": " + shortNameOf (format)
                                              + " cannot store " + (requested == floatBitDepth ? "32-bit float" : juce::String (requested) + "-bit")
                                              + " samples (" + output.getFileName() + "); use --bits 16 or 24");
        return requested;
    }

    // Keep what the source had: float stays float where the format can hold it, and
    // integer sources get the smallest depth that loses nothing (24 at most).
    if (source.usesFloatingPointData && possible.contains (floatBitDepth))
        return floatBitDepth;

    // An 8-bit source gives 16, a 20-bit one 24. Integer samples of 32 bits also come down to 24,
    // as does float when the format cannot hold it.
    return source.bitsPerSample <= 16 && ! source.usesFloatingPointData ? 16 : 24;
}

juce::String TarvokAudioFiles::shortNameOf (const juce::AudioFormat& format)
{
    // Cuts juce's "WAV file" down to "WAV" for use in messages.
    return format.getFormatName().upToFirstOccurrenceOf (" ", false, false);
}

std::unique_ptr<juce::AudioFormatWriter> TarvokAudioFiles::createWriter (juce::AudioFormat& format,
                                                                         std::unique_ptr<juce::OutputStream> stream,
                                                                         double sampleRate, int numChannels, int bitDepth,
                                                                         const juce::File& output)
{
    // Gets the bare pointer because juce's writer takes the stream over only if it is created.
    // Until then `stream` still owns it, so the throw below frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels,
                                                                             bitDepth, {}, 0));
    if (writer == nullptr)
        throw TarvokRenderFailure::file (output.getFullPathName() + ": " + shortNameOf (format) + " cannot be written at "
                                         + juce::String (sampleRate) + " Hz, " + juce::String (bitDepth) + " bits");

    stream.release(); // the writer owns it now
    return writer;
}
