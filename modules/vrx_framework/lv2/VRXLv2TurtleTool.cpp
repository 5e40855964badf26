// Writes the LV2 bundle's description files from the processor's parameters.
// Usage: <tool> <bundle folder>
#include "VRXLv2.h"
#include "VRXLv2TurtleWriter.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <bundle folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto processor = juce::VRXLv2Bundle::createProcessor (juce::VRXLv2Bundle::plugins[0]);

    if (processor == nullptr)
    {
        std::cerr << "the plug-in's processor could not be created\n";
        return 1;
    }

    juce::Array<juce::VRXLv2ControlPort> controls;

    for (auto* parameter : juce::VRXLv2ControlPort::findParameters (*processor))
        controls.add (juce::VRXLv2ControlPort::describe (*parameter));

    const auto result = juce::VRXLv2TurtleWriter::writeBundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), controls);

    if (result.failed())
        std::cerr << result.getErrorMessage() << '\n';

    return result.wasOk() ? 0 : 1;
}
