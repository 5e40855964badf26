#pragma once

namespace juce
{
/** How one parameter appears as an LV2 control input: the parameter's own id, name, range,
    default and unit, and whether hosts should offer it as whole numbers, a switch or a list. */
struct VRXLv2ControlPort
{
    String symbol, name;
    /** An LV2 unit's local name ("db", "pc"), or empty. */
    String unit;
    float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f;
    bool isInteger = false, isToggled = false;
    /** The choices of a list parameter, valued 0, 1, ...; empty for any other parameter. */
    StringArray scalePoints;

    static VRXLv2ControlPort describe (const RangedAudioParameter& parameter);
    /** The processor's parameters in index order, which is the order of their ports. */
    static Array<RangedAudioParameter*> findParameters (const AudioProcessor& processor);
};
} // namespace juce
