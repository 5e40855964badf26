/*
 * Writes an output under a temporary name and renames it onto the target once complete.
 * createStream() lends its stream the writeFailed flag, and commit() reads that flag, so the
 * stream must be gone by then: its last bytes are written on deletion. Without a successful
 * commit() the destructor removes the temporary file.
 */
#include "TarvokSafeOutputFile.h"
#include "TarvokCheckedFileStream.h"
#include "TarvokInterruptFlag.h"
#include "TarvokRenderFailure.h"
#include <cstdio>
#include <unistd.h>

TarvokSafeOutputFile::TarvokSafeOutputFile (const juce::File& targetFile)
    : target (targetFile), temporary (temporaryFileFor (targetFile))
{
}

TarvokSafeOutputFile::~TarvokSafeOutputFile()
{
    if (! committed)
        temporary.deleteFile();
}

juce::File TarvokSafeOutputFile::temporaryFileFor (const juce::File& target)
{
    // A sibling stays in the target's directory, as rename() cannot cross file systems. For
    // out.wav, process 42 writes .out.wav.tarvok-tmp-42.
    return target.getSiblingFile ("." + target.getFileName() + ".tarvok-tmp-" + juce::String ((int) getpid()));
}

std::unique_ptr<juce::FileOutputStream> TarvokSafeOutputFile::createStream()
{
    // The file stream opens an existing file at its end, so leftovers would stay in front of the
    // new data.
    temporary.deleteFile();
    writeFailed.store (false);
    auto stream = std::make_unique<TarvokCheckedFileStream> (temporary, writeFailed);

    if (stream->failedToOpen())
        throw TarvokRenderFailure::file (target.getFullPathName() + ": cannot write in "
                                         + target.getParentDirectory().getFullPathName() + " ("
                                         + stream->getStatus().getErrorMessage() + ")");
    return stream;
}

void TarvokSafeOutputFile::commit()
{
    // Once interrupted, nothing more is moved into place, however far the file got.
    if (TarvokInterruptFlag::isRaised())
        throw TarvokRenderFailure (TarvokRenderFailure::interrupted, target.getFullPathName() + ": interrupted; not written");

    if (writeFailed.load())
        throw TarvokRenderFailure::file (target.getFullPathName() + ": writing failed (disk full?)");

    // rename() replaces an existing target atomically; File::moveFileTo would delete it first.
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        throw TarvokRenderFailure::file (target.getFullPathName() + ": cannot move the finished file into place");

    committed = true;
}
