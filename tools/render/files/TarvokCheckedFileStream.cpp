/*
 * Collects small writes in a buffer of its own and hands them to a file stream that has none, so
 * the result of the real write can be seen. Buffered bytes leave only through writePending(), and
 * check() turns a failed write or seek into the shared flag.
 */
#include "TarvokCheckedFileStream.h"
#include <cstring>

namespace
{
// As large as the file stream's own default buffer: a write call per block of a long render.
constexpr size_t pendingCapacity = 16384;
}

TarvokCheckedFileStream::TarvokCheckedFileStream (const juce::File& fileToWrite, std::atomic<bool>& failureFlag)
    : juce::FileOutputStream (fileToWrite, 0), failed (failureFlag), pending (pendingCapacity)
{
}

TarvokCheckedFileStream::~TarvokCheckedFileStream()
{
    writePending();
}

bool TarvokCheckedFileStream::write (const void* data, size_t numBytes)
{
    // With 16000 bytes pending, 384 more still fit exactly, but 385 send the 16000 out first.
    if (numPending + numBytes > pendingCapacity && ! writePending())
        return false;

    if (numBytes >= pendingCapacity)
        return check (juce::FileOutputStream::write (data, numBytes));

    std::memcpy (pending + numPending, data, numBytes);
    numPending += numBytes;
    return true;
}

bool TarvokCheckedFileStream::setPosition (juce::int64 newPosition)
{
    // Pending bytes belong at the old position, so they must go out before the seek.
    return writePending() && check (juce::FileOutputStream::setPosition (newPosition));
}

juce::int64 TarvokCheckedFileStream::getPosition()
{
    return juce::FileOutputStream::getPosition() + (juce::int64) numPending;
}

void TarvokCheckedFileStream::flush()
{
    writePending();
    juce::FileOutputStream::flush();
}

bool TarvokCheckedFileStream::writePending()
{
    // Cleared before the write, so bytes that failed are not tried again by a later flush or the
    // destructor.
    const auto count = std::exchange (numPending, size_t {});
    return count == 0 || check (juce::FileOutputStream::write (pending, count));
}

bool TarvokCheckedFileStream::check (bool succeeded) noexcept
{
    if (! succeeded)
        failed.store (true);
    return succeeded;
}
