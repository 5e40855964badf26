// Writes the effect chain's outputs for the cross-architecture scenarios into the file the
// arm64 tests compare with.
#include "DspOutputScenarios.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " OUTPUT_FILE\n";
        return 2;
    }

    const auto outputs = DspOutputScenarios::runAll();
    DspOutputScenarios::write (outputs, argv[1]);

    size_t numValues = 0;
    for (const auto& output : outputs)
        numValues += output.values.size();
    std::cout << "wrote " << numValues << " values of " << outputs.size() << " scenarios to " << argv[1] << '\n';
    return DspOutputScenarios::read (argv[1]).size() == outputs.size() ? 0 : 1;
}
