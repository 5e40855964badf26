#pragma once

#include "TarvokRenderStats.h"

/**
    The level at which --match-dry writes the pair: the dry copy at the output's integrated
    loudness, unless either copy would not fit there. Then both go lower by the same trim,
    so that the dry copy's true peak stays at or under the ceiling and an output that would
    clip (above 0 dBTP) comes down to it: neither copy clips, and the pair stays matched.
*/
struct TarvokDryMatch
{
    static constexpr double ceilingDbtp = -1.0;

    /** Nothing when the loudness of either side is not known (silent, or too short). */
    static std::optional<TarvokDryMatch> of (const TarvokRenderStats& stats);

    double outputTrimDecibels = 0.0; // 0, or below: the output is lowered by it
    double dryGainDecibels = 0.0;    // the gain on the dry copy
    double levelLufs = 0.0;          // the integrated loudness both copies have
};
