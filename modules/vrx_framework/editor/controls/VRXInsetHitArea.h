#pragma once

namespace juce
{
/** The hit rule of controls whose artwork reaches beyond the part that should react to the
    mouse (knob frames with their arcs, clip lamps with their halo): only points strictly
    inside the bounds reduced by the insets count. */
inline bool isInsideInsetHitArea (const Component& component, int x, int y, int insetX, int insetY) noexcept
{
    return insetX < x && x < component.getWidth() - insetX
        && insetY < y && y < component.getHeight() - insetY;
}
} // namespace juce
