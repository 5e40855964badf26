/*
 * Writes a render to a temporary file beside the target and moves it into place once it is
 * complete, so a failed or interrupted render leaves an existing target as it was. createStream()
 * clears leftovers and opens the temporary file, the caller writes to the stream, and commit()
 * does the move. Without a successful commit() the destructor deletes the temporary file. This
 * object must outlive the stream, which holds a reference to writeFailed.
 */
#include "TarvokSafeOutputFile.h"
#include "TarvokCheckedFileStream.h"
#include "TarvokInterruptFlag.h"
#include "TarvokPlatform.h"
#include "TarvokRenderFailure.h"

TarvokSafeOutputFile::TarvokSafeOutputFile (const juce::File& targetFile)
    : target (targetFile), temporary (temporaryFileFor (targetFile))
{
}

TarvokSafeOutputFile::~TarvokSafeOutputFile()
{
    if (! committed)
        temporary.deleteFile();
}

juce::String TarvokSafeOutputFile::temporaryPrefixFor (const juce::File& target)
{
    return "." + target.getFileName() + ".tarvok-tmp-";
}

juce::File TarvokSafeOutputFile::temporaryFileFor (const juce::File& target)
{
    // For mix.wav in process 1234 this gives .mix.wav.tarvok-tmp-1234. Staying in the target's
    // folder keeps both on one file system, where a rename can replace the target in one step.
    return target.getSiblingFile (temporaryPrefixFor (target) + juce::String (TarvokPlatform::currentProcessId()));
}

void TarvokSafeOutputFile::removeStaleTemporaryFiles (const juce::File& target)
{
    // A render killed outright (SIGKILL, a power cut) leaves its temporary file behind;
    // the next run for the same target removes those whose process has gone.
    const auto prefix = temporaryPrefixFor (target);
    for (const auto& entry : juce::RangedDirectoryIterator (target.getParentDirectory(), false, prefix + "*",
                                                             juce::File::findFiles))
    {
        // What follows the prefix must be a plain process number. At most nine digits fit an int
        // without overflow; other names are left alone.
        const auto processId = entry.getFile().getFileName().fromFirstOccurrenceOf (prefix, false, false);
        if (processId.isNotEmpty() && processId.containsOnly ("0123456789") && processId.length() <= 9
            && ! TarvokPlatform::isProcessRunning (processId.getIntValue()))
            entry.getFile().deleteFile();
    }
}

std::unique_ptr<juce::FileOutputStream> TarvokSafeOutputFile::createStream()
{
    removeStaleTemporaryFiles (target);
    // The sweep above spares a file bearing this process's own number, as that process is running.
    // It has to go, since FileOutputStream would append to it.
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

    // The stream must be deleted before commit(), because its last bytes are written then and a
    // failure there raises this flag.
    if (writeFailed.load())
        throw TarvokRenderFailure::file (target.getFullPathName() + ": writing failed (disk full?)");

    if (! TarvokPlatform::replaceFile (temporary, target))
        throw TarvokRenderFailure::file (target.getFullPathName() + ": cannot move the finished file into place");

    // Set last, so that a throw above still lets the destructor remove the temporary file.
    committed = true;
}
