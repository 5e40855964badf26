#pragma once

namespace juce
{
/**
    The per-user and system folders where the maker's products keep their settings and
    find their documents. On Linux they follow the XDG base-directory variables, which
    JUCE's special locations do not read.
*/
class VRXUserFolders
{
public:
    /** Folder for per-user settings: Application Support on macOS, %APPDATA% on Windows, $XDG_CONFIG_HOME on Linux. */
    static File getSettingsRoot();

    /** Folders searched for installed documents, most specific first. */
    static Array<File> getDocumentRoots();
};
} // namespace juce
