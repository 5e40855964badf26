/*
 * Exercises the round trip between the settings file and the editor's window size. A test prepares
 * the file, or leaves it missing, opens an editor to see which scale it takes, and closes it
 * again. Closing is the step that writes, so checks on stored content come after closeEditor().
 * The later tests make the write itself difficult, and the last one checks only where the file is,
 * without opening an editor.
 */
#include "EditorFixture.h"
#include <unistd.h>

namespace
{
// What stands at the settings path before the editor opens: nothing, a file holding the given
// size, or a directory of that name.
enum class Prepared { noFile, content, folder };

struct OpeningCase
{
    const char* description;
    Prepared prepared;
    // Goes into the file only for Prepared::content; the other cases leave it empty.
    const char* content;
    float expectedScale;    // -1: no size applied at opening
    int expectedStoredSize; // in the file after closing
};

const OpeningCase openingCases[] = {
    { "no file opens Medium",                  Prepared::noFile,  "",                 0.42f, 2 },
    { "size 3 opens Large",                    Prepared::content, "3",                0.5f,  3 },
    { "size 3.9 is truncated to Large",        Prepared::content, "3.9",              0.5f,  3 },
    { "size 1 opens Small",                    Prepared::content, "1",                0.36f, 1 },
    { "a folder in the file's place is missing", Prepared::folder, "",                0.42f, -100 },
};
}

class SettingsPersistence : public EditorFixture {};

TEST_F (SettingsPersistence, TheFileDecidesTheSizeAtOpeningAndClosingWritesTheChoice)
{
    for (const auto& c : openingCases)
    {
        SCOPED_TRACE (c.description);
        // The previous case left its file here when its editor closed. Without this the first case
        // would not start from a missing file, and createDirectory() would find a file in its way.
        settingsFile().getParentDirectory().deleteRecursively();

        if (c.prepared == Prepared::content)
        {
            writeSettingsFile (settingsWithSize (c.content));
        }
        else if (c.prepared == Prepared::folder)
        {
            ASSERT_TRUE (settingsFile().createDirectory());
        }

        auto& e = openEditor();
        EXPECT_FLOAT_EQ (e.uiScale, c.expectedScale);
        // The width is cut to a whole pixel, not rounded: at 0.36 the product 1786 * 0.36 is
        // 642.96 and the window is 642 wide.
        EXPECT_EQ (e.getWidth(), (int) (1786 * c.expectedScale));
        closeEditor();

        // With a directory in the way there is no stored size to read, so the -100 in that row is
        // never compared.
        if (c.prepared == Prepared::folder)
        {
            EXPECT_TRUE (settingsFile().isDirectory()); // never replaced by the write
        }
        else
        {
            EXPECT_EQ (storedSize(), juce::var (c.expectedStoredSize));
        }
    }
}

TEST_F (SettingsPersistence, ClosingWritesJuceDefaultXmlFormatAndLeavesNoTemporaryFiles)
{
    openEditor();
    closeEditor();

    const auto text = settingsFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_TRUE (text.contains ("<settings>\r\n  <gui size=\"2\"/>\r\n</settings>")) << text;
    // The one child is the settings file. The first count leaves hidden files out and the second
    // takes them in, so a leftover temporary fails the test even under a hidden name.
    EXPECT_EQ (settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                                          | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (SettingsPersistence, AMissingSizeShowsFullScaleAndStoresMinusOne)
{
    // Valid XML whose size attribute is absent is a different case from no file at all: that opens
    // at 0.42 and stores 2, this opens at 1.0 and stores -1.
    writeSettingsFile ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<settings><gui/></settings>");

    auto& e = openEditor();
    EXPECT_FLOAT_EQ (e.uiScale, 1.0f);
    EXPECT_EQ (e.getWidth(), 1786);
    EXPECT_EQ (e.getHeight(), 1225);
    closeEditor();

    EXPECT_EQ (storedSize(), juce::var (-1));
}

TEST_F (SettingsPersistence, AFileThatIsNotXmlOpensAtMediumAndIsReplacedByValidXml)
{
    writeSettingsFile ("this is not xml <<<");

    auto& e = openEditor();
    EXPECT_FLOAT_EQ (e.uiScale, 0.42f);
    EXPECT_EQ (e.guiSizeBox.getSelectedId(), 2);
    EXPECT_EQ (e.getWidth(), 750);
    closeEditor();

    auto xml = juce::XmlDocument::parse (settingsFile());
    // Stops the test here if parsing failed, because the next line dereferences the result.
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("settings"));
    EXPECT_EQ (storedSize(), juce::var (2));
}

TEST_F (SettingsPersistence, TheSizeChosenInTheListIsWhatTheNextEditorOpensWith)
{
    // The synchronous notification lets the editor handle the choice before closeEditor() writes
    // it.
    openEditor().guiSizeBox.setSelectedId (3, juce::sendNotificationSync);
    closeEditor();

    EXPECT_FLOAT_EQ (openEditor().uiScale, 0.5f);
}

TEST_F (SettingsPersistence, AFailedWriteKeepsThePreviousFile)
{
    writeSettingsFile (settingsWithSize ("3"));
    const auto previous = settingsFile().loadFileAsString();
    const auto folder = settingsFile().getParentDirectory();

    // A folder that cannot take a temporary file: made read-only where permissions bind,
    // otherwise (running as root) the write is blocked by replacing the folder's parent path.
    const auto privileged = geteuid() == 0;

    // Size 1 differs from the 3 on disk, so a write that got through would show in the final
    // comparison.
    openEditor().guiSizeBox.setSelectedId (1, juce::sendNotificationSync);

    if (privileged)
    {
        const auto moved = folder.getSiblingFile ("moved");
        ASSERT_TRUE (folder.moveFileTo (moved));
        // With a plain file at the folder's path nothing can be created beneath it, not even by
        // root.
        ASSERT_TRUE (folder.replaceWithText ("a file where the folder was"));
        closeEditor();
        EXPECT_EQ (folder.loadFileAsString(), "a file where the folder was");
        // The folder must be back in place before the last check, which reads the settings file
        // through its usual path.
        ASSERT_TRUE (folder.deleteFile() && moved.moveFileTo (folder));
    }
    else
    {
        ASSERT_TRUE (folder.setReadOnly (true));
        closeEditor();
        folder.setReadOnly (false);
    }

    EXPECT_EQ (settingsFile().loadFileAsString(), previous);
}

TEST_F (SettingsPersistence, AReadOnlyFileIsReplacedWholeOrKept)
{
    writeSettingsFile (settingsWithSize ("3"));
    ASSERT_TRUE (settingsFile().setReadOnly (true));

    openEditor().guiSizeBox.setSelectedId (1, juce::sendNotificationSync);
    closeEditor();

    // Replacing by rename needs only the folder to be writable; either way the file stays whole.
    const auto size = storedSize();
    // 1 means the rename replaced the file, 3 that the old one stayed. A cut-off or empty file
    // would give neither.
    EXPECT_TRUE (size == juce::var (1) || size == juce::var (3)) << size.toString();
}

TEST_F (SettingsPersistence, TheFileLivesInTheUsersConfigFolderUnderMakerAndProduct)
{
    EXPECT_EQ (settingsFile(), configRoot.getChildFile ("Quelmora").getChildFile ("Quelmora Tarvok Vesk").getChildFile ("plugin.settings"));

    // An unset or relative XDG_CONFIG_HOME means ~/.config, as the XDG rules say.
    const auto defaultFile = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                 .getChildFile (".config/Quelmora/Quelmora Tarvok Vesk/plugin.settings");
    for (const char* value : { "", "relative/folder" })
    {
        // settingsFile() has to follow the variable on every call for this to pass. Opening an
        // editor from here on would write to the user's real settings when it closes.
        setenv ("XDG_CONFIG_HOME", value, 1);
        EXPECT_EQ (settingsFile(), defaultFile) << value;
    }
    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (settingsFile(), defaultFile);
}
