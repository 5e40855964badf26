#include "VRXLv2.h"
#include "VRXLv2MessageDispatch.h"
#include "VRXLv2MessageThread.h"

namespace juce
{
VRXLv2MessageThread::VRXLv2MessageThread() : Thread ("VRX LV2 message thread")
{
    start();
}

VRXLv2MessageThread::~VRXLv2MessageThread()
{
    stop();
}

void VRXLv2MessageThread::start()
{
    startThread (Priority::high);
    // Whatever the caller does next may need the message thread to be this one.
    started.wait (10000);
}

void VRXLv2MessageThread::stop()
{
    signalThreadShouldExit();
    stopThread (-1);
}

void VRXLv2MessageThread::run()
{
    MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started.signal();

    while (! threadShouldExit())
        if (! dispatchNextMessageOnSystemQueue (true))
            Thread::sleep (1);
}
} // namespace juce
