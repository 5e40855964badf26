#include "TarvokInterruptFlag.h"
#include "TarvokRenderApp.h"
#include <iostream>

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shellapi.h>
#endif

namespace
{
    // Windows hands main() its arguments in the ANSI code page, which cannot hold every
    // file name: they are read again from the UTF-16 command line.
    juce::StringArray commandLineArguments (int argc, char* argv[])
    {
        juce::StringArray arguments;
       #if JUCE_WINDOWS
        juce::ignoreUnused (argc, argv);
        int count = 0;
        if (auto* wide = CommandLineToArgvW (GetCommandLineW(), &count))
        {
            for (int index = 1; index < count; ++index)
                arguments.add (juce::String (wide[index]));
            LocalFree (wide);
        }
       #else
        for (int index = 1; index < argc; ++index)
            arguments.add (juce::String::fromUTF8 (argv[index]));
       #endif
        return arguments;
    }
}

int main (int argc, char* argv[])
{
    TarvokInterruptFlag::install();

    // The parameter state relies on a timer, which needs the message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    return TarvokRenderApp::run (commandLineArguments (argc, argv), std::cout, std::cerr);
}
