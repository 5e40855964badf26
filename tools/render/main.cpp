#include "TarvokInterruptFlag.h"
#include "TarvokPlatform.h"
#include "TarvokRenderApp.h"
#include <iostream>

int main (int argc, char* argv[])
{
    TarvokInterruptFlag::install();

    // The parameter state relies on a timer, which needs the message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    return TarvokRenderApp::run (TarvokPlatform::commandLineArguments (argc, argv), std::cout, std::cerr);
}
