#include "TarvokStateFile.h"
#include "TarvokRenderFailure.h"

juce::MemoryBlock TarvokStateFile::load (const juce::File& file, const juce::String& stateType)
{
    if (file.isDirectory())
        throw TarvokRenderFailure::file ("--state " + file.getFullPathName() + ": is a folder, not a state file");
    if (! file.existsAsFile())
        throw TarvokRenderFailure::file ("--state " + file.getFullPathName() + ": no such file");

    // A state block holds a few hundred bytes; anything far larger is not one.
    const auto maxStateBytes = juce::VRXStateBlock::maxXmlBytes + 16;
    if (file.getSize() > maxStateBytes)
        throw TarvokRenderFailure::file ("--state " + file.getFullPathName()
                                         + ": not a state saved by " + TARVOK_PRODUCT_NAME + " (far too large)");

    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        throw TarvokRenderFailure::file ("--state " + file.getFullPathName() + ": cannot read the file");

    if (! isAcceptedState (block, stateType))
        throw TarvokRenderFailure::file ("--state " + file.getFullPathName()
                                         + ": not a state saved by " + TARVOK_PRODUCT_NAME);
    return block;
}

bool TarvokStateFile::isAcceptedState (const juce::MemoryBlock& block, const juce::String& stateType)
{
    // The same decoder and root-tag rule the processor applies when it restores a block.
    const auto xml = juce::VRXStateBlock::read (block.getData(), (int) block.getSize());
    return xml != nullptr && xml->getTagName().equalsIgnoreCase (stateType);
}
