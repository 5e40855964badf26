#pragma once

namespace juce
{
/**
    Flushes denormals for its scope, as ScopedNoDenormals does, but touches the control
    register only when the mode is not already set: a host that runs its audio thread with
    denormals flushed pays for no register write, which costs more than a small block's work.
    Whether it is set is found by two multiplications rather than by reading the register:
    on x86-64 that read waits for every floating-point instruction before it (the register
    holds their exception flags), so one block's work could not overlap the next.
*/
class VRXScopedNoDenormals
{
public:
    VRXScopedNoDenormals() noexcept;
    ~VRXScopedNoDenormals() noexcept;

    VRXScopedNoDenormals (const VRXScopedNoDenormals&) = delete;
    VRXScopedNoDenormals& operator= (const VRXScopedNoDenormals&) = delete;

private:
    /** Whether denormal inputs read as zero and denormal results become zero on this thread. */
    static bool threadFlushesDenormals() noexcept;

    const bool restores;
    intptr_t saved = 0;
};
} // namespace juce
