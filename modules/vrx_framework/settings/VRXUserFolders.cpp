/*
 * Finds the folders for per-user settings and for installed documents on each platform. On Linux
 * and BSD both searches go through one helper, which splits an environment variable at its colons,
 * takes a default when the variable is unset or empty, and keeps absolute paths only. Other
 * platforms ask JUCE's special locations instead.
 */
namespace juce
{
namespace
{
    // An unset, empty or relative XDG variable is ignored, as the XDG base-directory rules say.
    Array<File> absoluteFoldersFromVariable (const char* variable, const String& fallback)
    {
        auto value = SystemStats::getEnvironmentVariable (variable, {});

        if (value.isEmpty())
            value = fallback;

        Array<File> folders;

        // With "/a:b:/c" this keeps /a and /c in that order and drops b. The fallback was already
        // decided above, so a value holding nothing but relative paths gives an empty array, and
        // callers must handle that.
        for (const auto& path : StringArray::fromTokens (value, ":", {}))
            if (path.startsWithChar ('/'))
                folders.add (File (path));

        return folders;
    }

    String homeChild (const char* relativePath)
    {
        return File::getSpecialLocation (File::userHomeDirectory).getChildFile (relativePath).getFullPathName();
    }
}

File VRXUserFolders::getSettingsRoot()
{
   #if JUCE_MAC
    return File::getSpecialLocation (File::userApplicationDataDirectory).getChildFile ("Application Support");
   #elif JUCE_LINUX || JUCE_BSD
    auto folders = absoluteFoldersFromVariable ("XDG_CONFIG_HOME", homeChild (".config"));
    // Covers a variable that is set but has no absolute path in it, the one case the helper's own
    // fallback does not reach.
    return folders.isEmpty() ? File (homeChild (".config")) : folders.getFirst();
   #else
    return File::getSpecialLocation (File::userApplicationDataDirectory);
   #endif
}

Array<File> VRXUserFolders::getDocumentRoots()
{
   #if JUCE_LINUX || JUCE_BSD
    auto roots = absoluteFoldersFromVariable ("XDG_DATA_HOME", homeChild (".local/share"));

    if (roots.size() > 1)
        roots.removeRange (1, roots.size()); // XDG_DATA_HOME names one folder, never a list

    if (roots.isEmpty())
        roots.add (File (homeChild (".local/share")));

    roots.addArray (absoluteFoldersFromVariable ("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
    return roots;
   #else
    return { File::getSpecialLocation (File::globalApplicationsDirectory) };
   #endif
}
} // namespace juce
