#include "VRXLv2.h"
#include "VRXLv2MessageDispatch.h"
#include "VRXLv2HostDrivenLoop.h"

namespace juce
{
VRXLv2HostDrivenLoop::VRXLv2HostDrivenLoop()
{
    messageThread->stop();
    MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

VRXLv2HostDrivenLoop::~VRXLv2HostDrivenLoop()
{
    messageThread->start();
}

void VRXLv2HostDrivenLoop::processPendingEvents()
{
    // A host may call from another thread than the one that opened the window.
    MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    while (dispatchNextMessageOnSystemQueue (true))
    {
    }
}
} // namespace juce
