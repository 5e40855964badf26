#include "TarvokPlatform.h"
#include <cstdio>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

namespace
{
    void (*interruptHandler) (int) = nullptr;

    // Windows calls this on a thread of its own. For Ctrl+C and Ctrl+Break, answering TRUE
    // lets the render loop see the interrupt and remove its temporary file. A closed console
    // ends the process as soon as this returns, so for that the handler waits (Windows allows
    // it about five seconds) while the render loop cleans up and the process exits.
    BOOL WINAPI handleConsoleEvent (DWORD event)
    {
        if (interruptHandler == nullptr || (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT))
            return FALSE;

        interruptHandler ((int) event);
        if (event == CTRL_CLOSE_EVENT)
            Sleep (4000);
        return TRUE;
    }

    HANDLE openForQuery (const juce::File& file)
    {
        // Backup semantics let a folder be opened too.
        return CreateFileW (file.getFullPathName().toWideCharPointer(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    }

    bool identify (const juce::File& file, BY_HANDLE_FILE_INFORMATION& information)
    {
        const auto handle = openForQuery (file);
        if (handle == INVALID_HANDLE_VALUE)
            return false;

        const auto found = GetFileInformationByHandle (handle, &information) != 0;
        CloseHandle (handle);
        return found;
    }
}

juce::StringArray TarvokPlatform::commandLineArguments (int, char*[])
{
    // main() gets its arguments in the ANSI code page, which cannot hold every file name:
    // they are read again from the UTF-16 command line.
    juce::StringArray arguments;
    int count = 0;

    if (auto* wide = CommandLineToArgvW (GetCommandLineW(), &count))
    {
        for (int index = 1; index < count; ++index)
            arguments.add (juce::String (wide[index]));
        LocalFree (wide);
    }
    return arguments;
}

void TarvokPlatform::onInterrupt (void (*handler) (int))
{
    interruptHandler = handler;
    SetConsoleCtrlHandler (handleConsoleEvent, TRUE);
}

void TarvokPlatform::blockInterruptsOnThisThread()
{
    // Console events arrive on a thread of their own and never interrupt another.
}

bool TarvokPlatform::isStderrATerminal()
{
    return _isatty (_fileno (stderr)) != 0;
}

int TarvokPlatform::currentProcessId()
{
    return (int) GetCurrentProcessId();
}

bool TarvokPlatform::isProcessRunning (int processId)
{
    if (processId <= 0)
        return false;

    const auto process = OpenProcess (PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD) processId);
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED; // there, under another user

    DWORD exitCode = 0;
    const auto running = GetExitCodeProcess (process, &exitCode) != 0 && exitCode == STILL_ACTIVE;
    CloseHandle (process);
    return running;
}

bool TarvokPlatform::replaceFile (const juce::File& source, const juce::File& target)
{
    // Windows' rename() refuses an existing target, and takes its paths in the ANSI code page.
    return MoveFileExW (source.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool TarvokPlatform::areSameFile (const juce::File& first, const juce::File& second)
{
    // One volume and file index is one file, however many names or links lead to it.
    BY_HANDLE_FILE_INFORMATION firstInformation {}, secondInformation {};
    return identify (first, firstInformation) && identify (second, secondInformation)
        && firstInformation.dwVolumeSerialNumber == secondInformation.dwVolumeSerialNumber
        && firstInformation.nFileIndexHigh == secondInformation.nFileIndexHigh
        && firstInformation.nFileIndexLow == secondInformation.nFileIndexLow;
}
