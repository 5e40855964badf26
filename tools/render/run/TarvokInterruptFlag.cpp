#include "TarvokInterruptFlag.h"


#ifdef _WIN32
 #include <windows.h>
#else
 #include <csignal>
 #include <pthread.h>
#endif

std::atomic<bool> TarvokInterruptFlag::raised { false };

#ifdef _WIN32
namespace
{
    // Windows calls this on a thread of its own; answering TRUE keeps the process alive until
    // the render loop has seen the flag and removed its temporary file.
    BOOL WINAPI handleConsoleEvent (DWORD event)
    {
        if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
            return FALSE;

        TarvokInterruptFlag::raise();
        return TRUE;
    }
}

void TarvokInterruptFlag::install()
{
    SetConsoleCtrlHandler (handleConsoleEvent, TRUE);
}

void TarvokInterruptFlag::blockOnThisThread()
{
    // Console events never interrupt a thread: there is nothing to hold back.
}
#else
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
    sigset_t interrupts;
    sigemptyset (&interrupts);
    sigaddset (&interrupts, SIGINT);
    sigaddset (&interrupts, SIGTERM);
    pthread_sigmask (SIG_BLOCK, &interrupts, nullptr);
}
#endif

bool TarvokInterruptFlag::isRaised() noexcept
{
    return raised.load (std::memory_order_relaxed);
}

void TarvokInterruptFlag::raise() noexcept
{
    raised.store (true, std::memory_order_relaxed);
}
