#pragma once

namespace juce
{
/**
    JUCE's message loop for the LV2 module while no window of it is open: timers and
    asynchronous updates are dispatched on this thread. Unlike JUCE's plug-in message thread
    it opens no display connection, so the plug-in runs where there is no X server and
    outlives one that goes away; only a window (VRXLv2UIInstance) connects to X.

    One per process, shared through SharedResourcePointer; VRXLv2HostDrivenLoop stops it
    while the host drives the loop from a window's idle calls.
*/
class VRXLv2MessageThread : private Thread
{
public:
    VRXLv2MessageThread();
    ~VRXLv2MessageThread() override;

    void start();
    void stop();

private:
    void run() override;

    WaitableEvent started;

    JUCE_DECLARE_NON_COPYABLE (VRXLv2MessageThread)
};
} // namespace juce
