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
    static bool isRaised() noexcept;
    static void raise() noexcept;

private:
    static std::atomic<bool> raised;
    static_assert (std::atomic<bool>::is_always_lock_free);
};
