#pragma once

#include <atomic>

/**
    Turns SIGINT and SIGTERM into a flag that the render loop polls, so that an
    interrupted render can remove its temporary file before the program ends.
    The handler only stores to a lock-free atomic, which is safe in a signal handler.
*/
class TarvokInterruptFlag
{
public:
    static void install();

    /** Leaves SIGINT and SIGTERM to the other threads. Render threads call it, so the
        signals reach the waiting main thread at once: a sanitizer's runtime, for one, holds
        a signal back from a thread busy computing until that thread makes a system call. */
    static void blockOnThisThread();
    static bool isRaised() noexcept;
    static void raise() noexcept;

private:
    static std::atomic<bool> raised;
    static_assert (std::atomic<bool>::is_always_lock_free);
};
