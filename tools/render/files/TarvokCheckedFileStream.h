#pragma once

#include <atomic>
#include <vrx_framework/vrx_framework.h>

/**
    A file stream that raises a flag when a write or a seek fails, its last bytes included.
    A plain buffered stream writes those when it is deleted, and the audio writers that own it
    delete it without a word on failure: a full disk would pass unnoticed for a short file, or
    for the end and header of a long one. This stream keeps its own buffer, which it writes
    through the file stream (with none of its own) in a way it can check, on deletion too.
*/
class TarvokCheckedFileStream : public juce::FileOutputStream
{
public:
    /** The flag must outlive the stream; it is only ever raised here. */
    TarvokCheckedFileStream (const juce::File& fileToWrite, std::atomic<bool>& failureFlag);
    ~TarvokCheckedFileStream() override;

    bool write (const void* data, size_t numBytes) override;
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override;
    void flush() override;

private:
    bool writePending();
    bool check (bool succeeded) noexcept;

    std::atomic<bool>& failed;
    juce::HeapBlock<char> pending;
    size_t numPending = 0;
};
