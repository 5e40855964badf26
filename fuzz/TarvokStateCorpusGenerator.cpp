/*
    Writes the fuzzer's seed corpus: real state blocks as the processor saves them, and
    variations of them a host could hand back. Usage: tarvok_state_corpus OUTPUT_DIR
*/

#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

namespace
{
    namespace ids = TarvokParameters;

    // One corpus file. changeParameters runs on the live processor before the save, editSavedXml
    // on the decoded XML after it; an empty function skips its step, so a seed with both empty is
    // the plain save of a new processor.
    struct Seed
    {
        const char* fileName;
        std::function<void (QuelmoraTarvokVeskAudioProcessor&)> changeParameters;
        std::function<void (juce::XmlElement&)> editSavedXml;
    };

    // Takes the value in the parameter's own units and normalises it, because
    // setValueNotifyingHost expects 0 to 1. The id must name an existing parameter: the pointer is
    // used unchecked.
    void setPlainValue (QuelmoraTarvokVeskAudioProcessor& processor, const char* id, float plain)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    juce::XmlElement* additionalDataOf (juce::XmlElement& root)
    {
        return root.getChildByAttribute (juce::VRXStateIdentifiers::idProperty, juce::VRXStateIdentifiers::additionalData);
    }

    // The table is built on the first call and lives until exit, so the reference stays valid.
    // File names must be unique, since a later seed would overwrite an earlier one.
    const std::vector<Seed>& seeds()
    {
        static const std::vector<Seed> all {
            { "fresh.bin", {}, {} },
            { "all-maximum.bin",
              [] (auto& p)
              {
                  // Values here are already normalised, so 1.0 is the top of each range whatever
                  // its units.
                  for (const auto* id : ids::allIds)
                      p.parameters.getParameter (id)->setValueNotifyingHost (1.0f);
              },
              {} },
            { "all-minimum.bin",
              [] (auto& p)
              {
                  for (const auto* id : ids::allIds)
                      p.parameters.getParameter (id)->setValueNotifyingHost (0.0f);
              },
              {} },
            { "punch-soft-clip-half-mix.bin",
              [] (auto& p)
              {
                  setPlainValue (p, ids::punch, 100.0f);
                  setPlainValue (p, ids::clip, 100.0f);
                  setPlainValue (p, ids::clipMode, 0.0f);
                  setPlainValue (p, ids::mix, 50.0f);
                  setPlainValue (p, ids::input, -7.0f);
                  setPlainValue (p, ids::output, 3.0f);
              },
              {} },
            { "stages-off.bin",
              [] (auto& p)
              {
                  setPlainValue (p, ids::punchBypass, 0.0f);
                  setPlainValue (p, ids::clipBypass, 0.0f);
              },
              {} },
            { "preset-changed.bin", {},
              [] (auto& xml) { additionalDataOf (xml)->setAttribute (juce::VRXStateIdentifiers::presetChanged, "changed"); } },
            { "preset-path.bin", {},
              [] (auto& xml)
              {
                  auto* node = additionalDataOf (xml);
                  node->setAttribute (juce::VRXStateIdentifiers::presetPath, "/Users/Shared/Presets/Drum Bus.preset");
                  node->setAttribute (juce::VRXStateIdentifiers::paramScene, 3);
                  node->setAttribute (juce::VRXStateIdentifiers::guiLastView, 2);
                  node->setAttribute (juce::VRXStateIdentifiers::inputMode, 0);
              } },
            { "root-other-case.bin", {},
              [] (auto& xml) { xml.setTagName ("Quelmora_Tarvok_VESK"); } },
            { "root-foreign.bin", {},
              [] (auto& xml)
              {
                  xml.setTagName ("another_product");
                  additionalDataOf (xml)->setAttribute (juce::VRXStateIdentifiers::presetChanged, "changed");
              } },
        };
        return all;
    }

    // Each seed gets its own processor, so parameter changes in one cannot leak into the next.
    juce::MemoryBlock makeBlock (const Seed& seed)
    {
        QuelmoraTarvokVeskAudioProcessor processor;
        processor.prepareToPlay (48000.0, 256);

        // Calling an empty std::function throws, hence the test here and before the XML edit.
        if (seed.changeParameters)
            seed.changeParameters (processor);

        juce::MemoryBlock block;
        processor.getStateInformation (block);

        // The edit goes through decode and encode rather than patching bytes, because the block's
        // header holds the text length: a block of 109 bytes stores 100, the rest being an 8-byte
        // header and a closing zero.
        if (seed.editSavedXml)
        {
            auto xml = juce::VRXStateBlock::read (block.getData(), (int) block.getSize());
            seed.editSavedXml (*xml);
            block.reset();
            juce::VRXStateBlock::write (*xml, block);
        }

        return block;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "Usage: " << argv[0] << " OUTPUT_DIR" << std::endl;
        return 2;
    }

    // Must exist before the first processor is created and outlive the last one.
    juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument resolves against the working directory; an absolute path is taken as it
    // is.
    const juce::File directory (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // A directory that already exists counts as success, so the corpus can be regenerated in
    // place.
    if (! directory.createDirectory())
        return 1;

    for (const auto& seed : seeds())
    {
        const auto block = makeBlock (seed);

        // Stops at the first failed write, leaving the seeds already written on disk.
        if (! directory.getChildFile (seed.fileName).replaceWithData (block.getData(), block.getSize()))
            return 1;
    }

    return 0;
}
