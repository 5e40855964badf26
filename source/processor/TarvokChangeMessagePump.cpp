/*
 * Polls a flag from construction to destruction and sends one change message per check, however
 * many requests raised it since the last.
 */
#include "TarvokChangeMessagePump.h"

TarvokChangeMessagePump::TarvokChangeMessagePump (juce::ChangeBroadcaster& broadcasterToUse)
    : broadcaster (broadcasterToUse)
{
    startTimer (intervalMs);
}

TarvokChangeMessagePump::~TarvokChangeMessagePump()
{
    stopTimer();
}

void TarvokChangeMessagePump::deliverPending()
{
    if (pending.exchange (false, std::memory_order_relaxed))
        broadcaster.sendChangeMessage();
}
