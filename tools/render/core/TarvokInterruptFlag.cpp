/*
 * Holds one process-wide flag that the signal handler raises and any thread can poll; nothing here
 * lowers it again.
 */
#include "TarvokInterruptFlag.h"
#include "TarvokPlatform.h"

std::atomic<bool> TarvokInterruptFlag::raised { false };

namespace
{
    void handleInterrupt (int)
    {
        TarvokInterruptFlag::raise();
    }
}

void TarvokInterruptFlag::install()
{
    TarvokPlatform::onInterrupt (handleInterrupt);
}

void TarvokInterruptFlag::blockOnThisThread()
{
    TarvokPlatform::blockInterruptsOnThisThread();
}

bool TarvokInterruptFlag::isRaised() noexcept
{
    return raised.load (std::memory_order_relaxed);
}

void TarvokInterruptFlag::raise() noexcept
{
    // Relaxed order is enough, as the flag announces no other data.
    raised.store (true, std::memory_order_relaxed);
}
