/*
 * Gives VRXFloat4 its lane operations on x86-64, with the same function names and lane orders as
 * the NEON counterpart. A mask is an ordinary __m128 whose lanes are all ones or all zeros, so
 * comparisons feed the bitwise functions, select and laneBits without any cast.
 */
#pragma once

#include <emmintrin.h>

namespace juce
{
/** VRXFloat4's operations in SSE2 instructions (x86-64). */
struct VRXFloat4SSE2
{
    using Native = __m128;

    static Native broadcast (float x) noexcept                  { return _mm_set1_ps (x); }
    // Built in registers: four scalar stores read back as one vector would wait for the stores.
    static Native fromLanes (float a, float b, float c, float d) noexcept { return _mm_setr_ps (a, b, c, d); }
    static Native load (const float* source) noexcept           { return _mm_loadu_ps (source); }
    static void store (float* destination, Native x) noexcept        { _mm_storeu_ps (destination, x); }
    // _mm_store_ps requires a 16-byte aligned address and may fault on any other, which is why
    // toArray() aligns its buffer.
    static void storeAligned (float* destination, Native x) noexcept { _mm_store_ps (destination, x); }

    static Native add (Native a, Native b) noexcept      { return _mm_add_ps (a, b); }
    static Native subtract (Native a, Native b) noexcept { return _mm_sub_ps (a, b); }
    static Native multiply (Native a, Native b) noexcept { return _mm_mul_ps (a, b); }
    static Native divide (Native a, Native b) noexcept   { return _mm_div_ps (a, b); }
    static Native min (Native a, Native b) noexcept      { return _mm_min_ps (a, b); }
    static Native max (Native a, Native b) noexcept      { return _mm_max_ps (a, b); }
    // -0.0f has only the sign bit set, so andnot clears that bit and keeps the rest: -3 becomes 3.
    static Native abs (Native x) noexcept                { return _mm_andnot_ps (_mm_set1_ps (-0.0f), x); }

    static Native lessThan (Native a, Native b) noexcept { return _mm_cmplt_ps (a, b); }
    static Native bitOr (Native a, Native b) noexcept    { return _mm_or_ps (a, b); }
    static Native bitAnd (Native a, Native b) noexcept   { return _mm_and_ps (a, b); }

    // Gathers the sign bit of each lane, so a plain negative number would count as set too; pass
    // masks only.
    static int laneBits (Native mask) noexcept { return _mm_movemask_ps (mask); }

    static Native select (Native mask, Native whenSet, Native whenClear) noexcept
    {
        // SSE2 has no blend instruction, so each side is masked and the two are joined.
        return _mm_or_ps (_mm_and_ps (mask, whenSet), _mm_andnot_ps (mask, whenClear));
    }

    static Native interleaveLow (Native a, Native b) noexcept  { return _mm_unpacklo_ps (a, b); }
    static Native interleaveHigh (Native a, Native b) noexcept { return _mm_unpackhi_ps (a, b); }
    static Native lowHalves (Native a, Native b) noexcept      { return _mm_movelh_ps (a, b); }
    // movehl puts the high half of its second argument in the low lanes, hence the swapped
    // operands: the result is [a2, a3, b2, b3].
    static Native highHalves (Native a, Native b) noexcept     { return _mm_movehl_ps (b, a); }
    // The shuffle takes its two low lanes from a and its two high lanes from b, with the indices
    // listed from lane 3 down to lane 0.
    static Native lowThenHigh (Native a, Native b) noexcept    { return _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 2, 1, 0)); }
    static Native evenLanes (Native a, Native b) noexcept      { return _mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)); }
    static Native oddLanes (Native a, Native b) noexcept       { return _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)); }

    static void transpose (Native& r0, Native& r1, Native& r2, Native& r3) noexcept
    {
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
    }
};
} // namespace juce
