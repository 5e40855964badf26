/*
 * Starts a program with fork and execve and tracks it by pid, where -1 means there is no child
 * left to signal or wait for. Ending it goes through stop(), which the destructor calls too.
 */
#include "SpawnedProcess.h"
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
std::vector<std::string> mergedEnvironment (const juce::StringArray& changes)
{
    std::vector<std::string> result;
    const auto isChanged = [&changes] (const juce::String& entry)
    {
        // The name keeps its "=", so a change to "HOME=" does not match "HOMEPAGE=...".
        const auto name = entry.upToFirstOccurrenceOf ("=", true, false);
        return std::any_of (changes.begin(), changes.end(), [&name] (const auto& change) { return change.startsWith (name); });
    };

    for (auto** entry = environ; *entry != nullptr; ++entry)
        if (! isChanged (*entry))
            result.push_back (*entry);
    for (const auto& change : changes)
        if (! change.endsWithChar ('='))
            result.push_back (change.toStdString());
    return result;
}

std::vector<char*> pointersTo (std::vector<std::string>& words)
{
    // The pointers lead into the strings, so words must outlive them unchanged. execve needs the
    // closing null.
    std::vector<char*> pointers;
    for (auto& word : words)
        pointers.push_back (word.data());
    pointers.push_back (nullptr);
    return pointers;
}
}

SpawnedProcess::SpawnedProcess (const juce::StringArray& arguments, const juce::StringArray& environment, const juce::File& logFile)
{
    std::vector<std::string> words;
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    // Everything that allocates happens before fork; the child makes only async-signal-safe calls.
    auto variables = mergedEnvironment (environment);
    auto argv = pointersTo (words), envp = pointersTo (variables);
    const auto logPath = logFile.getFullPathName().toStdString();

    pid = fork();
    if (pid == 0)
    {
        const auto log = open (logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2 (log, STDOUT_FILENO);
        dup2 (log, STDERR_FILENO);
        // execve does not search PATH, so the first argument must be a path. It returns only on
        // failure.
        execve (argv[0], argv.data(), envp.data());
        _exit (127);
    }
}

SpawnedProcess::~SpawnedProcess()
{
    stop();
}

bool SpawnedProcess::isRunning()
{
    // waitpid gives 0 while the child runs; otherwise the child has been reaped and its pid may be
    // reused, so it is dropped.
    if (pid > 0 && waitpid (pid, nullptr, WNOHANG) != 0)
        pid = -1;
    return pid > 0;
}

void SpawnedProcess::stop()
{
    if (! isRunning())
        return;

    kill (pid, SIGTERM);
    // Allows about five seconds, 50 waits of 100 ms, before SIGKILL.
    for (int wait = 0; wait < 50 && isRunning(); ++wait)
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    if (isRunning())
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
        pid = -1;
    }
}
