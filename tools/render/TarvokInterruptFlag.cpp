/*
 * Installs one handler for both signals that sets a flag nothing here lowers, so later polls keep
 * seeing it; relaxed ordering is enough because no other data is published through it.
 */
#include "TarvokInterruptFlag.h"
#include <csignal>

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
    struct sigaction action {};
    action.sa_handler = handleInterrupt;
    sigemptyset (&action.sa_mask);

    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
}

bool TarvokInterruptFlag::isRaised() noexcept
{
    return raised.load (std::memory_order_relaxed);
}

void TarvokInterruptFlag::raise() noexcept
{
    raised.store (true, std::memory_order_relaxed);
}
