// Writes the LV2 bundle's description files from the processor's parameters and factory presets.
// Usage: <tool> <bundle folder>
#include "VRXLv2.h"
#include "VRXLv2TurtleWriter.h"

#include <iostream>

namespace
{
    // Keeps the order of findParameters(), which run-time port numbers follow as well, so a
    // position in this array is also a port index.
    juce::Array<juce::VRXLv2ControlPort> describeControls (const juce::AudioProcessor& processor)
    {
        juce::Array<juce::VRXLv2ControlPort> controls;

        for (auto* parameter : juce::VRXLv2ControlPort::findParameters (processor))
            controls.add (juce::VRXLv2ControlPort::describe (*parameter));

        return controls;
    }

    /** Each preset as a fresh plug-in holds it once the preset is applied: its ports' plain
        values and the state block it saves. */
    juce::Array<juce::VRXLv2TurtleWriter::Preset> describePresets (const juce::VRXAudioProcessorBase& processor)
    {
        juce::Array<juce::VRXLv2TurtleWriter::Preset> presets;

        for (const auto& factoryPreset : processor.getFactoryPresets())
        {
            // A new processor for each preset keeps the values of one preset from carrying over
            // into the next.
            const auto fresh = juce::VRXLv2Bundle::createProcessor (juce::VRXLv2Bundle::plugins[0]);
            juce::VRXLv2TurtleWriter::Preset preset { factoryPreset.name, factoryPreset.description, {}, factoryPreset.createState (*fresh) };

            // Read after createState() has run on this processor, in the same order as the control
            // descriptions.
            for (auto* parameter : juce::VRXLv2ControlPort::findParameters (*fresh))
                preset.controlValues.add (parameter->convertFrom0to1 (parameter->getValue()));

            presets.add (preset);
        }

        return presets;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <bundle folder>\n";
        return 2;
    }

    // Declared first so that JUCE is running before the processor is built and until after it is
    // destroyed.
    const juce::ScopedJuceInitialiser_GUI juce;
    // The stereo entry supplies the parameters and presets for the whole bundle; the writer
    // repeats them for the mono plug-in.
    const auto processor = juce::VRXLv2Bundle::createProcessor (juce::VRXLv2Bundle::plugins[0]);

    if (processor == nullptr)
    {
        std::cerr << "the plug-in's processor could not be created\n";
        return 1;
    }

    // A relative folder is taken from the working directory; an absolute path is used as it
    // stands.
    const auto result = juce::VRXLv2TurtleWriter::writeBundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]),
                                                               describeControls (*processor), describePresets (*processor));

    if (result.failed())
        std::cerr << result.getErrorMessage() << '\n';

    // The exit code is 0 for a written bundle, 1 for a failure and 2 for wrong usage, so a build
    // step can stop on it.
    return result.wasOk() ? 0 : 1;
}
