/*
 * Embeds the processor's editor in the host's window and relays values between the two. The
 * constructor starts listening to the parameters and puts the editor on screen; after that the
 * host drives everything through idle and portEvent. Edits in the window arrive as parameter
 * callbacks and leave through the host's write function, while applyingHostValue keeps a value
 * that came from the host from being sent back.
 */
#include "VRXLv2.h"
#include "VRXLv2PluginInstance.h"
#include "VRXLv2UIInstance.h"
#include "VRXLv2DisplayLoss.h"

namespace juce
{
namespace
{
    float plainValueOf (const RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (parameter.getValue());
    }
}

VRXLv2UIInstance::VRXLv2UIInstance (VRXLv2PluginInstance& pluginToShow, LV2UI_Write_Function write,
                                    LV2UI_Controller controllerToUse, void* parentWindow,
                                    const LV2UI_Resize* hostResize, const LV2UI_Touch* hostTouch)
    : plugin (pluginToShow),
      writeFunction (write),
      controller (controllerToUse),
      resize (hostResize),
      touchFeature (hostTouch)
{
    // Registered before the early return below, because the destructor removes the listeners
    // whether or not there is an editor.
    for (auto* parameter : plugin.getParameters())
        parameter->addListener (this);

    editor.reset (plugin.getProcessor().createEditorIfNeeded());

    if (editor == nullptr)
        return;

    window.addAndMakeVisible (*editor);
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addToDesktop (0, parentWindow);
    VRXLv2DisplayLoss::watch();
    window.setVisible (true);
    // Added after the first sizing, so that the setup causes no callbacks; the fit that follows
    // tells the host the initial size.
    editor->addComponentListener (this);
    fitWindowToEditor();
}

VRXLv2UIInstance::~VRXLv2UIInstance()
{
    for (auto* parameter : plugin.getParameters())
        parameter->removeListener (this);

    if (editor != nullptr)
    {
        editor->removeComponentListener (this);
        // The processor must drop its pointer while the editor still exists; the editor is
        // destroyed afterwards, as a member, and before the window that contains it.
        plugin.getProcessor().editorBeingDeleted (editor.get());
    }
}

void VRXLv2UIInstance::portEvent (uint32 port, uint32 bufferSize, uint32 format, const void* buffer)
{
    const auto& parameters = plugin.getParameters();

    // Format 0 is a plain float. Control ports share their parameters' indices, so a higher port,
    // such as latency or audio, is ignored.
    if (format != 0 || bufferSize != sizeof (float) || port >= (uint32) parameters.size())
        return;

    const auto value = *static_cast<const float*> (buffer);
    auto& parameter = *parameters.getUnchecked ((int) port);

    if (plainValueOf (parameter) != value)
    {
        // The listeners are called inside setValueNotifyingHost, so the flag is still set when
        // parameterValueChanged checks it.
        const ScopedValueSetter<bool> fromHost (applyingHostValue, true);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }
}

int VRXLv2UIInstance::idle()
{
    // Without a display the window is gone: the host is asked to close it.
    if (VRXLv2DisplayLoss::hasHappened())
        return 1;

    eventLoop->processPendingEvents();
    plugin.deliverParameterChanges();
    return 0;
}

bool VRXLv2UIInstance::isWindowEdit (int parameterIndex) const
{
    // The window edits on the message thread, which is the host's UI thread while it is
    // open; a state restored on another thread brings its port values with it.
    return ! applyingHostValue
        && isPositiveAndBelow (parameterIndex, plugin.getParameters().size())
        && MessageManager::existsAndIsCurrentThread();
}

void VRXLv2UIInstance::parameterValueChanged (int parameterIndex, float newValue)
{
    if (! isWindowEdit (parameterIndex))
        return;

    // A value that came from the port, told to the listeners afterwards, goes no further.
    const auto& parameter = *plugin.getParameters().getUnchecked (parameterIndex);
    auto plainValue = parameter.convertFrom0to1 (newValue);
    // The round trip snaps the port's value as the parameter would: with steps of 0.5, a port at
    // 1.3 compares as 1.5 and causes no write.
    const auto portValue = parameter.convertFrom0to1 (parameter.convertTo0to1 (plugin.getLastPortValue (parameterIndex)));

    if (plainValue != portValue)
        writeFunction (controller, (uint32) parameterIndex, sizeof (float), 0, &plainValue);
}

void VRXLv2UIInstance::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (isWindowEdit (parameterIndex))
        touch (parameterIndex, gestureIsStarting);
}

void VRXLv2UIInstance::touch (int parameterIndex, bool grabbed)
{
    if (touchFeature != nullptr)
        touchFeature->touch (touchFeature->handle, (uint32) parameterIndex, grabbed);
}

int VRXLv2UIInstance::resizeFromHost (int width, int height)
{
    window.setSize (width, height);
    return 0;
}

void VRXLv2UIInstance::componentMovedOrResized (Component&, bool, bool wasResized)
{
    if (wasResized)
        fitWindowToEditor();
}

void VRXLv2UIInstance::fitWindowToEditor()
{
    // The listener watches the editor, not the window, so this resize does not call back here.
    window.setSize (editor->getWidth(), editor->getHeight());

    if (resize != nullptr)
        resize->ui_resize (resize->handle, editor->getWidth(), editor->getHeight());
}
} // namespace juce
