/*
 * Picks the time per frame out of finished runs while the normal console report goes on, then sets
 * the chain settings against the oversampler in one table. ReportRuns files the figures by the
 * parts of the benchmark name into maps keyed by block size; printRatioTable only reads those
 * maps, so the runs have to be reported first.
 */
#include "TarvokRatioReporter.h"

#include <iomanip>
#include <ostream>

void TarvokRatioReporter::ReportRuns (const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns (runs);

    for (const auto& run : runs)
    {
        const auto counter = run.counters.find (nsPerFrameCounter);

        // With repetitions, the median (reported after the single runs) is the figure kept.
        const auto isFigure = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";

        if (run.error_occurred || ! isFigure || counter == run.counters.end())
            continue;

        // For "chain/old_defaults/64_median" the slashes are at 5 and 18, giving group "chain",
        // setting "old_defaults" and block size 64. Digits have to follow the last slash, or
        // std::stoi throws.
        const auto name = run.benchmark_name();
        const auto lastSlash = name.rfind ('/');
        const auto firstSlash = name.find ('/');
        const auto group = name.substr (0, firstSlash);
        const auto blockSize = std::stoi (name.substr (lastSlash + 1)); // stops before "_median"

        if (group == referenceGroup)
            referenceByBlockSize[blockSize] = counter->second.value;
        else
            chainSettings[name.substr (firstSlash + 1, lastSlash - firstSlash - 1)].nsPerFrameByBlockSize[blockSize] = counter->second.value;
    }
}

void TarvokRatioReporter::printRatioTable (std::ostream& out) const
{
    constexpr int settingWidth = 30, cellWidth = 22;

    // The reference supplies both the columns and the divisors, so without its runs there is no
    // table to print.
    if (referenceByBlockSize.empty())
        return;

    const auto cell = [&out] (double nsPerFrame, double ratio)
    {
        // 9 + 4 + 8 + 1 characters fill the 22 of cellWidth, which keeps the cells under their
        // headings.
        out << std::setw (cellWidth - 13) << std::setprecision (2) << nsPerFrame << " ns "
            << std::setw (8) << std::setprecision (2) << ratio << "x";
    };

    out << "\nns per stereo frame, and ratio to one 2x oversampler (up + down) at the same block size\n"
        << std::left << std::setw (settingWidth) << "setting" << std::right;

    for (const auto& [blockSize, ns] : referenceByBlockSize)
        out << std::setw (cellWidth) << ("block " + std::to_string (blockSize));

    out << "\n" << std::left << std::setw (settingWidth) << referenceGroup << std::right << std::fixed;

    for (const auto& [blockSize, ns] : referenceByBlockSize)
        cell (ns, 1.0);

    for (const auto& [setting, measured] : chainSettings)
    {
        out << "\n" << std::left << std::setw (settingWidth) << setting << std::right;

        for (const auto& [blockSize, reference] : referenceByBlockSize)
        {
            const auto found = measured.nsPerFrameByBlockSize.find (blockSize);

            // A run that failed or was not selected left no entry.
            if (found == measured.nsPerFrameByBlockSize.end())
                out << std::setw (cellWidth) << "-";
            else
                cell (found->second, found->second / reference);
        }
    }

    out << "\n";
}
