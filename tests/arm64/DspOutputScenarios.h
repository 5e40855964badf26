#pragma once

#include <cstdint>
#include <string>
#include <vector>

/**
    The effect chain's outputs for a fixed table of scenarios: seeded random blocks, ramps,
    bursts of NaN and infinity, denormal-range input, flush-to-zero on and off, and the
    settings that select different paths (punch and clip on and off, soft, hard and no
    curve, mix, gains, drive, automation while ramps run). The same table, run on x86-64
    and on arm64, must give the same bytes.
*/
namespace DspOutputScenarios
{
struct Output
{
    std::string name;
    std::vector<float> values; // every output sample, then the two levels of each block
};

std::vector<Output> runAll();

/** One file of all outputs; reading returns an empty list when the file is missing or damaged. */
void write (const std::vector<Output>& outputs, const std::string& path);
std::vector<Output> read (const std::string& path);

/** Where two runs differ, the first difference in words; empty when they are equal bit for
    bit, NaNs of any sign and payload counting as equal. */
std::string compare (const std::vector<Output>& expected, const std::vector<Output>& actual);
}
