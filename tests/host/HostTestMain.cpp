#include "HostedBench.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// The host tests, or with --bench the hosted benchmark instead.
int main (int argc, char** argv)
{
    const auto bench = argc > 1 && std::string (argv[1]) == "--bench";
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return bench ? runHostedBench (std::cout) : RUN_ALL_TESTS();
}
