#pragma once

namespace juce
{
/**
    A preset the product ships, for the hosts' preset lists: a name, a line on what it is
    for, and a plain value for every parameter, by identifier. Hosts load it as a state
    block, which applyTo and getStateInformation make from it.
*/
struct VRXFactoryPreset
{
    String name, description;
    std::vector<std::pair<String, float>> plainValues;

    /** Sets each value as a host does, through the parameter object; the processor's other
        state stays as it is. */
    void applyTo (AudioProcessor& processor) const;

    /** The state block that a fresh instance saves with this preset applied. */
    MemoryBlock createState (AudioProcessor& freshProcessor) const;
};
} // namespace juce
