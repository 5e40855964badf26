#pragma once

#include <atomic>
#include <vrx_framework/vrx_framework.h>

/**
    A file stream that writes straight through, with no buffer of its own, and raises a
    flag when a write or a seek fails. A buffered stream writes its last bytes when it is
    deleted, and the audio writers that own it delete it without a word on failure: a
    full disk would pass unnoticed for a short file, or for the end and header of a long one.
*/
class TarvokCheckedFileStream : public juce::FileOutputStream
{
public:
    /** The flag must outlive the stream; it is only ever raised here. */
    TarvokCheckedFileStream (const juce::File& fileToWrite, std::atomic<bool>& failureFlag);

    bool write (const void* data, size_t numBytes) override;
    bool setPosition (juce::int64 newPosition) override;

private:
    bool check (bool succeeded) noexcept;

    std::atomic<bool>& failed;
};
