namespace juce
{
namespace
{
    /** The allpass coefficients of one direction, as juce::dsp::Oversampling takes them from
        the design: every section of the direct path, then the delayed path after its
        leading delay. */
    template <size_t numStages>
    std::array<float, numStages> designAllpassCoefficients (float normalisedTransitionWidth, float stopbandAmplitudedB)
    {
        const auto structure = dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
            normalisedTransitionWidth, stopbandAmplitudedB);

        Array<float> coefficients;
        for (int i = 0; i < structure.directPath.size(); ++i)
            coefficients.add (structure.directPath.getObjectPointer (i)->coefficients[0]);
        // Starts at 1 to skip the pure delay. Down-sampling provides it through state.delay, and
        // up-sampling needs none because the delayed path yields the second 2x sample.
        for (int i = 1; i < structure.delayedPath.size(); ++i)
            coefficients.add (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

        // The stage counts are fixed by the design arguments; the vector code is unrolled for them.
        jassert ((size_t) coefficients.size() == numStages);
        std::array<float, numStages> result {};
        // The order, direct then delayed, is what upsample() and downsample() index by. The copy
        // is bounded by both sizes, and a missing coefficient would stay 0.
        std::copy_n (coefficients.begin(), jmin ((size_t) coefficients.size(), numStages), result.begin());
        return result;
    }

    template <size_t numStages>
    std::array<VRXFloat4, numStages> broadcastAll (const std::array<float, numStages>& values)
    {
        std::array<VRXFloat4, numStages> result;
        for (size_t n = 0; n < numStages; ++n)
            result[n] = VRXFloat4::broadcast (values[n]);
        return result;
    }

    // Pair 0 gives lanes [set, set, clear, clear], pair 1 the reverse; another number selects no
    // lane.
    VRXFloat4 pairMask (int pair) noexcept
    {
        return VRXFloat4::laneMask (pair == 0, pair == 0, pair == 1, pair == 1);
    }

    VRXFloat4 clearWhere (VRXFloat4 mask, VRXFloat4 x) noexcept
    {
        return VRXFloat4::select (mask, VRXFloat4::zero(), x);
    }
}

// The arguments juce::dsp::Oversampling gives its single 2x polyphase IIR stage with
// maximum quality off, computed the same way.
VRXOversamplingBank::VRXOversamplingBank()
    : upAlpha (broadcastAll (designAllpassCoefficients<upStages> (0.12f * 0.5f, -70.0f + 8.0f * 0.0f))),
      downAlpha (broadcastAll (designAllpassCoefficients<downStages> (0.15f * 0.5f, -60.0f + 8.0f * 0.0f)))
{
    static_assert (upDirectStages == upStages - upStages / 2 && downDirectStages == downStages - downStages / 2,
                   "JUCE splits the stages so that the direct path has the odd one");
    // The vectors have no initial values, so the state must be zeroed before the first block.
    reset();
}

void VRXOversamplingBank::reset() noexcept
{
    state.up.fill (VRXFloat4::zero());
    state.down.fill (VRXFloat4::zero());
    state.delay = VRXFloat4::zero();
}

void VRXOversamplingBank::resetPair (int pair) noexcept
{
    const auto mask = pairMask (pair);
    for (auto& memory : state.up)
        memory = clearWhere (mask, memory);
    for (auto& memory : state.down)
        memory = clearWhere (mask, memory);
    state.delay = clearWhere (mask, state.delay);
}

VRXFloat4 VRXOversamplingBank::unusedLanesOf (const Lanes& lanes) noexcept
{
    return VRXFloat4::laneMask (lanes[0] == nullptr, lanes[1] == nullptr,
                                lanes[2] == nullptr, lanes[3] == nullptr);
}

int VRXOversamplingBank::laneBitsOf (const Lanes& lanes) noexcept
{
    int bits = 0;
    for (size_t lane = 0; lane < lanes.size(); ++lane)
        bits |= lanes[lane] != nullptr ? 1 << lane : 0;
    return bits;
}
} // namespace juce
