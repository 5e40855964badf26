#pragma once

namespace juce
{
/** One selectable window size: the id stored in the settings, the name listed to the user and the scale of the design. */
struct GuiSize
{
    int id = -1;
    String name;
    float scale = 1.0f;
};
} // namespace juce
