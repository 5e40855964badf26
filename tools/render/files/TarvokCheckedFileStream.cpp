#include "TarvokCheckedFileStream.h"

TarvokCheckedFileStream::TarvokCheckedFileStream (const juce::File& fileToWrite, std::atomic<bool>& failureFlag)
    : juce::FileOutputStream (fileToWrite, 0), failed (failureFlag)
{
}

bool TarvokCheckedFileStream::write (const void* data, size_t numBytes)
{
    return check (juce::FileOutputStream::write (data, numBytes));
}

bool TarvokCheckedFileStream::setPosition (juce::int64 newPosition)
{
    return check (juce::FileOutputStream::setPosition (newPosition));
}

bool TarvokCheckedFileStream::check (bool succeeded) noexcept
{
    if (! succeeded)
        failed.store (true);
    return succeeded;
}
