#include "TarvokSoftwareOpenGL.h"

#if JUCE_LINUX
 // Last: X11's macros would clash with the names of anything included after them.
 #include <X11/Xlib.h>
#endif

TarvokSoftwareOpenGL::TarvokSoftwareOpenGL (juce::OpenGLContext& contextToManage)
    : context (contextToManage)
{
}

void TarvokSoftwareOpenGL::attachUnlessSoftware (juce::Component& topLevelComponent)
{
    if (! openGLIsSoftware.load() && isAllThisDisplayOffers())
        openGLIsSoftware.store (true);

    if (openGLIsSoftware.load())
        return;

    // Frames are drawn only when a component repaints (at most once per 33 ms tick):
    // continuous repainting would redraw the window as fast as the driver allows.
    context.setContinuousRepainting (false);
    context.setRenderer (this);
    context.attachTo (topLevelComponent);
}

void TarvokSoftwareOpenGL::leaveIfSoftware()
{
    if (leaving.exchange (false))
        context.detach();
}

void TarvokSoftwareOpenGL::newOpenGLContextCreated()
{
    const auto* name = reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_RENDERER));
    const juce::String renderer (name != nullptr ? name : "");

    for (const auto* softwareRenderer : { "llvmpipe", "softpipe", "software", "GDI Generic" })
    {
        if (renderer.containsIgnoreCase (softwareRenderer))
        {
            openGLIsSoftware.store (true);
            leaving.store (true);
        }
    }
}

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
