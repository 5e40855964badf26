#pragma once

#if defined (__SSE2__) || defined (_M_X64)
 #include "VRXFloat4SSE2.h"
 namespace juce { using VRXFloat4Instructions = VRXFloat4SSE2; }
#elif defined (__aarch64__) || defined (_M_ARM64)
 #include "VRXFloat4NEON.h"
 namespace juce { using VRXFloat4Instructions = VRXFloat4NEON; }
#else
 #error "VRXFloat4 needs SSE2 (x86-64) or NEON (arm64)"
#endif

namespace juce
{
/**
    Four float lanes in one SSE2 or NEON register.

    Every arithmetic operation is one IEEE single-precision instruction per lane, so a lane
    computes bit for bit what scalar code computes with the same operations in the same order
    (the DSP is built without floating-point contraction). min and max follow SSE's rule on
    every CPU, the rule of JUCE's FloatVectorOperations on x86-64: the second operand where
    either is NaN. The instructions of each CPU are in VRXFloat4SSE2 and VRXFloat4NEON.
*/
struct VRXFloat4
{
    using Instructions = VRXFloat4Instructions;
    using Native = Instructions::Native;

    Native value;

    static VRXFloat4 broadcast (float x) noexcept              { return { Instructions::broadcast (x) }; }
    static VRXFloat4 zero() noexcept                           { return broadcast (0.0f); }
    static VRXFloat4 load (const float* source) noexcept        { return { Instructions::load (source) }; }
    void store (float* destination) const noexcept              { Instructions::store (destination, value); }
    void storeAligned (float* destination) const noexcept       { Instructions::storeAligned (destination, value); }

    static VRXFloat4 fromLanes (float lane0, float lane1, float lane2, float lane3) noexcept
    {
        return { Instructions::fromLanes (lane0, lane1, lane2, lane3) };
    }

    std::array<float, 4> toArray() const noexcept
    {
        alignas (16) std::array<float, 4> lanes;
        storeAligned (lanes.data());
        return lanes;
    }

    friend VRXFloat4 operator+ (VRXFloat4 a, VRXFloat4 b) noexcept { return { Instructions::add (a.value, b.value) }; }
    friend VRXFloat4 operator- (VRXFloat4 a, VRXFloat4 b) noexcept { return { Instructions::subtract (a.value, b.value) }; }
    friend VRXFloat4 operator* (VRXFloat4 a, VRXFloat4 b) noexcept { return { Instructions::multiply (a.value, b.value) }; }
    friend VRXFloat4 operator/ (VRXFloat4 a, VRXFloat4 b) noexcept { return { Instructions::divide (a.value, b.value) }; }

    /** a < b ? a : b per lane. */
    static VRXFloat4 min (VRXFloat4 a, VRXFloat4 b) noexcept { return { Instructions::min (a.value, b.value) }; }
    /** a > b ? a : b per lane. */
    static VRXFloat4 max (VRXFloat4 a, VRXFloat4 b) noexcept { return { Instructions::max (a.value, b.value) }; }
    /** |x| per lane: the sign bit cleared, as std::abs does. */
    static VRXFloat4 abs (VRXFloat4 x) noexcept              { return { Instructions::abs (x.value) }; }

    /** A lane mask: all bits set where a < b (false for NaN). */
    static VRXFloat4 lessThan (VRXFloat4 a, VRXFloat4 b) noexcept { return { Instructions::lessThan (a.value, b.value) }; }
    static VRXFloat4 bitOr (VRXFloat4 a, VRXFloat4 b) noexcept    { return { Instructions::bitOr (a.value, b.value) }; }
    static VRXFloat4 bitAnd (VRXFloat4 a, VRXFloat4 b) noexcept   { return { Instructions::bitAnd (a.value, b.value) }; }

    /** One bit per lane of a mask from a comparison or laneMask: bit K set where lane K is. */
    static int laneBits (VRXFloat4 mask) noexcept { return Instructions::laneBits (mask.value); }

    /** Per lane: mask set ? whenSet : whenClear. The mask comes from a comparison or laneMask. */
    static VRXFloat4 select (VRXFloat4 mask, VRXFloat4 whenSet, VRXFloat4 whenClear) noexcept
    {
        return { Instructions::select (mask.value, whenSet.value, whenClear.value) };
    }

    /** A mask with the chosen lanes set. */
    static VRXFloat4 laneMask (bool lane0, bool lane1, bool lane2, bool lane3) noexcept
    {
        const auto bits = [] (bool set) { return set ? ~0u : 0u; };
        alignas (16) const uint32 lanes[] { bits (lane0), bits (lane1), bits (lane2), bits (lane3) };
        VRXFloat4 mask;
        std::memcpy (&mask.value, lanes, sizeof (lanes));
        return mask;
    }

    /** [a0, b0, a1, b1] */
    static VRXFloat4 interleaveLow (VRXFloat4 a, VRXFloat4 b) noexcept  { return { Instructions::interleaveLow (a.value, b.value) }; }
    /** [a2, b2, a3, b3] */
    static VRXFloat4 interleaveHigh (VRXFloat4 a, VRXFloat4 b) noexcept { return { Instructions::interleaveHigh (a.value, b.value) }; }
    /** [a0, a1, b0, b1] */
    static VRXFloat4 lowHalves (VRXFloat4 a, VRXFloat4 b) noexcept      { return { Instructions::lowHalves (a.value, b.value) }; }
    /** [a2, a3, b2, b3] */
    static VRXFloat4 highHalves (VRXFloat4 a, VRXFloat4 b) noexcept     { return { Instructions::highHalves (a.value, b.value) }; }
    /** [a0, a1, b2, b3] */
    static VRXFloat4 lowThenHigh (VRXFloat4 a, VRXFloat4 b) noexcept    { return { Instructions::lowThenHigh (a.value, b.value) }; }
    /** [a0, a2, b0, b2] */
    static VRXFloat4 evenLanes (VRXFloat4 a, VRXFloat4 b) noexcept      { return { Instructions::evenLanes (a.value, b.value) }; }
    /** [a1, a3, b1, b3] */
    static VRXFloat4 oddLanes (VRXFloat4 a, VRXFloat4 b) noexcept       { return { Instructions::oddLanes (a.value, b.value) }; }

    /** How many of a block's numSamples are left after its groups of four: at most three.
        A loop over them that counts to this is one the compiler sees is short, and leaves as
        it is instead of vectorising it for long runs that never come, which would cost a
        short block more than its work. */
    static int remainderOfGroups (int numSamples) noexcept { return numSamples > 0 ? numSamples & 3 : 0; }

    /** Rows become columns: r0..r3 hold four lanes each, afterwards rK holds lane K of each. */
    static void transpose (VRXFloat4& r0, VRXFloat4& r1, VRXFloat4& r2, VRXFloat4& r3) noexcept
    {
        Instructions::transpose (r0.value, r1.value, r2.value, r3.value);
    }
};
} // namespace juce
