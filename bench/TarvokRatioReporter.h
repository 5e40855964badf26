#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

/**
    The console report, plus a closing table of every chain setting's time per frame
    against the oversampling reference at the same block size.
    Benchmark names have the form "<group>/<setting>/<block size>"; the reference's
    group is referenceGroup.
*/
class TarvokRatioReporter : public benchmark::ConsoleReporter
{
public:
    static constexpr const char* referenceGroup = "oversampling_reference";
    static constexpr const char* nsPerFrameCounter = "ns_per_frame";

    void ReportRuns (const std::vector<Run>& runs) override;

    /** Prints the table; call after the benchmarks have run. */
    void printRatioTable (std::ostream& out) const;

private:
    struct Setting
    {
        std::map<int, double> nsPerFrameByBlockSize;
    };

    std::map<std::string, Setting> chainSettings;
    std::map<int, double> referenceByBlockSize;
};
