#pragma once

#include "Lv2TestInstance.h"

#include <juce_graphics/juce_graphics.h>
#include <lv2/ui/ui.h>

#include <functional>

/**
    The plug-in's LV2 UI in a host window of the test's own on the X display, with the host
    features a desktop host offers (parent window, resize, touch, instance access). It records
    what the UI asks of the host; mouse input reaches it through the XTest extension.
*/
class Lv2TestUi
{
public:
    struct PortWrite { uint32_t port; float value; };
    struct Touch { uint32_t port; bool grabbed; };

    explicit Lv2TestUi (Lv2TestInstance& plugin);
    ~Lv2TestUi();

    Lv2TestUi (const Lv2TestUi&) = delete;
    Lv2TestUi& operator= (const Lv2TestUi&) = delete;

    bool wasCreated() const noexcept     { return handle != nullptr; }

    /** Calls the UI's idle function until the condition holds; false if it did not within a minute. */
    bool idleUntil (const std::function<bool()>& condition);
    void idleFor (int numCalls);
    /** One idle call; false once the UI asks to be closed. */
    bool idleOnce();
    /** Has the X server close the connection of the client that owns the UI's window, as
        xkill does, while the host's own connection stays. */
    void killTheWindowsClient();
    void sendPortValue (uint32_t port, float value);

    /** Whether the UI's window is on screen at the size it last asked the host for. JUCE sends
        its map and resize requests to the X server only when it next flushes, some idle calls
        later; pointer input faked before that goes to the host window or to the wrong place. */
    bool isShownAtRequestedSize() const;
    /** The UI's window, at the display's origin like the host window that holds it. */
    juce::Rectangle<int> getWidgetBounds() const;
    /** The pixels of an area of the display, as RGB values. */
    std::vector<uint32_t> capture (juce::Rectangle<int> area) const;
    /** Top-level windows of other clients that are on screen (a menu the UI opened). */
    std::vector<juce::Rectangle<int>> findOtherTopLevelWindows() const;

    /** Mouse input at the display's coordinates, which are the UI's own (the host window sits at 0, 0). */
    void moveMouse (juce::Point<int> position);
    void click (juce::Point<int> position);
    void drag (juce::Point<int> from, juce::Point<int> to);

    std::vector<PortWrite> writes;
    std::vector<Touch> touches;
    std::vector<juce::Point<int>> resizeRequests;

private:
    void press (bool down);

    static void write (LV2UI_Controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer);
    static int resize (LV2UI_Feature_Handle, int width, int height);
    static void touch (LV2UI_Feature_Handle, uint32_t port, bool grabbed);

    // Xlib's types by their definitions, since its macros (None, Bool) clash with other headers.
    struct _XDisplay* display;
    unsigned long hostWindow;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2UI_Handle handle = nullptr;
    unsigned long widget = 0;
    LV2UI_Resize resizeFeatureData { this, resize };
    LV2UI_Touch touchFeatureData { this, touch };
};
