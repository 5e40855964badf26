#include "TarvokSoftwareOpenGL.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 // Last: X11's macros would clash with the names of anything included after them.
 #include <X11/Xlib.h>
#endif

bool TarvokSoftwareOpenGL::isAllThisDisplayOffers()
{
   #if JUCE_LINUX
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    auto offersHardware = false;

    // Xorg announces DRI2 even with drivers that cannot serve it (the dummy driver): current
    // drivers serve Mesa's direct rendering through DRI3.
    for (const auto* extension : { "DRI3", "NV-GLX" })
    {
        int opcode = 0, firstEvent = 0, firstError = 0;
        offersHardware = offersHardware || XQueryExtension (display, extension, &opcode, &firstEvent, &firstError) != 0;
    }

    XCloseDisplay (display);
    return ! offersHardware;
   #else
    return false;
   #endif
}
