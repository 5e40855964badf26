/*
 * Turns a processor's parameters into descriptions of LV2 control ports, with range and default in
 * the parameter's own units.
 */
#include "VRXLv2.h"

namespace juce
{
namespace
{
    struct Unit { const char* symbol; const char* name; const char* label; };

    /** The LV2 unit of a parameter's label, or nullptr. */
    const Unit* findUnit (const String& label)
    {
        static constexpr Unit units[] { { "dB", "db", "decibels" }, { "%", "pc", "percent" } };

        for (const auto& unit : units)
            if (label == unit.symbol)
                return &unit;

        return nullptr;
    }
}

VRXLv2ControlPort VRXLv2ControlPort::describe (const RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    VRXLv2ControlPort port;
    port.symbol = parameter.paramID;
    port.name = parameter.getName (1024);

    if (const auto* unit = findUnit (parameter.getLabel()))
    {
        port.unit = unit->name;
        port.unitLabel = unit->label;
        port.unitSymbol = unit->symbol;
    }

    port.minimum = range.start;
    port.maximum = range.end;
    // JUCE keeps the default normalised, the port needs it plain: in a linear range from -60 to
    // 12, a default of 0.5 becomes -24.
    port.defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
    port.isToggled = dynamic_cast<const AudioParameterBool*> (&parameter) != nullptr;

    if (auto* choice = dynamic_cast<const AudioParameterChoice*> (&parameter))
        port.scalePoints = choice->choices;

    // Both ends count, hence the added one: 0 to 10 in steps of 0.5 gives 20 + 1 = 21 values.
    if (! port.isToggled && port.scalePoints.isEmpty() && range.interval > 0.0f)
        port.rangeSteps = roundToInt ((range.end - range.start) / range.interval) + 1;

    return port;
}

Array<RangedAudioParameter*> VRXLv2ControlPort::findParameters (const AudioProcessor& processor)
{
    Array<RangedAudioParameter*> parameters;

    // A parameter without a range is skipped, so an index into this list can differ from the
    // processor's own.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<RangedAudioParameter*> (parameter))
            parameters.add (ranged);

    return parameters;
}
} // namespace juce
