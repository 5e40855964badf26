namespace juce
{
namespace
{
    // The register and the bits ScopedNoDenormals sets: flush-to-zero and denormals-are-zero
    // in MXCSR on x86-64, flush-to-zero in FPCR on arm64.
   #if JUCE_USE_SSE_INTRINSICS
    constexpr intptr_t flushMask = 0x8040;
    intptr_t readControlRegister() noexcept          { return (intptr_t) _mm_getcsr(); }
    void writeControlRegister (intptr_t bits) noexcept { _mm_setcsr ((unsigned int) bits); }
   #elif JUCE_ARM && JUCE_64BIT
    constexpr intptr_t flushMask = 1 << 24;

    intptr_t readControlRegister() noexcept
    {
        intptr_t bits;
        asm volatile ("mrs %0, fpcr" : "=r" (bits));
        return bits;
    }

    void writeControlRegister (intptr_t bits) noexcept { asm volatile ("msr fpcr, %0" : : "r" (bits)); }
   #else
    #error "No denormal mode control for this processor"
   #endif
}

VRXScopedNoDenormals::VRXScopedNoDenormals() noexcept
    : saved (readControlRegister())
{
    if (needsRestoring())
        writeControlRegister (saved | flushMask);
}

VRXScopedNoDenormals::~VRXScopedNoDenormals() noexcept
{
    if (needsRestoring())
        writeControlRegister (saved);
}

bool VRXScopedNoDenormals::needsRestoring() const noexcept
{
    return (saved & flushMask) != flushMask;
}
} // namespace juce
