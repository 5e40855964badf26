/*
 * Checks that the processor's settings survive being saved to a binary block and restored, and
 * that odd or damaged blocks have defined effects. Saved blocks are unpacked to XML and inspected,
 * while hand-built blocks let the tests feed in text the processor would not write itself. Besides
 * the parameters, the state has an additional-data node for values such as the last view and the
 * preset flag, and the tests follow both parts. Many tests compare complete saved blocks byte for
 * byte, which relies on saving being repeatable and leaving the instance unchanged.
 */
#include <gtest/gtest.h>
#include "ProcessorHarness.h"

using namespace ProcessorHarness;

namespace
{
// Serves as a snapshot: two equal blocks mean that everything the processor saves is equal.
juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Gives null when the block cannot be read as XML, so a caller that expects a valid block has to
// check before using the result. The caller owns the returned tree.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Packs text the way a saved block is laid out: a four-byte marker, a four-byte length, the text
// and a closing zero byte. A text of 10 bytes gives a block of 19 with 10 in the length field. It
// takes raw bytes instead of a juce::String so that malformed UTF-8 reaches the processor
// unaltered.
juce::MemoryBlock blockOfBytes (const std::string& xmlBytes)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // writeInt stores the lowest byte first, so this value appears in the block as the characters
    // VC2!, the same marker the fresh save is checked for.
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlBytes.size());
    out.write (xmlBytes.data(), xmlBytes.size());
    // Not counted in the length field, which is why the tests subtract 9 from the block size:
    // eight header bytes and this one.
    out.writeByte (0);
    return block;
}

juce::MemoryBlock blockOf (const juce::String& xmlText)
{
    return blockOfBytes (xmlText.toStdString());
}

// The result is null if no child has this id. It points into the given tree, so callers must keep
// that tree alive while they use the node.
juce::XmlElement* additionalDataOf (juce::XmlElement& xml)
{
    return xml.getChildByAttribute ("id", "additional_data");
}

// Reads the value in the parameter's own units, not the 0 to 1 form a host sees. The id must
// exist, because the pointer is used without a check.
float plainValue (QuelmoraTarvokVeskAudioProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

/** A state text with the given PARAM children and additional-data attributes. */
juce::String stateText (const juce::String& rootTag, const juce::String& children)
{
    // Children are inserted as they stand, so callers do their own escaping and can pass broken
    // markup on purpose.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + ">" + children + "</" + rootTag + ">";
}
}

TEST (ProcessorState, FreshSaveHasTheBlockLayoutAndAdditionalData)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // Must hold before the reads below: a smaller block would make the subtraction of 9 wrap
    // around and the byte accesses run past the end.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length covers the text alone; a block of 500 bytes, for example, stores 491.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));

    auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "quelmora_tarvok_vesk");
    // Eight parameters plus the additional-data node.
    EXPECT_EQ (xml->getNumChildElements(), 9);

    auto* node = additionalDataOf (*xml);
    ASSERT_NE (node, nullptr);
    EXPECT_EQ (node->getTagName(), "PARAM");
    EXPECT_EQ (node->getIntAttribute ("paramScene"), -1);
    EXPECT_EQ (node->getIntAttribute ("paramSceneGroup"), 0);
    EXPECT_EQ (node->getIntAttribute ("gui_last_view"), -1);
    EXPECT_EQ (node->getIntAttribute ("input_mode"), 1);
    EXPECT_EQ (node->getStringAttribute ("preset_changed"), "not_changed");
    // The path attribute is absent here; it appears in a save after a restored state has supplied
    // one.
    EXPECT_FALSE (node->hasAttribute ("preset_path"));

    // Saving does not add the node to the live tree.
    EXPECT_FALSE (processor.parameters.state.getChildWithProperty ("id", "additional_data").isValid());
}

TEST (ProcessorState, RoundTripIntoAnotherInstanceReproducesEverything)
{
    QuelmoraTarvokVeskAudioProcessor source;
    // Whole numbers and switch positions, so the restored values can be compared exactly.
    const std::pair<const char*, float> values[] = {
        { "paramIn", -7.0f }, { "paramOut", 4.0f }, { "paramMix", 33.0f }, { "paramPunch", 81.0f },
        { "paramPunchBypass", 0.0f }, { "paramClip", 12.0f }, { "paramClipMode", 0.0f }, { "paramClipBypass", 0.0f },
    };
    for (const auto& [id, value] : values)
        setPlain (source, id, value);

    QuelmoraTarvokVeskAudioProcessor restored;
    const auto block = saveState (source);
    restored.setStateInformation (block.getData(), (int) block.getSize());

    for (const auto& [id, value] : values)
        EXPECT_EQ (plainValue (restored, id), value) << id;
    EXPECT_EQ (restored.lastGuiView, -1);
    EXPECT_EQ (restored.inputMode, 1);
    EXPECT_FALSE (restored.presetChanged);
    EXPECT_FALSE (restored.chain.punch.isEnabled());
    // The restored values must reach the chain as well as the parameter tree, even though this
    // instance has not been prepared.
    EXPECT_FLOAT_EQ (restored.chain.inputGain.gain.getPendingTarget(), juce::Decibels::decibelsToGain (-7.0f));
    EXPECT_EQ (saveState (restored), block);
}

TEST (ProcessorState, AdditionalDataIsReadAndCarriedThrough)
{
    // The flag text is matched with its case: "Changed" counts as not changed, and the next save
    // then writes "not_changed".
    struct Case { const char* presetChanged; bool expectedFlag; const char* savedAgain; };
    const Case cases[] = {
        { "changed", true, "changed" },
        { "Changed", false, "not_changed" },
        { "not_changed", false, "not_changed" },
    };

    for (const auto& c : cases)
    {
        const auto text = stateText ("quelmora_tarvok_vesk",
                                     "<PARAM id=\"paramMix\" value=\"40\"/>"
                                     "<PARAM id=\"additional_data\" paramScene=\"3\" paramSceneGroup=\"2\" gui_last_view=\"5\""
                                     " input_mode=\"7\" preset_changed=\"" + juce::String (c.presetChanged) + "\""
                                     " preset_path=\"/presets/Drum Bus.preset\"/>");
        // A new instance for every case, so that a flag or path from the previous one cannot carry
        // over.
        QuelmoraTarvokVeskAudioProcessor processor;
        const auto block = blockOf (text);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (processor.presetChanged, c.expectedFlag) << c.presetChanged;
        EXPECT_EQ (processor.lastGuiView, 5);
        EXPECT_EQ (processor.inputMode, 7);
        EXPECT_EQ (plainValue (processor, "paramMix"), 40.0f);

        // Saving twice shows that a save neither uses up nor alters the carried data. The path
        // comes back as it was given, while the scene attributes return to -1 and 0 although 3 and
        // 2 were restored.
        for (int save = 0; save < 2; ++save)
        {
            // Held in a variable because the node found next belongs to this tree.
            auto xml = xmlOf (saveState (processor));
            auto* node = additionalDataOf (*xml);
            ASSERT_NE (node, nullptr);
            EXPECT_EQ (node->getStringAttribute ("preset_changed"), c.savedAgain);
            EXPECT_EQ (node->getStringAttribute ("preset_path"), "/presets/Drum Bus.preset");
            EXPECT_EQ (node->getIntAttribute ("paramScene"), -1);
            EXPECT_EQ (node->getIntAttribute ("paramSceneGroup"), 0);
            EXPECT_EQ (node->getIntAttribute ("gui_last_view"), 5);
        }
    }
}

TEST (ProcessorState, RootTagIsComparedWithoutCaseButForeignTagsChangeNoParameter)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    auto block = blockOf (stateText ("QUELMORA_Tarvok_Vesk", "<PARAM id=\"paramOut\" value=\"-9\"/>"));
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (plainValue (processor, "paramOut"), -9.0f);
    // Whatever case the restored root tag had, the next save uses the processor's own spelling.
    EXPECT_EQ (xmlOf (saveState (processor))->getTagName(), "quelmora_tarvok_vesk");

    // Both fields are given values other than the expected ones, so that the reset by the foreign
    // block can be seen.
    processor.presetChanged = true;
    processor.lastGuiView = 4;
    block = blockOf (stateText ("other_product", "<PARAM id=\"paramOut\" value=\"3\"/>"));
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (plainValue (processor, "paramOut"), -9.0f);
    // The current additional-data node is read again: created empty, it resets the non-parameter state.
    EXPECT_FALSE (processor.presetChanged);
    // Missing attributes read as zero here, which differs from a new instance, where the view is
    // -1 and the input mode 1.
    EXPECT_EQ (processor.lastGuiView, 0);
    EXPECT_EQ (processor.inputMode, 0);
}

TEST (ProcessorState, InvalidBlocksChangeNothing)
{
    const auto valid = blockOf (stateText ("quelmora_tarvok_vesk", "<PARAM id=\"paramIn\" value=\"5\"/>"));
    // Overwrites the length field of a copy, lowest byte first, leaving the text as it was. A
    // length of 0x0102 would be stored as 02 01 00 00.
    auto withLength = [&] (juce::uint32 length)
    {
        auto block = valid;
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (juce::uint8) (length >> (8 * i));
        return block;
    };
    // The index counts from the start of the block, header included. Index 30 is byte 22 of the
    // text, inside the word "encoding" of the XML declaration, where 0xff cannot occur in UTF-8.
    auto withByte = [&] (size_t index, juce::uint8 value)
    {
        auto block = valid;
        static_cast<juce::uint8*> (block.getData())[index] = value;
        return block;
    };
    juce::String deep;
    // These tags are opened without being closed, so a parser that makes one nested call per
    // element would go 5000 levels down.
    for (int i = 0; i < 5000; ++i) deep << "<a>";

    struct Case { const char* name; juce::MemoryBlock block; };
    // The cases break the header, the encoding, the markup or the size. In the overlong case, c1
    // b2 spells the letter r in two bytes, which UTF-8 forbids. The reference cases end in the
    // middle of a character reference, where a reader looking for the semicolon meets the end of
    // the text. The huge case repeats a 15-character element 200000 times, about three million
    // characters.
    const Case cases[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic", withByte (0, 'X') },
        { "zero length", withLength (0) },
        { "truncated xml", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "unterminated xml", blockOf ("<?xml version=\"1.0\"?><quelmora_tarvok_vesk><PARAM id=\"paramIn\" value=\"5\"/>") },
        { "not utf-8", withByte (30, 0xff) },
        { "overlong utf-8", blockOfBytes ("<?xml version=\"1.0\"?><quelmora_tarvok_vesk><PARAM id=\"paramIn\" value=\"5\"/><x\xc1\xb2/></quelmora_tarvok_vesk>") },
        { "repeated attribute", blockOf (stateText ("quelmora_tarvok_vesk", "<PARAM id=\"paramIn\" value=\"5\" id=\"paramOut\" value=\"2\"/>")) },
        { "not xml", blockOf ("this is not xml at all") },
        { "doctype entities", blockOf ("<?xml version=\"1.0\"?><!DOCTYPE q [<!ENTITY a \"&a;&a;\">]>"
                                       "<quelmora_tarvok_vesk><PARAM id=\"paramIn\" value=\"&a;\"/></quelmora_tarvok_vesk>") },
        { "deep nesting", blockOf ("<quelmora_tarvok_vesk>" + deep + "</quelmora_tarvok_vesk>") },
        { "text ends in a hexadecimal reference", blockOf ("<quelmora_tarvok_vesk>&#x41") },
        { "text ends in an empty hexadecimal reference", blockOf ("<quelmora_tarvok_vesk>&#x") },
        { "attribute ends in a hexadecimal reference", blockOf ("<quelmora_tarvok_vesk><PARAM id=\"paramIn\" value=\"&#x35") },
        { "text ends in a decimal reference", blockOf ("<quelmora_tarvok_vesk>&#53") },
        { "huge", blockOf (stateText ("quelmora_tarvok_vesk", juce::String::repeatedString ("<PARAM id=\"x\"/>", 200000))) },
    };

    for (const auto& c : cases)
    {
        QuelmoraTarvokVeskAudioProcessor processor;
        // Differs from the 5 that many of the blocks carry, so applying even part of a rejected
        // block would show.
        setPlain (processor, "paramIn", -3.0f);
        processor.lastGuiView = 2;
        const auto before = saveState (processor);
        processor.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_EQ (saveState (processor), before) << c.name;
        EXPECT_EQ (processor.lastGuiView, 2) << c.name;
    }

    // Without this check the cases above would also pass if the processor refused every block.
    QuelmoraTarvokVeskAudioProcessor control; // the valid block itself is accepted
    control.setStateInformation (valid.getData(), (int) valid.getSize());
    EXPECT_EQ (plainValue (control, "paramIn"), 5.0f);

    // Closed character references still decode.
    const auto referenced = blockOf (stateText ("quelmora_tarvok_vesk", "<PARAM id=\"paramIn\" value=\"&#x37;\"/><PARAM id=\"paramOut\" value=\"&#45;&#x34;\"/>"));
    control.setStateInformation (referenced.getData(), (int) referenced.getSize());
    // &#x37; is the character 7, and &#45;&#x34; is a minus sign followed by 4.
    EXPECT_EQ (plainValue (control, "paramIn"), 7.0f);
    EXPECT_EQ (plainValue (control, "paramOut"), -4.0f);
}

TEST (ProcessorState, OddValuesGiveDefinedResults)
{
    const auto text = stateText ("quelmora_tarvok_vesk",
                                 "<PARAM id=\"paramIn\" value=\"400\"/>"
                                 "<PARAM id=\"paramOut\" value=\"-1e30\"/>"
                                 "<PARAM id=\"paramMix\" value=\"nan\"/>"
                                 "<PARAM id=\"paramPunch\" value=\"abc\"/>"
                                 "<PARAM id=\"paramClip\" value=\"30\"/>"
                                 "<PARAM id=\"paramClip\" value=\"90\"/>"
                                 "<PARAM id=\"paramClipMode\" value=\"7\"/>"
                                 "<PARAM id=\"additional_data\" gui_last_view=\"1e30\" input_mode=\"x\"/>");
    QuelmoraTarvokVeskAudioProcessor processor;
    // Values are set first so that the outcomes can be told apart: the mix must keep its 60 when
    // the text is not a number, while the missing switch must go from 0 back to its default
    // instead of keeping what it had.
    setPlain (processor, "paramMix", 60.0f);
    setPlain (processor, "paramOut", -20.0f);
    setPlain (processor, "paramPunchBypass", 0.0f);
    const auto block = blockOf (text);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (plainValue (processor, "paramIn"), 20.0f);          // clamped
    EXPECT_EQ (plainValue (processor, "paramOut"), -20.0f);        // clamped
    EXPECT_EQ (plainValue (processor, "paramMix"), 60.0f);         // not a number: unchanged
    EXPECT_EQ (plainValue (processor, "paramPunch"), 0.0f);        // text reads as 0
    EXPECT_EQ (plainValue (processor, "paramClip"), 90.0f);        // children apply in order: the last duplicate wins
    EXPECT_EQ (plainValue (processor, "paramClipMode"), 1.0f);     // clamped to the last choice
    EXPECT_EQ (plainValue (processor, "paramPunchBypass"), 1.0f);  // missing: default
    // 1e30 does not fit an int and ends at the largest one, while the text "x" reads as 0.
    EXPECT_EQ (processor.lastGuiView, std::numeric_limits<int>::max());
    EXPECT_EQ (processor.inputMode, 0);
    // The restored text contains a NaN, which must not end up in any parameter's normalised value.
    for (auto* parameter : processor.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue()));

    // The next save writes what the parameters hold, not the odd text that was restored.
    auto saved = xmlOf (saveState (processor));
    EXPECT_EQ (saved->getChildByAttribute ("id", "paramIn")->getDoubleAttribute ("value"), 20.0);
    EXPECT_EQ (saved->getChildByAttribute ("id", "paramOut")->getDoubleAttribute ("value"), -20.0);
    EXPECT_EQ (saved->getChildByAttribute ("id", "paramMix")->getDoubleAttribute ("value"), 60.0);
}

TEST (ProcessorState, RestoreAnnouncesEveryValueToTheHostsView)
{
    // A host that wrote an in-between value for a switch keeps its own copy of every
    // parameter; after a restore each must read back the restored value.
    struct HostView : juce::AudioProcessorListener
    {
        // Records the normalised value last announced for each parameter index, as a host's own
        // copy would.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values[index] = value; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::map<int, float> values;
    } host;

    QuelmoraTarvokVeskAudioProcessor processor;
    processor.addListener (&host);
    auto& params = processor.getParameters();
    // An in-between position for a switch; it has to come back from the saved state as fully on,
    // which is checked at the end as 1.0.
    params[4]->setValueNotifyingHost (0.65f);
    params[0]->setValueNotifyingHost (0.75f);
    const auto saved = saveState (processor);

    // Moves everything away from the saved state and fills the host's map for every index. A value
    // restored without an announcement would then leave the old number in the map.
    for (auto* parameter : params)
        parameter->setValueNotifyingHost (0.0f);
    // The host now remembers 0.7 for the switch. Even if the switch itself already stands at 1, so
    // that the restore changes nothing inside the processor, the host must still be told 1.
    params[4]->setValueNotifyingHost (0.7f);

    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    // Gives the expected values without any history: an instance restored from the same block that
    // saw none of the earlier writes.
    QuelmoraTarvokVeskAudioProcessor fresh;
    fresh.setStateInformation (saved.getData(), (int) saved.getSize());
    for (int i = 0; i < params.size(); ++i)
    {
        EXPECT_FLOAT_EQ (params[i]->getValue(), fresh.getParameters()[i]->getValue()) << i;
        EXPECT_FLOAT_EQ (host.values[i], params[i]->getValue()) << i;
    }
    EXPECT_EQ (params[4]->getValue(), 1.0f);
    processor.removeListener (&host);
}

TEST (ProcessorState, OneUnnamedProgram)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    // Part of the snapshot, so a program call that loaded other settings would show up in the
    // final comparison.
    setPlain (processor, "paramMix", 20.0f);
    const auto before = saveState (processor);

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    // Selecting the single program and renaming it must both have no effect: the name stays as it
    // was and the saved state is byte for byte the same.
    processor.setCurrentProgram (0);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (saveState (processor), before);
}
