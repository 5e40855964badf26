#include "VRXLv2.h"
#include "VRXLv2DisplayLoss.h"

#include <dlfcn.h>

namespace juce
{
namespace
{
    std::atomic<bool> lost { false };
    std::atomic<::Display*> watched { nullptr };
    XIOErrorHandler hostsHandler = nullptr;

    int onIOError (::Display* display)
    {
        // The exit handler below takes the window's connection from here. Another one is
        // the host's: its own handler decides, or Xlib's default, which ends the process.
        if (display == watched.load())
            return 0;

        if (hostsHandler != nullptr)
            return hostsHandler (display);

        std::fputs ("XIO:  fatal IO error on the X server connection\n", stderr);
        std::exit (1);
    }

    /** Forgets the display when JUCE closes it at its shutdown: a later instance in the same
        process opens another one, perhaps at the same address. */
    struct ForgetAtShutdown : DeletedAtShutdown
    {
        ~ForgetAtShutdown() override
        {
            watched = nullptr;
            lost = false;
        }
    };

    void keepRunning (::Display* display, void*)
    {
        // Xlib calls this after every failed call on the dead connection: once is enough.
        if (! lost.exchange (true))
            LinuxEventLoop::unregisterFdCallback (X11Symbols::getInstance()->xConnectionNumber (display));
    }
}

void VRXLv2DisplayLoss::watch()
{
    auto* display = XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr || watched.exchange (display) == display)
        return;

    new ForgetAtShutdown();

    // Xlib's default handler of a lost connection ends the process itself, whatever the
    // exit handler; JUCE sets none in a plug-in. Installed once: a second time it would take
    // itself for the host's.
    static const auto installed = [] { hostsHandler = X11Symbols::getInstance()->xSetIOErrorHandler (onIOError); return true; }();
    ignoreUnused (installed);

    // The exit handler (Xlib 1.7 and later) is not among the functions JUCE binds, so it is
    // looked up in the library JUCE has loaded.
    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
    {
        using SetExitHandler = void (*) (::Display*, void (*) (::Display*, void*), void*);

        if (auto setExitHandler = reinterpret_cast<SetExitHandler> (dlsym (library, "XSetIOErrorExitHandler")))
            setExitHandler (display, keepRunning, nullptr);

        dlclose (library); // the reference RTLD_NOLOAD added; JUCE's keeps the library loaded
    }
}

bool VRXLv2DisplayLoss::hasHappened() noexcept
{
    return lost.load();
}
} // namespace juce
