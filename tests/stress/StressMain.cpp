/*
 * Reads an optional duration and seed, performs one StressRun and returns 0 when it passed, 1 when
 * it failed and 2 for bad arguments.
 */
#include "StressRun.h"

#include <iostream>

int main (int argc, char** argv)
{
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 20.0;

    if (argc > 3 || seconds <= 0.0)
    {
        std::cerr << "Usage: " << argv[0] << " [SECONDS [SEED]]" << std::endl;
        return 2;
    }

    const auto seed = argc > 2 ? (juce::int64) std::strtoll (argv[2], nullptr, 10) : juce::Time::currentTimeMillis();

    juce::ScopedJuceInitialiser_GUI juce;
    StressRun stress (seed, seconds);
    return stress.run() ? 0 : 1;
}
