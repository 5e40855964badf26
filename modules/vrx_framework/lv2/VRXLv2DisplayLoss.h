#pragma once

namespace juce
{
/**
    Keeps a broken X connection of the window from ending the host's process. Xlib ends the
    process once JUCE's handler of a lost connection returns, unless the display has an exit
    handler of its own: this one stops JUCE from reading the dead connection and leaves the
    rest to the windows, which ask the host to close them (see VRXLv2UIInstance::idle).
*/
struct VRXLv2DisplayLoss
{
    /** Watches JUCE's display connection, once it is open. Message thread. */
    static void watch();
    /** True once the connection has broken. */
    static bool hasHappened() noexcept;
};
} // namespace juce
