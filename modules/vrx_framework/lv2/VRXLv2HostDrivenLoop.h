#pragma once

#include "VRXLv2MessageThread.h"

namespace juce
{
/**
    JUCE's message loop on the host's UI thread while a window is open: the message thread
    is stopped, and the host's idle calls dispatch what is pending. Shared by every open
    window through SharedResourcePointer; the last one to close starts the thread again.
*/
class VRXLv2HostDrivenLoop
{
public:
    VRXLv2HostDrivenLoop();
    ~VRXLv2HostDrivenLoop();

    void processPendingEvents();

private:
    SharedResourcePointer<VRXLv2MessageThread> messageThread;

    JUCE_DECLARE_NON_COPYABLE (VRXLv2HostDrivenLoop)
};
} // namespace juce
