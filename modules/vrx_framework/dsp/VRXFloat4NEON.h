/*
 * Gives VRXFloat4 its lane operations on arm64, where that struct reaches them through its
 * Instructions alias. Masks share the float vector type with ordinary numbers, so a comparison
 * result can go straight into the bit operations; the private casts reinterpret the bits for the
 * integer instructions and convert nothing. Lane orders match those of the SSE2 counterpart, so
 * code written on VRXFloat4 needs no branch per CPU.
 */
#pragma once

#include <arm_neon.h>

namespace juce
{
/** VRXFloat4's operations in NEON instructions (arm64). */
struct VRXFloat4NEON
{
    using Native = float32x4_t;

    static Native broadcast (float x) noexcept                  { return vdupq_n_f32 (x); }
    // Built in registers: four scalar stores read back as one vector would wait for the stores.
    static Native fromLanes (float a, float b, float c, float d) noexcept { return Native { a, b, c, d }; }
    static Native load (const float* source) noexcept           { return vld1q_f32 (source); }
    static void store (float* destination, Native x) noexcept        { vst1q_f32 (destination, x); }
    // The same instruction as store, which accepts unaligned addresses. Callers still owe 16-byte
    // alignment, because the SSE2 version relies on it.
    static void storeAligned (float* destination, Native x) noexcept { vst1q_f32 (destination, x); }

    static Native add (Native a, Native b) noexcept      { return vaddq_f32 (a, b); }
    static Native subtract (Native a, Native b) noexcept { return vsubq_f32 (a, b); }
    static Native multiply (Native a, Native b) noexcept { return vmulq_f32 (a, b); }
    static Native divide (Native a, Native b) noexcept   { return vdivq_f32 (a, b); }
    // SSE's rule rather than NEON's vminq/vmaxq, which return NaN where either lane is NaN:
    // a clip then takes a NaN to the same bound as on x86-64.
    static Native min (Native a, Native b) noexcept      { return vbslq_f32 (vcltq_f32 (a, b), a, b); }
    // A NaN makes the comparison false, which picks b: max (NaN, 1) is 1 but max (1, NaN) is NaN,
    // so the order of the operands matters.
    static Native max (Native a, Native b) noexcept      { return vbslq_f32 (vcgtq_f32 (a, b), a, b); }
    static Native abs (Native x) noexcept                { return vabsq_f32 (x); }

    static Native lessThan (Native a, Native b) noexcept { return vreinterpretq_f32_u32 (vcltq_f32 (a, b)); }
    static Native bitOr (Native a, Native b) noexcept    { return fromBits (vorrq_u32 (bits (a), bits (b))); }
    static Native bitAnd (Native a, Native b) noexcept   { return fromBits (vandq_u32 (bits (a), bits (b))); }

    static int laneBits (Native mask) noexcept
    {
        // Each set lane keeps its own power of two, so the sum across the lanes acts as an OR:
        // lanes 0 and 2 set give 1 + 4 = 0b0101. This needs lanes that are all ones or all zeros.
        const uint32x4_t weights { 1, 2, 4, 8 };
        return (int) vaddvq_u32 (vandq_u32 (bits (mask), weights));
    }

    static Native select (Native mask, Native whenSet, Native whenClear) noexcept
    {
        return vbslq_f32 (bits (mask), whenSet, whenClear);
    }

    static Native interleaveLow (Native a, Native b) noexcept  { return vzip1q_f32 (a, b); }
    static Native interleaveHigh (Native a, Native b) noexcept { return vzip2q_f32 (a, b); }
    static Native lowHalves (Native a, Native b) noexcept      { return vcombine_f32 (vget_low_f32 (a), vget_low_f32 (b)); }
    static Native highHalves (Native a, Native b) noexcept     { return vcombine_f32 (vget_high_f32 (a), vget_high_f32 (b)); }
    static Native lowThenHigh (Native a, Native b) noexcept    { return vcombine_f32 (vget_low_f32 (a), vget_high_f32 (b)); }
    static Native evenLanes (Native a, Native b) noexcept      { return vuzp1q_f32 (a, b); }
    static Native oddLanes (Native a, Native b) noexcept       { return vuzp2q_f32 (a, b); }

    static void transpose (Native& r0, Native& r1, Native& r2, Native& r3) noexcept
    {
        // Each vtrnq pairs two rows: a holds [r0[0], r1[0], r0[2], r1[2]] and [r0[1], r1[1],
        // r0[3], r1[3]]. Joining equal halves of a and b then gives the columns. Both are complete
        // before any row is overwritten.
        const auto a = vtrnq_f32 (r0, r1);
        const auto b = vtrnq_f32 (r2, r3);
        r0 = vcombine_f32 (vget_low_f32 (a.val[0]), vget_low_f32 (b.val[0]));
        r1 = vcombine_f32 (vget_low_f32 (a.val[1]), vget_low_f32 (b.val[1]));
        r2 = vcombine_f32 (vget_high_f32 (a.val[0]), vget_high_f32 (b.val[0]));
        r3 = vcombine_f32 (vget_high_f32 (a.val[1]), vget_high_f32 (b.val[1]));
    }

private:
    static uint32x4_t bits (Native x) noexcept       { return vreinterpretq_u32_f32 (x); }
    static Native fromBits (uint32x4_t x) noexcept   { return vreinterpretq_f32_u32 (x); }
};
} // namespace juce
