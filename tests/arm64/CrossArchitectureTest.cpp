/*
 * Runs the scenario table on this machine and compares it with a file of x86-64 outputs named by
 * an environment variable. The checks before the comparison are ASSERTs: a null path must not
 * reach read, and an empty expected list would leave no values to compare.
 */
#include <gtest/gtest.h>
#include "DspOutputScenarios.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

TEST (CrossArchitecture, ChainOutputsEqualThoseOfX86BitForBit)
{
    const auto* path = std::getenv ("TARVOK_X86_OUTPUTS");
    ASSERT_NE (path, nullptr) << "TARVOK_X86_OUTPUTS names no file of x86-64 outputs";
    const auto expected = DspOutputScenarios::read (path);
    ASSERT_FALSE (expected.empty()) << "no outputs in " << path;

    const auto actual = DspOutputScenarios::runAll();
    EXPECT_EQ (DspOutputScenarios::compare (expected, actual), "");

    size_t numValues = 0, numNaNs = 0;
    for (const auto& output : actual)
    {
        numValues += output.values.size();
        numNaNs += (size_t) std::count_if (output.values.begin(), output.values.end(), [] (float x) { return std::isnan (x); });
    }
    std::cout << "compared " << numValues << " output values of " << actual.size()
              << " scenarios with those of x86-64, bit for bit (" << numNaNs << " of them NaN on both)\n";
}
