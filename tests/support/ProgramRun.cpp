/*
 * Runs a program to its end and collects its standard output and errors, interleaved, in one
 * string. A pipe carries the text: the child holds the write end, and the parent reads until that
 * end is closed, then reaps the child and notes its exit status or signal.
 */
#include "ProgramRun.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
juce::String readUntilClosed (int fd)
{
    juce::MemoryOutputStream text;
    char chunk[4096];
    for (;;)
    {
        // 0 means every write end is closed. An interrupted read is tried again; another error
        // ends the text with what has arrived.
        const auto count = read (fd, chunk, sizeof (chunk));
        if (count > 0)
            text.write (chunk, (size_t) count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    return text.toString();
}
}

ProgramRun ProgramRun::run (const juce::StringArray& arguments)
{
    ProgramRun result;
    int pipeEnds[2];
    // Close-on-exec, so that no other program started meanwhile keeps the pipe open.
    if (arguments.isEmpty() || pipe2 (pipeEnds, O_CLOEXEC) != 0)
        return result;

    std::vector<std::string> words;
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    // Pointers are taken only once `words` is complete, as a growing vector may move its strings.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The duplicates do not inherit close-on-exec, so the child keeps these two while the pipe's
    // original ends close.
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDERR_FILENO);

    pid_t pid = -1;
    result.started = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    // While the parent held its own write end, the read below would never see the end of the text.
    close (pipeEnds[1]);

    if (result.started)
    {
        // Reading comes before waiting: a child that fills the pipe blocks until someone reads,
        // and would never end.
        result.output = readUntilClosed (pipeEnds[0]);
        int status = 0;
        while (waitpid (pid, &status, 0) < 0 && errno == EINTR) {}
        if (WIFSIGNALED (status))
            result.signal = WTERMSIG (status);
        else
            result.exitStatus = WEXITSTATUS (status);
    }
    close (pipeEnds[0]);
    return result;
}

juce::String ProgramRun::describeEnd() const
{
    if (! started)
        return "could not be started";
    if (signal != 0)
        return "killed by signal " + juce::String (signal) + " (" + juce::String (strsignal (signal)) + ")";
    return "exit status " + juce::String (exitStatus);
}
