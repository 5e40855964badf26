#include "TarvokPlatform.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

void TarvokPlatform::onInterrupt (void (*handler) (int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset (&action.sa_mask);

    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
}

void TarvokPlatform::blockInterruptsOnThisThread()
{
    sigset_t interrupts;
    sigemptyset (&interrupts);
    sigaddset (&interrupts, SIGINT);
    sigaddset (&interrupts, SIGTERM);
    pthread_sigmask (SIG_BLOCK, &interrupts, nullptr);
}

bool TarvokPlatform::isStderrATerminal()
{
    return isatty (STDERR_FILENO) != 0;
}

int TarvokPlatform::currentProcessId()
{
    return (int) getpid();
}

bool TarvokPlatform::isProcessRunning (int processId)
{
    // EPERM: the process is there, under another user.
    return processId > 0 && (kill ((pid_t) processId, 0) == 0 || errno == EPERM);
}

bool TarvokPlatform::replaceFile (const juce::File& source, const juce::File& target)
{
    // rename() replaces an existing target atomically; File::moveFileTo would delete it first.
    return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}

bool TarvokPlatform::areSameFile (const juce::File& first, const juce::File& second)
{
    // stat() follows symbolic links; one device and inode is one file, however many names it has.
    struct stat firstStatus {}, secondStatus {};
    return stat (first.getFullPathName().toRawUTF8(), &firstStatus) == 0
        && stat (second.getFullPathName().toRawUTF8(), &secondStatus) == 0
        && firstStatus.st_dev == secondStatus.st_dev
        && firstStatus.st_ino == secondStatus.st_ino;
}
