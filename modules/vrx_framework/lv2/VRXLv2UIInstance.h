#pragma once

#include "VRXLv2HostDrivenLoop.h"

namespace juce
{
class VRXLv2PluginInstance;

/**
    The processor's own editor in the host's window, as an LV2 X11 UI. The host drives JUCE's
    message loop through the idle interface while the window is open.

    Values go one way from each source. A parameter that the window changes is written to
    its port from the parameter's own change callback (inside touch gestures, from its
    gesture callback, when the host offers them); the port then takes it to the sound, and
    the host's controls, automation and session follow. A port value the host sends sets the
    parameter, which moves the knob, and is not written back.
*/
class VRXLv2UIInstance : private ComponentListener,
                         private AudioProcessorParameter::Listener
{
public:
    VRXLv2UIInstance (VRXLv2PluginInstance& plugin, LV2UI_Write_Function write, LV2UI_Controller controller,
                      void* parentWindow, const LV2UI_Resize* hostResize, const LV2UI_Touch* hostTouch);
    ~VRXLv2UIInstance() override;

    bool wasCreated() const noexcept        { return editor != nullptr; }
    LV2UI_Widget getWidget()                { return (LV2UI_Widget) window.getWindowHandle(); }

    void portEvent (uint32 port, uint32 bufferSize, uint32 format, const void* buffer);
    int idle();
    /** The host resized its window: the editor keeps its size, which only the size menu changes. */
    int resizeFromHost (int width, int height);

private:
    void componentMovedOrResized (Component&, bool wasMoved, bool wasResized) override;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** Whether a parameter's callback reports the window's own edit, for the host to hear. */
    bool isWindowEdit (int parameterIndex) const;
    void touch (int parameterIndex, bool grabbed);
    void fitWindowToEditor();

    SharedResourcePointer<VRXLv2HostDrivenLoop> eventLoop;
    VRXLv2PluginInstance& plugin;
    LV2UI_Write_Function writeFunction;
    LV2UI_Controller controller;
    const LV2UI_Resize* resize;
    const LV2UI_Touch* touchFeature;
    /** Set while a value the host sent reaches its parameter. */
    bool applyingHostValue = false;
    Component window;
    std::unique_ptr<AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (VRXLv2UIInstance)
};
} // namespace juce
