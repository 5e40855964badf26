/*
 * Keeps an editor's parameters and the host's control ports in step by comparing plain values with
 * hostValues. portEvent() records a host value before it sets the parameter. idle() runs pending
 * events, has the plugin deliver its parameter changes, then writes out what still differs.
 * Gesture callbacks only raise atomic flags, which idle() turns into touch calls around the write.
 */
#include "VRXLv2.h"
#include "VRXLv2PluginInstance.h"
#include "VRXLv2UIInstance.h"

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
      touchFeature (hostTouch),
      hostValues ((size_t) pluginToShow.getParameters().size()),
      gestures (std::make_unique<Gestures[]> (hostValues.size()))
{
    for (int i = 0; i < plugin.getParameters().size(); ++i)
    {
        auto* parameter = plugin.getParameters().getUnchecked (i);
        // Seeded with the current value, so the first idle() writes nothing for a parameter that
        // has not changed since.
        hostValues[(size_t) i] = plainValueOf (*parameter);
        parameter->addListener (this);
    }

    editor.reset (plugin.getProcessor().createEditorIfNeeded());

    if (editor == nullptr)
        return;

    window.addAndMakeVisible (*editor);
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addToDesktop (0, parentWindow);
    window.setVisible (true);
    editor->addComponentListener (this);
    // The listener has seen no resize yet, so this call tells the host the initial size.
    fitWindowToEditor();
}

VRXLv2UIInstance::~VRXLv2UIInstance()
{
    for (auto* parameter : plugin.getParameters())
        parameter->removeListener (this);

    if (editor != nullptr)
    {
        editor->removeComponentListener (this);
        // The processor has to forget its editor before the unique_ptr deletes it, which happens
        // after this body and before window goes.
        plugin.getProcessor().editorBeingDeleted (editor.get());
    }
}

void VRXLv2UIInstance::portEvent (uint32 port, uint32 bufferSize, uint32 format, const void* buffer)
{
    const auto& parameters = plugin.getParameters();

    // Checked before the buffer is read: format 0 carries one float, and with 10 parameters port
    // 10 is already out of range.
    if (format != 0 || bufferSize != sizeof (float) || port >= (uint32) parameters.size())
        return;

    const auto value = *static_cast<const float*> (buffer);
    auto& parameter = *parameters.getUnchecked ((int) port);
    // Stored first, so writeChangedParameters() does not echo the value. If the parameter snaps
    // it, say 0.4 to 0, the difference is written back unless getLastPortValue() is already 0.
    hostValues[port] = value;

    if (plainValueOf (parameter) != value)
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

int VRXLv2UIInstance::idle()
{
    eventLoop->processPendingEvents();
    plugin.deliverParameterChanges();
    writeChangedParameters();
    return 0;
}

void VRXLv2UIInstance::writeChangedParameters()
{
    const auto& parameters = plugin.getParameters();

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto& gesture = gestures[(size_t) i];

        // Begin goes out before the value and end after it, so a drag that fits between two idle()
        // calls still arrives as touch, write, release. The exchange clears the flag, so it is
        // sent once.
        if (gesture.beginPending.exchange (false))
            touch (i, true);

        // A value the host holds already, or that run() took from the host's port, goes no further.
        const auto value = plainValueOf (*parameters.getUnchecked (i));

        if (value != hostValues[(size_t) i] && value != plugin.getLastPortValue (i))
            writePort (i, value);

        if (gesture.endPending.exchange (false))
            touch (i, false);
    }
}

void VRXLv2UIInstance::writePort (int parameterIndex, float plainValue)
{
    // Recorded before the call, so a portEvent() made from inside writeFunction is not overwritten
    // afterwards.
    hostValues[(size_t) parameterIndex] = plainValue;
    writeFunction (controller, (uint32) parameterIndex, sizeof (float), 0, &plainValue);
}

void VRXLv2UIInstance::touch (int parameterIndex, bool grabbed)
{
    if (touchFeature != nullptr)
        touchFeature->touch (touchFeature->handle, (uint32) parameterIndex, grabbed);
}

void VRXLv2UIInstance::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    // Any thread may start a gesture; the host hears of it from idle(), in order with the values.
    if (isPositiveAndBelow (parameterIndex, plugin.getParameters().size()))
        (gestureIsStarting ? gestures[(size_t) parameterIndex].beginPending
                           : gestures[(size_t) parameterIndex].endPending).store (true);
}

int VRXLv2UIInstance::resizeFromHost (int width, int height)
{
    // Only the editor is listened to, so resizing the window here sends no ui_resize back to the
    // host.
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
    window.setSize (editor->getWidth(), editor->getHeight());

    if (resize != nullptr)
        resize->ui_resize (resize->handle, editor->getWidth(), editor->getHeight());
}
} // namespace juce
