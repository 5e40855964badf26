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

    // The operands of the probe in threadFlushesDenormals(): volatile, so that the compiler
    // cannot work the products out in its own mode.
    const volatile float smallestNormal = std::numeric_limits<float>::min(), half = 0.5f;
    const volatile float denormal = 0x1p-130f, twoToThe30 = 0x1p30f;
}

VRXScopedNoDenormals::VRXScopedNoDenormals() noexcept
    : restores (! threadFlushesDenormals())
{
    if (restores)
    {
        saved = readControlRegister();
        writeControlRegister (saved | flushMask);
    }
}

VRXScopedNoDenormals::~VRXScopedNoDenormals() noexcept
{
    if (restores)
        writeControlRegister (saved);
}

bool VRXScopedNoDenormals::threadFlushesDenormals() noexcept
{
    // The smallest normal float halved is a denormal result, which only flush-to-zero makes 0;
    // a denormal times 2^30 is a normal result, 0 only where denormal inputs read as zero.
    // The products are compared by their bits: a comparison too reads a denormal as zero
    // where inputs are flushed.
    const auto isZero = [] (float x) { uint32 bits; std::memcpy (&bits, &x, sizeof (bits)); return bits == 0; };
    return isZero (smallestNormal * half) && isZero (denormal * twoToThe30);
}
} // namespace juce
