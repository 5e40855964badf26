#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace juce
{
void VRXJackMessages::silence()
{
   #if JUCE_LINUX || JUCE_BSD
    // The handle stays open: JUCE's JACK support opens the same library, and the silent
    // handlers are that library's state.
    auto* library = dlopen ("libjack.so.0", RTLD_LAZY);

    if (library == nullptr)
        return;

    using SetHandler = void (*) (void (*) (const char*));

    for (const auto* name : { "jack_set_error_function", "jack_set_info_function" })
        if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (library, name)))
            setHandler ([] (const char*) {});
   #endif
}
} // namespace juce
