#include "TarvokSafeOutputFile.h"
#include "TarvokCheckedFileStream.h"
#include "TarvokInterruptFlag.h"
#include "TarvokRenderFailure.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cstdio>
 #include <unistd.h>
#endif

namespace
{
    int currentProcessId()
    {
       #if JUCE_WINDOWS
        return (int) GetCurrentProcessId();
       #else
        return (int) getpid();
       #endif
    }

    // Replaces an existing target in one step; File::moveFileTo would delete it first.
    // Windows' rename() refuses an existing target and takes its paths in the ANSI code page.
    bool replaceAtomically (const juce::File& source, const juce::File& target)
    {
       #if JUCE_WINDOWS
        return MoveFileExW (source.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
       #else
        return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
       #endif
    }
}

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
    return target.getSiblingFile ("." + target.getFileName() + ".tarvok-tmp-" + juce::String (currentProcessId()));
}

std::unique_ptr<juce::FileOutputStream> TarvokSafeOutputFile::createStream()
{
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

    if (! replaceAtomically (temporary, target))
        throw TarvokRenderFailure::file (target.getFullPathName() + ": cannot move the finished file into place");

    committed = true;
}
