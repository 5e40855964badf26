#pragma once

namespace juce
{
/** Looks up the host's features by URI. */
struct VRXLv2Feature
{
    /** The data of the feature with this URI, or null when the host offers none. */
    static const void* find (const LV2_Feature* const* features, const char* uri) noexcept;
};
} // namespace juce
