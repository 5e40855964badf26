#pragma once

namespace juce
{
/**
    Flushes denormals for its scope, as ScopedNoDenormals does, but touches the control
    register only when the mode is not already set: a host that runs its audio thread with
    denormals flushed pays for no register write, which costs more than a small block's work.
*/
class VRXScopedNoDenormals
{
public:
    VRXScopedNoDenormals() noexcept;
    ~VRXScopedNoDenormals() noexcept;

    VRXScopedNoDenormals (const VRXScopedNoDenormals&) = delete;
    VRXScopedNoDenormals& operator= (const VRXScopedNoDenormals&) = delete;

private:
    bool needsRestoring() const noexcept;

    const intptr_t saved;
};
} // namespace juce
