#pragma once

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define VRX_FLOAT4_SSE2 1
#elif defined (__aarch64__) || defined (_M_ARM64)
 #include <arm_neon.h>
 #define VRX_FLOAT4_NEON 1
#else
 #error "VRXFloat4 needs SSE2 (x86-64) or NEON (arm64)"
#endif

namespace juce
{
/**
    Four float lanes in one SSE2 or NEON register.

    Every arithmetic operation is one IEEE single-precision instruction per lane, so a lane
    computes bit for bit what scalar code computes with the same operations in the same order
    (the DSP is built without floating-point contraction). min and max are the platform's own
    vector instructions, with their NaN rules, as JUCE's FloatVectorOperations use them.
*/
struct VRXFloat4
{
   #if VRX_FLOAT4_SSE2
    using Native = __m128;
   #else
    using Native = float32x4_t;
   #endif

    Native value;

    static VRXFloat4 broadcast (float x) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_set1_ps (x) };
       #else
        return { vdupq_n_f32 (x) };
       #endif
    }

    static VRXFloat4 zero() noexcept { return broadcast (0.0f); }

    static VRXFloat4 fromLanes (float lane0, float lane1, float lane2, float lane3) noexcept
    {
        alignas (16) const float lanes[] { lane0, lane1, lane2, lane3 };
        return loadAligned (lanes);
    }

    static VRXFloat4 load (const float* source) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_loadu_ps (source) };
       #else
        return { vld1q_f32 (source) };
       #endif
    }

    static VRXFloat4 loadAligned (const float* source) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_load_ps (source) };
       #else
        return { vld1q_f32 (source) };
       #endif
    }

    void store (float* destination) const noexcept
    {
       #if VRX_FLOAT4_SSE2
        _mm_storeu_ps (destination, value);
       #else
        vst1q_f32 (destination, value);
       #endif
    }

    void storeAligned (float* destination) const noexcept
    {
       #if VRX_FLOAT4_SSE2
        _mm_store_ps (destination, value);
       #else
        vst1q_f32 (destination, value);
       #endif
    }

    friend VRXFloat4 operator+ (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_add_ps (a.value, b.value) };
       #else
        return { vaddq_f32 (a.value, b.value) };
       #endif
    }

    friend VRXFloat4 operator- (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_sub_ps (a.value, b.value) };
       #else
        return { vsubq_f32 (a.value, b.value) };
       #endif
    }

    friend VRXFloat4 operator* (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_mul_ps (a.value, b.value) };
       #else
        return { vmulq_f32 (a.value, b.value) };
       #endif
    }

    friend VRXFloat4 operator/ (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_div_ps (a.value, b.value) };
       #else
        return { vdivq_f32 (a.value, b.value) };
       #endif
    }

    /** The platform's vector minimum (SSE2: a < b ? a : b per lane). */
    static VRXFloat4 min (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_min_ps (a.value, b.value) };
       #else
        return { vminq_f32 (a.value, b.value) };
       #endif
    }

    /** The platform's vector maximum (SSE2: a > b ? a : b per lane). */
    static VRXFloat4 max (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_max_ps (a.value, b.value) };
       #else
        return { vmaxq_f32 (a.value, b.value) };
       #endif
    }

    /** |x| per lane: the sign bit cleared, as std::abs does. */
    static VRXFloat4 abs (VRXFloat4 x) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_andnot_ps (_mm_set1_ps (-0.0f), x.value) };
       #else
        return { vabsq_f32 (x.value) };
       #endif
    }

    /** A lane mask: all bits set where a < b (false for NaN). */
    static VRXFloat4 lessThan (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_cmplt_ps (a.value, b.value) };
       #else
        return { vreinterpretq_f32_u32 (vcltq_f32 (a.value, b.value)) };
       #endif
    }

    static VRXFloat4 bitOr (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_or_ps (a.value, b.value) };
       #else
        return { vreinterpretq_f32_u32 (vorrq_u32 (vreinterpretq_u32_f32 (a.value), vreinterpretq_u32_f32 (b.value))) };
       #endif
    }

    static VRXFloat4 bitAnd (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_and_ps (a.value, b.value) };
       #else
        return { vreinterpretq_f32_u32 (vandq_u32 (vreinterpretq_u32_f32 (a.value), vreinterpretq_u32_f32 (b.value))) };
       #endif
    }

    /** Per lane: mask set ? whenSet : whenClear. The mask comes from a comparison or laneMask. */
    static VRXFloat4 select (VRXFloat4 mask, VRXFloat4 whenSet, VRXFloat4 whenClear) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_or_ps (_mm_and_ps (mask.value, whenSet.value), _mm_andnot_ps (mask.value, whenClear.value)) };
       #else
        return { vbslq_f32 (vreinterpretq_u32_f32 (mask.value), whenSet.value, whenClear.value) };
       #endif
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
    static VRXFloat4 interleaveLow (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_unpacklo_ps (a.value, b.value) };
       #else
        return { vzip1q_f32 (a.value, b.value) };
       #endif
    }

    /** [a2, b2, a3, b3] */
    static VRXFloat4 interleaveHigh (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_unpackhi_ps (a.value, b.value) };
       #else
        return { vzip2q_f32 (a.value, b.value) };
       #endif
    }

    /** [a0, a1, b0, b1] */
    static VRXFloat4 lowHalves (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_movelh_ps (a.value, b.value) };
       #else
        return { vcombine_f32 (vget_low_f32 (a.value), vget_low_f32 (b.value)) };
       #endif
    }

    /** [a2, a3, b2, b3] */
    static VRXFloat4 highHalves (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_movehl_ps (b.value, a.value) };
       #else
        return { vcombine_f32 (vget_high_f32 (a.value), vget_high_f32 (b.value)) };
       #endif
    }

    /** [a0, a2, b0, b2] */
    static VRXFloat4 evenLanes (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_shuffle_ps (a.value, b.value, _MM_SHUFFLE (2, 0, 2, 0)) };
       #else
        return { vuzp1q_f32 (a.value, b.value) };
       #endif
    }

    /** [a1, a3, b1, b3] */
    static VRXFloat4 oddLanes (VRXFloat4 a, VRXFloat4 b) noexcept
    {
       #if VRX_FLOAT4_SSE2
        return { _mm_shuffle_ps (a.value, b.value, _MM_SHUFFLE (3, 1, 3, 1)) };
       #else
        return { vuzp2q_f32 (a.value, b.value) };
       #endif
    }

    /** Rows become columns: r0..r3 hold four lanes each, afterwards rK holds lane K of each. */
    static void transpose (VRXFloat4& r0, VRXFloat4& r1, VRXFloat4& r2, VRXFloat4& r3) noexcept
    {
       #if VRX_FLOAT4_SSE2
        _MM_TRANSPOSE4_PS (r0.value, r1.value, r2.value, r3.value);
       #else
        const auto a = vtrnq_f32 (r0.value, r1.value);
        const auto b = vtrnq_f32 (r2.value, r3.value);
        r0.value = vcombine_f32 (vget_low_f32 (a.val[0]), vget_low_f32 (b.val[0]));
        r1.value = vcombine_f32 (vget_low_f32 (a.val[1]), vget_low_f32 (b.val[1]));
        r2.value = vcombine_f32 (vget_high_f32 (a.val[0]), vget_high_f32 (b.val[0]));
        r3.value = vcombine_f32 (vget_high_f32 (a.val[1]), vget_high_f32 (b.val[1]));
       #endif
    }

    std::array<float, 4> toArray() const noexcept
    {
        alignas (16) std::array<float, 4> lanes;
        storeAligned (lanes.data());
        return lanes;
    }
};
} // namespace juce
