#pragma once

namespace juce
{
/**
    The small per-user XML file that keeps a product's interface preferences. It belongs
    to no plug-in instance: every editor reads it when it opens and writes it when it closes.
*/
class VRXSettingsFile
{
public:
    enum class ReadResult
    {
        missing,    ///< no file there (or a folder in its place): the caller applies its defaults
        unreadable, ///< a file that does not parse: nothing is applied
        loaded      ///< the settings tree was replaced by the file's content
    };

    /** <settings root>/<company>/<product>/plugin.settings */
    static File getDefaultLocation (const String& company, const String& product);

    static ReadResult read (const File& file, ValueTree& settings);

    /** Replaces the file atomically, so that a crash or a second writer never leaves half a file;
        a failed write keeps the previous file. Failures are silent. */
    static void write (const File& file, const ValueTree& settings);
};
} // namespace juce
