/*
 * Gathers requests in one atomic flag that each timer tick, or a stop, swaps for false, so several
 * requests between two ticks send a single message.
 */
#include "TarvokChangeMessagePump.h"

TarvokChangeMessagePump::TarvokChangeMessagePump (juce::ChangeBroadcaster& broadcasterToUse)
    : broadcaster (broadcasterToUse)
{
}

TarvokChangeMessagePump::~TarvokChangeMessagePump()
{
    stopTimer();
}

void TarvokChangeMessagePump::setRunning (bool shouldRun)
{
    if (shouldRun == isTimerRunning())
        return;

    if (shouldRun)
    {
        startTimer (intervalMs);
        return;
    }

    stopTimer();
    // With the timer stopped, no tick would pick up a request still pending.
    deliverPending();
}

void TarvokChangeMessagePump::deliverPending()
{
    if (pending.exchange (false, std::memory_order_relaxed))
        broadcaster.sendChangeMessage();
}
