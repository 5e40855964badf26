#pragma once

#include <functional>
#include <string>

/**
    Runs a piece of test code in a child process that has its own mount namespace with a
    small, empty tmpfs, so that a test can fill the disk, make it read-only or take away
    permissions without touching the machine. Root gets the namespace directly; other
    users get it through a user namespace, where they count as root.

    The code returns an empty string when all is well, else what went wrong. A crash of
    the code under test shows as a failure naming the signal.
*/
class PrivateMount
{
public:
    struct Outcome
    {
        bool supported = false;     ///< false when the system allows no private mount
        std::string failure;        ///< empty when the code found nothing wrong
    };

    using Body = std::function<std::string (const std::string& mountPoint)>;

    static Outcome run (size_t sizeInBytes, const Body& body);

    /** In the child: makes the tmpfs read-only. */
    static bool remountReadOnly (const std::string& mountPoint);

    /** In the child: writes a filler file until the tmpfs has no space left. */
    static bool fillUp (const std::string& mountPoint);

    /** In the child: drops the capabilities that let root ignore file permissions, for
        itself and for any program it starts. */
    static bool dropPermissionOverrides();
};
