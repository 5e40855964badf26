#pragma once

namespace juce
{
/** How one parameter appears as an LV2 control input: the parameter's own id, name, range,
    default and unit, and whether hosts should offer it as a switch or a list. A stepped
    continuous parameter is not marked as whole numbers, which some hosts (Mixxx) take for
    a 0 to 1 range: the plug-in snaps a port's value to the parameter's steps itself. */
struct VRXLv2ControlPort
{
    String symbol, name;
    /** An LV2 unit's local name ("db", "pc"), or empty; its label ("decibels") and the
        symbol values are shown with ("dB", the parameter's own label). */
    String unit, unitLabel, unitSymbol;
    float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f;
    bool isToggled = false;
    /** How many values a stepped range holds, for hosts' step sizes (pprops:rangeSteps); 0
        for a range without steps, a switch or a list. */
    int rangeSteps = 0;
    /** The choices of a list parameter, valued 0, 1, ...; empty for any other parameter. */
    StringArray scalePoints;

    static VRXLv2ControlPort describe (const RangedAudioParameter& parameter);
    /** The processor's parameters in index order, which is the order of their ports. */
    static Array<RangedAudioParameter*> findParameters (const AudioProcessor& processor);
};
} // namespace juce
