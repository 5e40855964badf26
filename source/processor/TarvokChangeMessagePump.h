#pragma once

#include <vrx_framework/vrx_framework.h>

/**
    Turns a flag raised on the audio thread into a change message on the message thread.
    Posting a change message takes a lock and writes to a pipe, which the audio thread
    must never do; setting an atomic flag is all it does here.

    The timer runs only while the window shows: the audio thread asks for messages only then,
    and a session of many instances with closed windows should not wake the message thread.
*/
class TarvokChangeMessagePump : private juce::Timer
{
public:
    // As often as the window updates itself: nothing needs the messages sooner, and each
    // tick wakes the program.
    static constexpr int intervalMs = 33;

    explicit TarvokChangeMessagePump (juce::ChangeBroadcaster& broadcasterToUse);
    ~TarvokChangeMessagePump() override;

    /** Audio thread: asks for one change message. */
    void requestChangeMessage() noexcept { pending.store (true, std::memory_order_relaxed); }

    /** Message thread: starts or stops the timer. Stopping sends what was asked for meanwhile. */
    void setRunning (bool shouldRun);
    bool isRunning() const noexcept { return isTimerRunning(); }

    /** Message thread: sends the change message now if one was asked for. */
    void deliverPending();

private:
    void timerCallback() override { deliverPending(); }

    juce::ChangeBroadcaster& broadcaster;
    std::atomic<bool> pending { false };
};
