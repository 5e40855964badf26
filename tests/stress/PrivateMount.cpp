/*
 * Runs a test body in a forked child that has a small tmpfs in its own mount namespace, and brings
 * the verdict back. The child mounts, runs the body, writes any failure text into a pipe and
 * leaves with an exit code; the parent reads the pipe to its end, reaps the child and turns text
 * and status into an Outcome. The fault functions change the mount or the process they run in, so
 * they belong inside the body.
 */
#include "PrivateMount.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Differs from 0, 1 and 2, which the child uses for success, a reported failure and a failure text
// that could not be sent.
constexpr int unsupportedExitCode = 77;

bool writeWholeFile (const char* path, const std::string& text)
{
    const auto fd = ::open (path, O_WRONLY);
    if (fd < 0)
        return false;

    const auto written = ::write (fd, text.data(), text.size());
    ::close (fd);
    return written == (ssize_t) text.size();
}

/** A user namespace in which the calling user is root, for users who may not mount. */
bool becomeRootOfOwnUserNamespace()
{
    // Read before unshare(): in a new user namespace without a map, both calls would return the
    // overflow id.
    const auto uid = std::to_string (getuid()), gid = std::to_string (getgid());

    // The order matters: an unprivileged process may write gid_map only after setgroups is denied.
    // For user 1000 the map reads "0 1000 1", so id 0 inside stands for 1000 outside, for a single
    // id.
    return unshare (CLONE_NEWUSER | CLONE_NEWNS) == 0
        && writeWholeFile ("/proc/self/setgroups", "deny")
        && writeWholeFile ("/proc/self/uid_map", "0 " + uid + " 1")
        && writeWholeFile ("/proc/self/gid_map", "0 " + gid + " 1");
}

bool mountPrivateTmpfs (const std::string& mountPoint, size_t sizeInBytes)
{
    const auto namespaceReady = geteuid() == 0 ? unshare (CLONE_NEWNS) == 0 : becomeRootOfOwnUserNamespace();

    // Makes the mounts private all the way down, so the tmpfs mounted next does not spread to the
    // namespace this one was copied from.
    if (! namespaceReady || mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;

    const auto options = "size=" + std::to_string (sizeInBytes) + ",mode=0777";
    return mount ("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

void sendAndExit (int pipeToParent, const std::string& failure, int exitCode)
{
    if (! failure.empty() && ::write (pipeToParent, failure.data(), failure.size()) < 0)
        exitCode = 2;

    // Skips exit handlers and the flushing of stdio buffers copied from the parent, which would
    // otherwise take effect twice.
    _exit (exitCode);
}

std::string describeStatus (int status)
{
    if (WIFSIGNALED (status))
        return std::string ("the code under test crashed with ") + strsignal (WTERMSIG (status));

    return "the child process ended with exit code " + std::to_string (WEXITSTATUS (status));
}
}

PrivateMount::Outcome PrivateMount::run (size_t sizeInBytes, const Body& body)
{
    char folderTemplate[] = "/tmp/tarvok-private-mount-XXXXXX";
    const std::string mountPoint = mkdtemp (folderTemplate) != nullptr ? folderTemplate : "";

    int channel[2];
    // Counts as supported, so that this shows as a failure and does not skip the test.
    if (mountPoint.empty() || pipe (channel) != 0)
        return { true, "cannot make a mount point or a pipe" };

    const auto child = fork();

    if (child == 0)
    {
        ::close (channel[0]);

        if (! mountPrivateTmpfs (mountPoint, sizeInBytes))
            sendAndExit (channel[1], {}, unsupportedExitCode);

        const auto failure = body (mountPoint);
        // Does not return, so the child never enters the parent's half below.
        sendAndExit (channel[1], failure, failure.empty() ? 0 : 1);
    }

    ::close (channel[1]);
    // Reading ends when no write end is open, hence the close above. It comes before waitpid()
    // because a child with a long message could block on a full pipe.
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read (channel[0], buffer, sizeof (buffer))) > 0;)
        message.append (buffer, (size_t) n);
    ::close (channel[0]);

    int status = 0;
    waitpid (child, &status, 0);
    // The tmpfs exists only in the child's namespace, so here the folder is empty and can be
    // removed.
    rmdir (mountPoint.c_str());

    if (WIFEXITED (status) && WEXITSTATUS (status) == unsupportedExitCode)
        return { false, {} };

    if (WIFEXITED (status) && WEXITSTATUS (status) == 0)
        return { true, {} };

    // After a crash the body has sent no text, so the status has to name the signal.
    return { true, message.empty() ? describeStatus (status) : message };
}

bool PrivateMount::remountReadOnly (const std::string& mountPoint)
{
    return mount (nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool PrivateMount::fillUp (const std::string& mountPoint)
{
    const auto fd = ::open ((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;

    const char block[512] = {};
    while (::write (fd, block, sizeof (block)) > 0) {}

    // Smaller pieces until not one byte fits, since a file system rounds to its blocks.
    while (::write (fd, block, 1) > 0) {}

    // Read before close(), which may change errno. Any other reason for the last write to fail
    // gives false.
    const auto full = errno == ENOSPC;
    ::close (fd);
    return full;
}

bool PrivateMount::dropPermissionOverrides()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    // Version 3 of the interface spreads the capability bits over two 32-bit words.
    __user_cap_data_struct data[2] {};

    if (syscall (SYS_capget, &header, data) != 0)
        return false;

    // Out of the bounding set too, or a program this process starts would get them back.
    for (auto capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
    {
        if (prctl (PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            return false;

        // CAP_FOWNER is 3, so 3 / 32 picks word 0 and 3 % 32 picks bit 3, mask 0x8.
        data[capability / 32].effective &= ~(1u << (capability % 32));
        data[capability / 32].permitted &= ~(1u << (capability % 32));
        data[capability / 32].inheritable &= ~(1u << (capability % 32));
    }

    // Until this call only the local copy of the three sets has changed.
    return syscall (SYS_capset, &header, data) == 0;
}
