namespace VRX
{
namespace
{
    using juce::VRXFloat4;

    /** Per lane, what FloatVectorOperations::clip gives the sample at this place of a block
        on x86-64, on every CPU: its groups of four use SSE's min and max, the remainder jmin
        and jmax; the two differ only in what becomes of a NaN. (Built by g++ for arm64, JUCE's
        clip is jmin and jmax throughout, which would pass every NaN on.) */
    VRXFloat4 clipAsFloatVectorOperations (VRXFloat4 x, VRXFloat4 low, VRXFloat4 high, bool inFullQuads) noexcept
    {
        if (inFullQuads)
            return VRXFloat4::max (VRXFloat4::min (x, high), low);

        const auto belowHigh = VRXFloat4::select (VRXFloat4::lessThan (high, x), high, x);
        return VRXFloat4::select (VRXFloat4::lessThan (belowHigh, low), low, belowHigh);
    }

    /** FastMathApproximations::tanh on four lanes, with the same operations in the same order. */
    VRXFloat4 fastTanh (VRXFloat4 x) noexcept
    {
        const auto c = [] (float value) { return VRXFloat4::broadcast (value); };
        const auto x2 = x * x;
        const auto numerator = x * (c (135135) + x2 * (c (17325) + x2 * (c (378) + x2)));
        const auto denominator = c (135135) + x2 * (c (62370) + x2 * (c (3150) + c (28) * x2));
        return numerator / denominator;
    }

    /** Applies a per-lane curve to the wet lanes (0 and 1) of both 2x samples: the wet lanes
        of the two go side by side into one vector, so the curve runs once, on wet samples only. */
    template <typename LaneCurve>
    struct WetShape
    {
        void operator() (VRXFloat4& even, VRXFloat4& odd, bool inFullQuads) const noexcept
        {
            const auto shaped = laneCurve (VRXFloat4::lowHalves (even, odd), inFullQuads);
            even = VRXFloat4::lowThenHigh (shaped, even);
            odd = VRXFloat4::highHalves (shaped, odd);
        }

        LaneCurve laneCurve;
    };

    template <typename LaneCurve>
    WetShape<LaneCurve> wetShape (LaneCurve laneCurve) { return { laneCurve }; }

    using ShaperPair = TransientShaperModelAProcessor::Pair;

    /** Runs a shaper pair on two wet channels one group of four samples ahead of the filters:
        the envelopes' recurrence for the next group then overlaps the filters' work on this
        one instead of holding it up. */
    class ShaperAhead
    {
    public:
        ShaperAhead (const ShaperPair& pairToRun, const float* leftSamples, const float* rightSamples, int numSamples) noexcept
            : pair (pairToRun), left (leftSamples), right (rightSamples), groupsEnd (numSamples & ~3)
        {
            shapeGroupAt (0);
        }

        /** The next group of four, shaped; the one after it is shaped meanwhile. */
        void rows (VRXFloat4& leftRow, VRXFloat4& rightRow) noexcept
        {
            leftRow = aheadLeft;
            rightRow = aheadRight;
            shapeGroupAt (next + 4);
        }

        /** A sample after the groups of four. */
        VRXFloat4 frame (VRXFloat4 x) noexcept { return pair.frame (x); }

        ShaperPair pair;

    private:
        void shapeGroupAt (int start) noexcept
        {
            next = start;
            if (start + 4 > groupsEnd)
                return;

            aheadLeft = VRXFloat4::load (left + start);
            aheadRight = VRXFloat4::load (right + start);
            pair.rows (aheadLeft, aheadRight);
        }

        const float* left;
        const float* right;
        int groupsEnd, next = 0;
        VRXFloat4 aheadLeft, aheadRight;
    };

    /** On the way in, a shaper pair if there is one, then the drive on the wet lanes, steady
        or one gain per sample, unless it went on before; on the way out, the safety clip at
        the ceiling as FloatVectorOperations applies it to a wet channel: the groups of four
        of a block in SSE's min and max, the rest in jmin and jmax. */
    struct WetEdges
    {
        enum class Drive { appliedBefore, steady, perSample };

        void rowsIn (std::array<VRXFloat4, 4>& rows, int start) noexcept
        {
            if (shaper)
                shaper->rows (rows[0], rows[1]);

            if (driveMode == Drive::appliedBefore)
                return;

            const auto gains = driveMode == Drive::steady ? drive : VRXFloat4::load (driveGains + start);
            for (auto* row : { &rows[0], &rows[1] })
                *row = *row * gains;
        }

        void rowsOut (std::array<VRXFloat4, 4>& rows) const noexcept
        {
            for (auto* row : { &rows[0], &rows[1] })
                *row = clipAsFloatVectorOperations (*row, low, high, true);
        }

        VRXFloat4 frameIn (VRXFloat4 frame, int i) noexcept
        {
            if (shaper)
                frame = shaper->frame (frame);

            if (driveMode == Drive::appliedBefore)
                return frame;

            const auto gains = driveMode == Drive::steady ? drive : VRXFloat4::broadcast (driveGains[i]);
            return VRXFloat4::select (wet, frame * gains, frame);
        }

        VRXFloat4 frameOut (VRXFloat4 frame) const noexcept
        {
            return VRXFloat4::select (wet, clipAsFloatVectorOperations (frame, low, high, false), frame);
        }

        std::optional<ShaperAhead> shaper;
        Drive driveMode;
        VRXFloat4 drive;
        const float* driveGains;
        VRXFloat4 low, high, wet;
    };

    struct NoShape
    {
        void operator() (VRXFloat4&, VRXFloat4&, bool) const noexcept {}
    };

    /** The rational tanh overflows to inf/inf beyond about 3e5. Such samples end far above
        the ceiling and are clipped there either way; limiting the curve's input keeps them
        finite on the way. */
    VRXFloat4 limitCurveInput (VRXFloat4 x, bool inFullQuads) noexcept
    {
        return clipAsFloatVectorOperations (x, VRXFloat4::broadcast (-ClassicClipProcessor::curveInputLimit),
                                            VRXFloat4::broadcast (ClassicClipProcessor::curveInputLimit), inFullQuads);
    }
}

ClassicClipProcessor::ClassicClipProcessor()
    : curve (&juce::dsp::FastMathApproximations::tanh<float>)
{
}

void ClassicClipProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::VRXProcessorBase::prepare (spec);
    filters.reset();
    drive.prepare (sampleRate, driveRampSeconds);
    driveGains.resize (spec.maximumBlockSize);
}

void ClassicClipProcessor::reset()
{
    if (prepared)
        filters.reset();
}

void ClassicClipProcessor::process (const float* const*, float* const* outputs,
                                    int numSamples, int, int numOutputChannels)
{
    processWithDry (outputs, nullptr, numSamples, numOutputChannels);
}

void ClassicClipProcessor::processDry (const float* const*, float* const* outputs,
                                       int numSamples, int, int numOutputChannels)
{
    const auto numChannels = juce::jmin (numOutputChannels, maxChannels);
    if (numSamples <= 0 || numChannels <= 0)
        return;

    filters.process ({ nullptr, nullptr, outputs[0], numChannels > 1 ? outputs[1] : nullptr },
                     numSamples, NoShape {});
}

void ClassicClipProcessor::processWithDry (float* const* wet, float* const* dry, int numSamples, int numChannels,
                                           TransientShaperModelAProcessor::Pair* shaperFirst)
{
    numChannels = juce::jmin (numChannels, maxChannels);
    jassert (shaperFirst == nullptr || numChannels == 2);

    if (! drive.startBlock (numSamples, numChannels))
        return;

    // The drive goes on in the filter pass: steady, or a ramp written out for the block. A
    // ramp longer than the prepared block goes on the wet channels first, and so does the
    // shaper before it.
    using Drive = WetEdges::Drive;
    auto driveMode = drive.isSmoothing() ? Drive::perSample : Drive::steady;

    if (driveMode == Drive::perSample && numSamples > (int) driveGains.size())
    {
        if (shaperFirst != nullptr)
            shaperFirst->processBlock (wet[0], wet[1], numSamples);

        shaperFirst = nullptr;
        drive.applyAsGain (wet, numSamples, numChannels);
        driveMode = Drive::appliedBefore;
    }
    else if (driveMode == Drive::perSample)
    {
        drive.writeNextValues (driveGains.data(), numSamples);
    }

    WetEdges edges { std::nullopt, driveMode, VRXFloat4::broadcast (drive.getTargetValue()), driveGains.data(),
                     VRXFloat4::broadcast (-ceiling), VRXFloat4::broadcast (ceiling),
                     VRXFloat4::laneMask (true, true, false, false) };
    if (shaperFirst != nullptr)
        edges.shaper.emplace (*shaperFirst, wet[0], wet[1], numSamples);

    const auto stereo = numChannels > 1;
    const juce::VRXOversamplingBank::Lanes lanes { wet[0], stereo ? wet[1] : nullptr,
                                                   dry != nullptr ? dry[0] : nullptr,
                                                   dry != nullptr && stereo ? dry[1] : nullptr };
    withCurve (getMode(), [&] (auto&& shape) { filters.process (lanes, numSamples, shape, edges); });

    if (shaperFirst != nullptr)
        shaperFirst->envelopes = edges.shaper->pair.envelopes;
}

template <typename Run>
void ClassicClipProcessor::withCurve (int curveMode, Run&& run) const
{
    if (curveMode == hard)
        run (wetShape ([low = VRXFloat4::broadcast (-ceiling), high = VRXFloat4::broadcast (ceiling)] (VRXFloat4 x, bool inFullQuads)
                       { return clipAsFloatVectorOperations (x, low, high, inFullQuads); }));
    else if (curveMode == soft && curve == static_cast<Curve> (&juce::dsp::FastMathApproximations::tanh<float>))
        run (wetShape ([] (VRXFloat4 x, bool inFullQuads) { return fastTanh (limitCurveInput (x, inFullQuads)); }));
    else if (curveMode == soft)
        run (wetShape ([f = curve] (VRXFloat4 x, bool inFullQuads)
                       {
                           auto lanes = limitCurveInput (x, inFullQuads).toArray();
                           return VRXFloat4::fromLanes (f (lanes[0]), f (lanes[1]), f (lanes[2]), f (lanes[3]));
                       }));
    else
        run (NoShape {});
}
} // namespace VRX
