#pragma once

#include "RealtimeGuard.h"

#include <gtest/gtest.h>

/** A test that fails when anything inside a RealtimeGuard::Scope made a forbidden call. */
class RealtimeGuardedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RealtimeGuard::setResponse (RealtimeGuard::Response::countViolations);
        RealtimeGuard::resetViolations();
    }

    void TearDown() override
    {
        EXPECT_EQ (RealtimeGuard::getViolationCount(), 0)
            << "first forbidden call on the audio thread: " << RealtimeGuard::getFirstViolation()
            << " (its stack is printed above)";
        RealtimeGuard::resetViolations();
    }
};
