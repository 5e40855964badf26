#pragma once

namespace juce
{
/**
    Two stereo 2x oversamplers in the four lanes of one vector register: lanes 0 and 1 are
    the left and right channel of pair 0, lanes 2 and 3 those of pair 1.

    Each lane is exactly one channel of a juce::dsp::Oversampling<float> with factor 2
    (one stage), filterHalfBandPolyphaseIIR and maximum quality off: the allpass
    coefficients come from the same FilterDesign call, and every lane does the same float
    operations in the same order as that class's scalar up- and down-sampler, including the
    snap-to-zero of the filter states at the end of every call. A block goes up, through a
    caller's shape function on the two 2x samples of each input sample, and down again in
    one pass, in place.

    A pair whose last 2x sample before shaping, or whose last output sample, is not finite
    has both its lanes cleared, as a NaN or infinity in the recursive filters would
    otherwise stay there for good.
*/
class VRXOversamplingBank
{
public:
    static constexpr int numLanes = 4;
    static constexpr int upDirectStages = 3, upDelayedStages = 2;
    static constexpr int downDirectStages = 2, downDelayedStages = 2;
    static constexpr int upStages = upDirectStages + upDelayedStages;
    static constexpr int downStages = downDirectStages + downDelayedStages;

    /** One channel pointer per lane; a null pointer leaves that lane's filters untouched. */
    using Lanes = std::array<float*, numLanes>;

    VRXOversamplingBank();

    /** Clears every filter state. */
    void reset() noexcept;
    /** Clears the filter states of both lanes of a pair (0 or 1). */
    void resetPair (int pair) noexcept;

    /** What a block's samples go through on their way in, before the up-sampling, and on
        their way out, after the down-sampling: rowsIn and rowsOut take the four samples of
        each lane from start on (row K holds lane K), frameIn and frameOut sample i of every
        lane, for the end of a block that is not a whole group of four, in the order of the
        samples. These leave the samples as they are. */
    struct PlainEdges
    {
        void rowsIn (std::array<VRXFloat4, numLanes>&, int /*start*/) const noexcept {}
        void rowsOut (std::array<VRXFloat4, numLanes>&) const noexcept {}
        VRXFloat4 frameIn (VRXFloat4 frame, int /*i*/) const noexcept  { return frame; }
        VRXFloat4 frameOut (VRXFloat4 frame) const noexcept { return frame; }
    };

    /**
        Up-samples numSamples samples of every lane given, calls
        shape (even, odd, inFullQuads) on the two 2x samples of each input sample (all four
        lanes; a lane the shape should not change must come back as it went in), and
        down-samples them back into the lanes. inFullQuads tells whether the two 2x samples
        lie in the part of the 2x block that a pass in groups of four covers, before a
        remainder of two. The samples pass the edges on their way in and out. Always inlined:
        at short blocks the setup around the filters is most of the work, and only within the
        caller does it fold into the caller's own.
    */
    template <typename Shape, typename Edges = PlainEdges>
    forcedinline void process (const Lanes& lanes, int numSamples, Shape&& shape, Edges&& edges = {}) noexcept;

private:
    struct State
    {
        std::array<VRXFloat4, upStages> up;
        std::array<VRXFloat4, downStages> down;
        VRXFloat4 delay;
    };

    forcedinline void upsample (State& state, VRXFloat4 input, VRXFloat4& even, VRXFloat4& odd) const noexcept;
    forcedinline VRXFloat4 downsample (State& state, VRXFloat4 even, VRXFloat4 odd) const noexcept;
    static forcedinline VRXFloat4 allpass (VRXFloat4 alpha, VRXFloat4& memory, VRXFloat4 input) noexcept;
    static forcedinline VRXFloat4 snapToZero (VRXFloat4 x) noexcept;
    /** Snaps the states of a processed block, keeps the old ones of lanes without a channel,
        and clears a pair that went non-finite. */
    forcedinline void finishBlock (const State& processed, const Lanes& lanes, VRXFloat4 lastUpsampled, VRXFloat4 lastOutput) noexcept;
    /** Stores the processed states, snapped, straight into the bank's: where keepsOld, only
        the lanes outside the unused mask. */
    template <bool keepsOld>
    forcedinline void storeSnapped (const State& processed, VRXFloat4 unused) noexcept;
    /** Bit K set where lane K has a channel. */
    static int laneBitsOf (const Lanes& lanes) noexcept;
    /** All bits set in lane K where lane K has no channel. */
    static VRXFloat4 unusedLanesOf (const Lanes& lanes) noexcept;

    std::array<VRXFloat4, upStages> upAlpha;
    std::array<VRXFloat4, downStages> downAlpha;
    State state;
};

//==============================================================================
forcedinline VRXFloat4 VRXOversamplingBank::allpass (VRXFloat4 alpha, VRXFloat4& memory, VRXFloat4 input) noexcept
{
    const auto output = alpha * input + memory;
    memory = input - alpha * output;
    return output;
}

forcedinline void VRXOversamplingBank::upsample (State& s, VRXFloat4 input, VRXFloat4& even, VRXFloat4& odd) const noexcept
{
    even = input;
    for (int n = 0; n < upDirectStages; ++n)
        even = allpass (upAlpha[(size_t) n], s.up[(size_t) n], even);

    odd = input;
    for (int n = upDirectStages; n < upStages; ++n)
        odd = allpass (upAlpha[(size_t) n], s.up[(size_t) n], odd);
}

forcedinline VRXFloat4 VRXOversamplingBank::downsample (State& s, VRXFloat4 even, VRXFloat4 odd) const noexcept
{
    for (int n = 0; n < downDirectStages; ++n)
        even = allpass (downAlpha[(size_t) n], s.down[(size_t) n], even);

    for (int n = downDirectStages; n < downStages; ++n)
        odd = allpass (downAlpha[(size_t) n], s.down[(size_t) n], odd);

    const auto output = (s.delay + even) * VRXFloat4::broadcast (0.5f);
    s.delay = odd;
    return output;
}

forcedinline VRXFloat4 VRXOversamplingBank::snapToZero (VRXFloat4 x) noexcept
{
    // JUCE's rule: anything not clearly beyond +-1e-8, NaN included, becomes 0.
    const auto keep = VRXFloat4::bitOr (VRXFloat4::lessThan (x, VRXFloat4::broadcast (-1.0e-8f)),
                                        VRXFloat4::lessThan (VRXFloat4::broadcast (1.0e-8f), x));
    return VRXFloat4::bitAnd (keep, x);
}

template <bool keepsOld>
forcedinline void VRXOversamplingBank::storeSnapped (const State& processed, VRXFloat4 unused) noexcept
{
    const auto kept = [unused] (VRXFloat4 old, VRXFloat4 now) { return keepsOld ? VRXFloat4::select (unused, old, now) : now; };

    for (size_t n = 0; n < upStages; ++n)
        state.up[n] = kept (state.up[n], snapToZero (processed.up[n]));
    for (size_t n = 0; n < downStages; ++n)
        state.down[n] = kept (state.down[n], snapToZero (processed.down[n]));
    state.delay = kept (state.delay, processed.delay);
}

forcedinline void VRXOversamplingBank::finishBlock (const State& processed, const Lanes& lanes,
                                                    VRXFloat4 lastUpsampled, VRXFloat4 lastOutput) noexcept
{
    constexpr int allLanes = 0b1111;

    // Snapped straight into the bank's states: a second copy of them is a large part of a
    // short block's work.
    const auto used = laneBitsOf (lanes);
    if (used == allLanes)
        storeSnapped<false> (processed, VRXFloat4::zero());
    else
        storeSnapped<true> (processed, unusedLanesOf (lanes));

    // Finite means below infinity in magnitude, which neither infinity nor NaN is.
    const auto infinity = VRXFloat4::broadcast (std::numeric_limits<float>::infinity());
    const auto finite = VRXFloat4::bitAnd (VRXFloat4::lessThan (VRXFloat4::abs (lastUpsampled), infinity),
                                           VRXFloat4::lessThan (VRXFloat4::abs (lastOutput), infinity));
    const auto notFinite = used & ~VRXFloat4::laneBits (finite);

    for (int pair = 0; pair < 2; ++pair)
        if ((notFinite & (0b11 << (2 * pair))) != 0)
            resetPair (pair);
}

template <typename Shape, typename Edges>
forcedinline void VRXOversamplingBank::process (const Lanes& lanes, int numSamples, Shape&& shape, Edges&& edges) noexcept
{
    if (numSamples <= 0)
        return;

    // Lanes without a channel read some other channel's samples and are restored afterwards.
    const auto* anyChannel = *std::find_if (lanes.begin(), lanes.end(), [] (auto* p) { return p != nullptr; });
    std::array<const float*, numLanes> sources;
    for (size_t lane = 0; lane < lanes.size(); ++lane)
        sources[lane] = lanes[lane] != nullptr ? lanes[lane] : anyChannel;

    auto s = state;
    const auto numQuads = numSamples / 4;
    const auto fullQuadsEnd = (2 * numSamples) & ~3;
    VRXFloat4 lastUpsampled, output;

    // Four frames at a time, one step after the other: the steps of one frame depend on each
    // other, the same step of four frames only through the filter states, which leaves the
    // processor independent work to overlap.
    for (int quad = 0; quad < numQuads; ++quad)
    {
        const auto i = quad * 4;
        std::array<VRXFloat4, 4> block { VRXFloat4::load (sources[0] + i), VRXFloat4::load (sources[1] + i),
                                         VRXFloat4::load (sources[2] + i), VRXFloat4::load (sources[3] + i) };
        edges.rowsIn (block, i);
        VRXFloat4::transpose (block[0], block[1], block[2], block[3]);

        std::array<VRXFloat4, 4> even, odd;
        for (size_t k = 0; k < 4; ++k)
            upsample (s, block[k], even[k], odd[k]);
        lastUpsampled = odd[3];
        for (size_t k = 0; k < 4; ++k)
            shape (even[k], odd[k], true);
        for (size_t k = 0; k < 4; ++k)
            block[k] = downsample (s, even[k], odd[k]);
        output = block[3];

        VRXFloat4::transpose (block[0], block[1], block[2], block[3]);
        edges.rowsOut (block);

        for (size_t lane = 0; lane < lanes.size(); ++lane)
            if (lanes[lane] != nullptr)
                block[lane].store (lanes[lane] + i);
    }

    for (int i = numQuads * 4; i < numSamples; ++i)
    {
        VRXFloat4 even, odd;
        upsample (s, edges.frameIn (VRXFloat4::fromLanes (sources[0][i], sources[1][i], sources[2][i], sources[3][i]), i), even, odd);
        lastUpsampled = odd;
        shape (even, odd, 2 * i + 1 < fullQuadsEnd);
        output = downsample (s, even, odd);
        const auto outputLanes = edges.frameOut (output).toArray();

        for (size_t lane = 0; lane < lanes.size(); ++lane)
            if (lanes[lane] != nullptr)
                lanes[lane][i] = outputLanes[lane];
    }

    finishBlock (s, lanes, lastUpsampled, output);
}
} // namespace juce
