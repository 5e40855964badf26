#include "TarvokInterruptFlag.h"
#include "TarvokRenderApp.h"
#include <iostream>

int main (int argc, char* argv[])
{
    TarvokInterruptFlag::install();

    // The parameter state relies on a timer, which needs the message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;
    for (int index = 1; index < argc; ++index)
        arguments.add (juce::String::fromUTF8 (argv[index]));

    return TarvokRenderApp::run (arguments, std::cout, std::cerr);
}
