#include <gtest/gtest.h>
#include "DspOutputScenarios.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>

namespace
{
const std::vector<DspOutputScenarios::Output> outputs { { "first", { 1.0f, -0.0f, NAN, 1.0e-40f } }, { "second", {} } };

/** The file of `outputs` with `damage` done to its bytes. */
std::string writeDamaged (const std::function<void (std::string&)>& damage)
{
    const std::string path = testing::TempDir() + "dsp-outputs.bin";
    DspOutputScenarios::write (outputs, path);
    std::ifstream in (path, std::ios::binary);
    std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    damage (bytes);
    std::ofstream (path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

/**
    In a child with 4 GB of address space: exits with 0 if the file reads as no outputs.
    AddressSanitizer reserves far more address space than that for itself; there its allocator
    refuses any block over 1 GB instead (below).
*/
void exitWithReadResult (const std::string& path)
{
   #if ! TARVOK_ADDRESS_SANITIZER
    const rlimit addressSpace { 1ull << 32, 1ull << 32 };
    setrlimit (RLIMIT_AS, &addressSpace);
   #endif
    std::exit (DspOutputScenarios::read (path).empty() ? 0 : 1);
}
}

#if TARVOK_ADDRESS_SANITIZER
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=1024";
}
#endif

TEST (DspOutputFile, ReadsBackWhatWasWritten)
{
    const auto path = writeDamaged ([] (std::string&) {});
    const auto read = DspOutputScenarios::read (path);
    std::remove (path.c_str());
    ASSERT_EQ (read.size(), outputs.size());
    EXPECT_EQ (DspOutputScenarios::compare (outputs, read), "");
}

// A file cut short or with a count larger than its values is read as no outputs, without
// sizing anything by the count (the child that reads has far less room than 4 G floats).
TEST (DspOutputFile, ADamagedFileReadsAsNoOutputs)
{
    const std::function<void (std::string&)> damages[] {
        [] (std::string& bytes) { bytes.resize (bytes.find ("second") - 2); },               // the first values cut short
        [] (std::string& bytes) { bytes.replace (bytes.find ('\n') + 1, 4, "\xff\xff\xff\xff"); }, // a count of 4 G values
        [] (std::string& bytes) { bytes.replace (bytes.find ('\n') + 1, 4, "\xe8\x03\x00\x00", 4); }, // 1000 values
    };

    for (size_t index = 0; index < std::size (damages); ++index)
    {
        SCOPED_TRACE (index);
        const auto path = writeDamaged (damages[index]);
        EXPECT_EXIT (exitWithReadResult (path), testing::ExitedWithCode (0), "");
        std::remove (path.c_str());
    }

    EXPECT_TRUE (DspOutputScenarios::read (testing::TempDir() + "no-such-file.bin").empty());
}
