/*
 * Puts a preset's plain values into a processor through its parameters, and makes a state block by
 * having that processor save itself.
 */
namespace juce
{
void VRXFactoryPreset::applyTo (AudioProcessor& processor) const
{
    for (const auto& [parameterId, plainValue] : plainValues)
    {
        // An identifier that matches no ranged parameter is skipped silently.
        for (auto* parameter : processor.getParameters())
        {
            if (auto* ranged = dynamic_cast<RangedAudioParameter*> (parameter); ranged != nullptr && ranged->paramID == parameterId)
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (plainValue));
        }
    }
}

MemoryBlock VRXFactoryPreset::createState (AudioProcessor& freshProcessor) const
{
    applyTo (freshProcessor);
    MemoryBlock state;
    freshProcessor.getStateInformation (state);
    return state;
}
} // namespace juce
