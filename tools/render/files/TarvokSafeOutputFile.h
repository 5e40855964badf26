#pragma once

#include <atomic>
#include <vrx_framework/vrx_framework.h>

/**
    An output that appears only when complete: everything is written to a hidden
    temporary file beside the target (".NAME.tarvok-tmp-PID"), which commit() renames
    onto the target in one step. Until then the target is untouched, and the temporary
    file is removed when this object goes away (an error or an interrupt). Those left by
    a killed run for the same target are removed when the next one starts writing.
*/
class TarvokSafeOutputFile
{
public:
    explicit TarvokSafeOutputFile (const juce::File& target);
    ~TarvokSafeOutputFile();

    /** Throws a file failure if the temporary file cannot be created. The stream reports its
        failed writes to this object, which it must not outlive. */
    std::unique_ptr<juce::FileOutputStream> createStream();

    /** Throws a file failure if any write to the stream failed, or if the rename fails.
        Call after the stream is closed. */
    void commit();

    const juce::File& getTemporaryFile() const noexcept { return temporary; }

    static juce::File temporaryFileFor (const juce::File& target);

private:
    static juce::String temporaryPrefixFor (const juce::File& target);
    static void removeStaleTemporaryFiles (const juce::File& target);

    const juce::File target, temporary;
    bool committed = false;
    std::atomic<bool> writeFailed { false };

    JUCE_DECLARE_NON_COPYABLE (TarvokSafeOutputFile)
};
