/*
 * Searches the host's null-terminated feature list; a null list counts as empty, and the first
 * match wins.
 */
#include "VRXLv2.h"

namespace juce
{
const void* VRXLv2Feature::find (const LV2_Feature* const* features, const char* uri) noexcept
{
    for (auto* const* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if (std::strcmp ((*feature)->URI, uri) == 0)
            return (*feature)->data;

    return nullptr;
}
} // namespace juce
