/*
 * The signal handler sets one atomic flag, which render code reads through isRaised() to stop by
 * itself. Nothing here lowers the flag again, so one interrupt ends all further work.
 */
#include "TarvokInterruptFlag.h"
#include <csignal>
#include <pthread.h>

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

void TarvokInterruptFlag::blockOnThisThread()
{
    // The mask belongs to the calling thread alone, so each worker has to call this for itself.
    sigset_t interrupts;
    sigemptyset (&interrupts);
    sigaddset (&interrupts, SIGINT);
    sigaddset (&interrupts, SIGTERM);
    pthread_sigmask (SIG_BLOCK, &interrupts, nullptr);
}

bool TarvokInterruptFlag::isRaised() noexcept
{
    return raised.load (std::memory_order_relaxed);
}

void TarvokInterruptFlag::raise() noexcept
{
    raised.store (true, std::memory_order_relaxed);
}
