namespace juce
{
File VRXSettingsFile::getDefaultLocation (const String& company, const String& product)
{
    return VRXUserFolders::getSettingsRoot().getChildFile (company).getChildFile (product).getChildFile ("plugin.settings");
}

VRXSettingsFile::ReadResult VRXSettingsFile::read (const File& file, ValueTree& settings)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return ReadResult::missing;

    auto xml = XmlDocument::parse (file);

    if (xml == nullptr)
        return ReadResult::unreadable;

    settings = ValueTree::fromXml (*xml);
    return ReadResult::loaded;
}

void VRXSettingsFile::write (const File& file, const ValueTree& settings)
{
    auto xml = settings.createXml();

    if (xml == nullptr || file.getFullPathName().isEmpty() || file.isDirectory())
        return;

    file.getParentDirectory().createDirectory();

    // JUCE writes into a temporary file beside the target and renames it over the target,
    // so readers only ever see the old or the new file, and a failed write leaves the old one.
    xml->writeTo (file);
}
} // namespace juce
