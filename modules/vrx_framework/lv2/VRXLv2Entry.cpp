// The entry points the host looks up in the LV2 module: one descriptor per plug-in of the
// bundle and one for the window they share.
#include "VRXLv2.h"
#include "VRXLv2PluginInstance.h"
#include "VRXLv2UIInstance.h"

namespace juce
{
namespace
{
    // The handle must have been made from exactly this pointer type, as a cast from void* checks
    // nothing.
    VRXLv2PluginInstance& pluginOf (LV2_Handle handle)  { return *static_cast<VRXLv2PluginInstance*> (handle); }
    VRXLv2UIInstance& uiOf (LV2UI_Handle handle)        { return *static_cast<VRXLv2UIInstance*> (handle); }

    /** Runs a call from the host; an exception stops here, as the host expects none, and
        the host gets the fallback, or without one a value-initialised result (none for void). */
    template <typename Call, typename... Fallback>
    std::invoke_result_t<Call> guarded (Call&& call, Fallback... fallback) noexcept
    {
        // The fallback is converted to the call's own return type, so a plain 1 serves a call that
        // returns int.
        static_assert (sizeof... (Fallback) <= 1, "at most one fallback");

        try
        {
            return call();
        }
        catch (...)
        {
            // Without a fallback this gives null for a pointer, 0 for a number and nothing for
            // void.
            return std::invoke_result_t<Call> (fallback...);
        }
    }

    template <typename Instance>
    Instance* keepIfCreated (std::unique_ptr<Instance> instance)
    {
        // Constructors report failure through wasCreated(). An instance that failed is deleted
        // here with its owner, and the host gets null. The pointer passed in must not be null.
        return instance->wasCreated() ? instance.release() : nullptr;
    }

    // The index is a template argument because the host calls a plain function pointer, which can
    // carry no data: each plug-in gets a function of its own that knows its table entry.
    template <size_t pluginIndex>
    LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features)
    {
        return guarded ([&]
        {
            // The cast makes the lambda return the handle type, so an exception during
            // construction also ends as a null handle.
            return static_cast<LV2_Handle> (keepIfCreated (std::make_unique<VRXLv2PluginInstance> (VRXLv2Bundle::plugins[pluginIndex],
                                                                                                  sampleRate, features)));
        });
    }

    const void* pluginExtensionData (const char* uri)
    {
        // Static, as the host keeps using the pointer after this function has returned.
        static const LV2_State_Interface state {
            [] (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle stateHandle, uint32_t, const LV2_Feature* const*)
            {
                return guarded ([&] { return pluginOf (handle).store (store, stateHandle); }, LV2_STATE_ERR_UNKNOWN);
            },
            [] (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle stateHandle, uint32_t, const LV2_Feature* const*)
            {
                return guarded ([&] { return pluginOf (handle).restore (retrieve, stateHandle); }, LV2_STATE_ERR_UNKNOWN);
            }
        };

        // Null tells the host that the plug-in lacks the extension it asked for.
        return std::strcmp (uri, LV2_STATE__interface) == 0 ? &state : nullptr;
    }

    template <size_t pluginIndex>
    LV2_Descriptor makeDescriptor()
    {
        // The entries follow the field order of LV2_Descriptor. Connecting, activating and running
        // need no guard, as those methods are noexcept themselves; deactivate() may throw and gets
        // one. The last call deletes the instance that keepIfCreated() handed to the host.
        return {
            VRXLv2Bundle::plugins[pluginIndex].uri,
            instantiate<pluginIndex>,
            [] (LV2_Handle handle, uint32_t port, void* data) { pluginOf (handle).connectPort (port, data); },
            [] (LV2_Handle handle) { pluginOf (handle).activate(); },
            [] (LV2_Handle handle, uint32_t numSamples) { pluginOf (handle).run (numSamples); },
            [] (LV2_Handle handle) { guarded ([&] { pluginOf (handle).deactivate(); }); },
            [] (LV2_Handle handle) { delete &pluginOf (handle); },
            pluginExtensionData
        };
    }

    LV2UI_Handle createUi (LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                           const LV2_Feature* const* features)
    {
        // Instance access passes the plug-in's handle itself, so the window works on the live
        // object and needs a host that runs both in one process.
        auto* plugin = static_cast<VRXLv2PluginInstance*> (const_cast<void*> (VRXLv2Feature::find (features, LV2_INSTANCE_ACCESS_URI)));
        auto* parent = const_cast<void*> (VRXLv2Feature::find (features, LV2_UI__parent));

        // Both are required: the window reads the plug-in directly and is embedded in the host's
        // parent.
        if (plugin == nullptr || parent == nullptr)
            return nullptr;

        // Resize and touch are optional; either pointer is null when the host does not offer the
        // feature.
        auto* ui = keepIfCreated (std::make_unique<VRXLv2UIInstance> (*plugin, write, controller, parent,
                                                                      static_cast<const LV2UI_Resize*> (VRXLv2Feature::find (features, LV2_UI__resize)),
                                                                      static_cast<const LV2UI_Touch*> (VRXLv2Feature::find (features, LV2_UI__touch))));
        // The host's widget is written only for a window that exists; after a failure it stays
        // untouched.
        if (ui != nullptr)
            *widget = ui->getWidget();

        return ui;
    }

    LV2UI_Handle instantiateUi (const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                                LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
    {
        return guarded ([&] { return createUi (write, controller, widget, features); });
    }

    const void* uiExtensionData (const char* uri)
    {
        // A failed idle call tells the host to close the window.
        static const LV2UI_Idle_Interface idle { [] (LV2UI_Handle handle) { return guarded ([&] { return uiOf (handle).idle(); }, 1); } };
        // The handle field stays null because the host passes the window's own handle when it
        // calls, which is why uiOf() fits here. An exception returns 1, which reports failure.
        static const LV2UI_Resize resize { nullptr, [] (LV2UI_Feature_Handle handle, int width, int height)
                                                    {
                                                        return guarded ([&] { return uiOf (handle).resizeFromHost (width, height); }, 1);
                                                    } };

        if (std::strcmp (uri, LV2_UI__idleInterface) == 0)  return &idle;
        if (std::strcmp (uri, LV2_UI__resize) == 0)         return &resize;
        return nullptr;
    }
}
} // namespace juce

// The host counts up from 0 until it gets null: here 0 and 1 give a descriptor and 2 ends the
// search.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    static const LV2_Descriptor descriptors[] { juce::makeDescriptor<0>(), juce::makeDescriptor<1>() };
    // Adding a plug-in to the table without a descriptor here, or the reverse, stops the build.
    static_assert (std::size (descriptors) == std::tuple_size_v<decltype (juce::VRXLv2Bundle::plugins)>);
    return index < std::size (descriptors) ? descriptors + index : nullptr;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    static const LV2UI_Descriptor descriptor {
        juce::VRXLv2Bundle::uiUri,
        juce::instantiateUi,
        [] (LV2UI_Handle handle) { delete &juce::uiOf (handle); },
        [] (LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
        {
            // The guard keeps an exception from a port update out of the host; that update's
            // remaining work is dropped.
            juce::guarded ([&] { juce::uiOf (handle).portEvent (port, bufferSize, format, buffer); });
        },
        juce::uiExtensionData
    };

    return index == 0 ? &descriptor : nullptr;
}
