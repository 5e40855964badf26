/*
 * Plays the part of an X11 host for the plug-in's LV2 UI: it opens a window, loads the UI's
 * library, creates the UI inside that window and feeds it mouse input and port values. The test
 * has to call the UI's idle function, through idleFor, idleOnce or idleUntil, for the UI to handle
 * what was sent. Requests from the UI come back through the static callbacks, which turn their
 * untyped pointer back into the Lv2TestUi and append to its public vectors.
 */
#include "Lv2TestUi.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dlfcn.h>
#include <lv2/instance-access/instance-access.h>
#include <thread>

namespace
{
    constexpr int hostWindowWidth = 1900, hostWindowHeight = 1180;
}

// If the library, its descriptor or the expected URI is not found, handle stays null and
// wasCreated reports it. The idle and port calls need a UI that was created.
Lv2TestUi::Lv2TestUi (Lv2TestInstance& plugin)
    : display (XOpenDisplay (nullptr)),
      hostWindow (XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, hostWindowWidth, hostWindowHeight, 0, 0, 0))
{
    XMapWindow (display, hostWindow);
    // Waits until the server has handled the requests, so the window exists before the UI uses it
    // as a parent over its own connection.
    XSync (display, False);

    LilvUIs* uis = lilv_plugin_get_uis (plugin.getPlugin());
    const auto* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
    char* binary = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
    const std::string uri = lilv_node_as_uri (lilv_ui_get_uri (ui));
    char* bundle = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_bundle_uri (ui)), nullptr);

    library = dlopen (binary, RTLD_NOW | RTLD_LOCAL);
    using DescriptorFunction = const LV2UI_Descriptor* (*) (uint32_t);
    auto* descriptorFunction = library != nullptr ? (DescriptorFunction) dlsym (library, "lv2ui_descriptor") : nullptr;
    descriptor = descriptorFunction != nullptr ? descriptorFunction (0) : nullptr;

    // Only the descriptor at index 0 is asked for, and it has to be the UI that lilv found first
    // in the bundle's data.
    if (descriptor != nullptr && uri == descriptor->URI)
    {
        idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
        // The data pointer carries the window's id itself, not the address of a variable that
        // holds it.
        const LV2_Feature parent { LV2_UI__parent, (void*) hostWindow };
        const LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, plugin.getHandle() };
        const LV2_Feature resizeFeature { LV2_UI__resize, &resizeFeatureData };
        const LV2_Feature touchFeature { LV2_UI__touch, &touchFeatureData };
        // A null pointer ends the list. These structs last only for the constructor, while the
        // resize and touch data are members because the UI calls through them later.
        const LV2_Feature* features[] { &parent, &instanceAccess, &resizeFeature, &touchFeature, nullptr };

        LV2UI_Widget created = nullptr;
        handle = descriptor->instantiate (descriptor, lilv_node_as_uri (lilv_plugin_get_uri (plugin.getPlugin())),
                                          bundle, write, this, &created, features);
        widget = (Window) created;
    }

    lilv_free (binary);
    lilv_free (bundle);
    lilv_uis_free (uis);
}

Lv2TestUi::~Lv2TestUi()
{
    // The cleanup code lies in the library, so it has to run before dlclose. The host window and
    // its connection go last, as the UI's window sits inside them.
    if (handle != nullptr)
        descriptor->cleanup (handle);

    if (library != nullptr)
        dlclose (library);

    XDestroyWindow (display, hostWindow);
    XCloseDisplay (display);
}

bool Lv2TestUi::idleUntil (const std::function<bool()>& condition)
{
    // The deadline only ends a test that went wrong; a busy machine just takes more rounds.
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;

    // The condition is tested before the first idle call, so one that already holds returns true
    // at once.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        idleFor (1);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    return true;
}

void Lv2TestUi::idleFor (int numCalls)
{
    for (int i = 0; i < numCalls; ++i)
    {
        XSync (display, False);
        idleInterface->idle (handle);
    }
}

bool Lv2TestUi::idleOnce()
{
    XSync (display, False);
    return idleInterface->idle (handle) == 0;
}

void Lv2TestUi::killTheWindowsClient()
{
    // The server ends the connection that created the given window, so this must be the UI's
    // widget; hostWindow would end the test's own connection.
    XKillClient (display, widget);
    XSync (display, False);
}

void Lv2TestUi::sendPortValue (uint32_t port, float value)
{
    // The float size with format 0 marks a plain control value, the same pair that write checks
    // for in the other direction.
    descriptor->port_event (handle, port, sizeof (float), 0, &value);
}

bool Lv2TestUi::isShownAtRequestedSize() const
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, widget, &attributes);
    return attributes.map_state == IsViewable && ! resizeRequests.empty()
        && resizeRequests.back() == juce::Point<int> (attributes.width, attributes.height);
}

juce::Rectangle<int> Lv2TestUi::getWidgetBounds() const
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, widget, &attributes);
    return { attributes.x, attributes.y, attributes.width, attributes.height };
}

std::vector<uint32_t> Lv2TestUi::capture (juce::Rectangle<int> area) const
{
    // Reads the root window, so a menu lying over the area is captured too. Without an image the
    // result is empty.
    std::vector<uint32_t> pixels;
    XImage* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), (unsigned) area.getWidth(), (unsigned) area.getHeight(),
                               AllPlanes, ZPixmap);

    for (int y = 0; image != nullptr && y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            pixels.push_back ((uint32_t) XGetPixel (image, x, y) & 0xffffffu);

    if (image != nullptr)
        XDestroyImage (image);

    return pixels;
}

std::vector<juce::Rectangle<int>> Lv2TestUi::findOtherTopLevelWindows() const
{
    std::vector<juce::Rectangle<int>> found;
    Window root, parent, *children = nullptr;
    unsigned int numChildren = 0;
    XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &numChildren);

    // The children come in stacking order from the bottom up, so the last entry found is the
    // topmost window. The UI's own window is a child of hostWindow and does not appear here.
    for (unsigned int i = 0; i < numChildren; ++i)
    {
        XWindowAttributes attributes {};
        if (children[i] != hostWindow && XGetWindowAttributes (display, children[i], &attributes) && attributes.map_state == IsViewable)
            found.push_back ({ attributes.x, attributes.y, attributes.width, attributes.height });
    }

    if (children != nullptr)
        XFree (children);

    return found;
}

void Lv2TestUi::moveMouse (juce::Point<int> position)
{
    XTestFakeMotionEvent (display, DefaultScreen (display), position.x, position.y, CurrentTime);
    XSync (display, False);
    idleFor (2);
}

void Lv2TestUi::press (bool down)
{
    XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
    XSync (display, False);
    idleFor (2);
}

void Lv2TestUi::click (juce::Point<int> position)
{
    moveMouse (position);
    press (true);
    press (false);
}

void Lv2TestUi::drag (juce::Point<int> from, juce::Point<int> to)
{
    moveMouse (from);
    press (true);

    // Multiplying before dividing keeps the whole-number steps exact: a drag of -60 pixels moves
    // by -6 each time and the tenth step lands on the target.
    for (int step = 1; step <= 10; ++step)
        moveMouse (from + (to - from) * step / 10);

    press (false);
}

void Lv2TestUi::write (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
{
    // Records plain float values only; a message in another format is ignored.
    if (size == sizeof (float) && protocol == 0)
        static_cast<Lv2TestUi*> (controller)->writes.push_back ({ port, *static_cast<const float*> (buffer) });
}

int Lv2TestUi::resize (LV2UI_Feature_Handle self, int width, int height)
{
    static_cast<Lv2TestUi*> (self)->resizeRequests.push_back ({ width, height });
    return 0;
}

void Lv2TestUi::touch (LV2UI_Feature_Handle self, uint32_t port, bool grabbed)
{
    static_cast<Lv2TestUi*> (self)->touches.push_back ({ port, grabbed });
}
