#pragma once

namespace juce
{
class VRXLv2PluginInstance;

/**
    The processor's own editor in the host's window, as an LV2 X11 UI. The host drives JUCE's
    message loop through the idle interface while the window is open.

    Values flow both ways through the control ports: a parameter that the window changed is
    written to its port with the host's write function (inside touch gestures when the host
    offers them), so the host's controls, automation and session follow; a port value the
    host sends sets the parameter, which moves the knob.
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
    struct Gestures
    {
        std::atomic<bool> beginPending { false }, endPending { false };
    };

    void componentMovedOrResized (Component&, bool wasMoved, bool wasResized) override;
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    void writeChangedParameters();
    void writePort (int parameterIndex, float plainValue);
    void touch (int parameterIndex, bool grabbed);
    void fitWindowToEditor();

    SharedResourcePointer<HostDrivenEventLoop> eventLoop;
    VRXLv2PluginInstance& plugin;
    LV2UI_Write_Function writeFunction;
    LV2UI_Controller controller;
    const LV2UI_Resize* resize;
    const LV2UI_Touch* touchFeature;
    /** The last value of each control port that the host sent or the window wrote. */
    std::vector<float> hostValues;
    std::unique_ptr<Gestures[]> gestures;
    Component window;
    std::unique_ptr<AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (VRXLv2UIInstance)
};
} // namespace juce
