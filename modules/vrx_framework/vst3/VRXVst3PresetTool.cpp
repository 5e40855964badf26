// Writes the product's factory presets as VST3 preset files, one per preset, named after it.
// Usage: <tool> <folder>
#include <vrx_framework/vrx_framework.h>
#include "VRXVst3PresetFile.h"

#include <iostream>

namespace
{
    // Ownership of the raw pointer from the plug-in's factory function passes to the caller here.
    std::unique_ptr<juce::AudioProcessor> createProcessor()
    {
        return std::unique_ptr<juce::AudioProcessor> (createPluginFilter());
    }

    // Old presets are deleted before new ones are written, and the first failed write ends the
    // run, so after an error the folder holds only the presets written so far.
    juce::Result writePresets (const juce::File& folder, const juce::Array<juce::VRXFactoryPreset>& presets)
    {
        if (! folder.createDirectory())
            return juce::Result::fail ("cannot create " + folder.getFullPathName());

        // A preset dropped from the product must not linger in the folder.
        for (const auto& old : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + juce::VRXVst3PresetFile::fileExtension))
            old.deleteFile();

        const auto classId = juce::VRXVst3PresetFile::componentClassId (VRX_VST3_MANUFACTURER_CODE, VRX_VST3_PLUGIN_CODE);

        for (const auto& preset : presets)
        {
            const auto file = folder.getChildFile (preset.name + juce::VRXVst3PresetFile::fileExtension);
            // Each preset gets a fresh processor, so nothing one preset sets can carry over into
            // the next. The temporary lives until this statement ends, which covers the whole call
            // to createState().
            const auto content = juce::VRXVst3PresetFile::create (classId, preset.createState (*createProcessor()));

            if (! file.replaceWithData (content.getData(), content.getSize()))
                return juce::Result::fail ("cannot write " + file.getFullPathName());
        }

        return juce::Result::ok();
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }

    // Comes before any processor: constructing one starts a timer, which needs JUCE's message
    // manager. Being declared first, it is also destroyed last.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto processor = createProcessor();
    // The presets are asked of the framework's base class. The cast gives null for a null
    // processor as well, so one check covers both cases.
    const auto* base = dynamic_cast<const juce::VRXAudioProcessorBase*> (processor.get());

    if (base == nullptr)
    {
        std::cerr << "the plug-in's processor could not be created\n";
        return 1;
    }

    // getChildFile() resolves a relative argument against the working directory and takes an
    // absolute path as it is.
    const auto result = writePresets (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), base->getFactoryPresets());

    if (result.failed())
        std::cerr << result.getErrorMessage() << '\n';

    return result.wasOk() ? 0 : 1;
}
