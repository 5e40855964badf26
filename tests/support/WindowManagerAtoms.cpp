#include <initializer_list>
#include <X11/Xlib.h>

namespace
{
/**
    A bare X server (Xvfb without a window manager) lacks the window-manager atoms that
    JUCE looks up without creating them, and JUCE's first window then fails with BadAtom.
    Interning them before JUCE starts, on a connection held open for the whole run, gives
    the test windows what a desktop session provides. Errors that remain are ignored, as
    JUCE's stand-alone applications do: Xlib's default handler would end the program.
*/
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

        if (display == nullptr)
            return;

        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE" })
            XInternAtom (display, name, False);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display = XOpenDisplay (nullptr);
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
