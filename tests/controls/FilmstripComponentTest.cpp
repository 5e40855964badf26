/*
 * Feeds a meter values by hand and checks its smoothed level and its dirty flag.
 */
#include <gtest/gtest.h>

#include <vrx_framework/vrx_framework.h>

namespace
{
int updatesUntilBelow (VRX::FilmstripComponent& meter, float target, float limit)
{
    int updates = 0;

    // The cap of 1000 ends the loop even if the level never drops below the limit.
    while (meter.value >= limit && updates < 1000)
    {
        meter.setValue (target);
        ++updates;
    }

    return updates;
}
}

TEST (FilmstripComponent, MeterRisesFastAndFallsSlowly)
{
    VRX::FilmstripComponent meter;
    meter.smoothing = true;
    meter.riseCoefficient = 0.8f;
    meter.fallCoefficient = 0.08f;

    meter.setValue (1.0f);
    EXPECT_FLOAT_EQ (meter.value, 0.8f);

    // Without smoothing the level lands on 1.0, where the fall starts.
    meter.smoothing = false;
    meter.setValue (1.0f);
    meter.smoothing = true;

    meter.setValue (0.0f);
    // One step covers 0.08 of the distance: 1 - 0.08 * 1 = 0.92. Passing 0.1 then takes about 27
    // more.
    EXPECT_FLOAT_EQ (meter.value, 0.92f);
    EXPECT_GT (updatesUntilBelow (meter, 0.0f, 0.1f), 20);
}

TEST (FilmstripComponent, RepaintsOnlyAfterAChange)
{
    VRX::FilmstripComponent meter;

    meter.setValue (0.0f);
    EXPECT_FALSE (meter.dirty);

    meter.setValue (0.4f);
    EXPECT_TRUE (meter.dirty);
    EXPECT_FLOAT_EQ (meter.value, 0.4f);

    meter.timerCallback();
    EXPECT_FALSE (meter.dirty);
}
