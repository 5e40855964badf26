#include "VRXLv2.h"

namespace juce
{
namespace
{
    String unitForLabel (const String& label)
    {
        if (label == "dB") return "db";
        if (label == "%")  return "pc";
        return {};
    }
}

VRXLv2ControlPort VRXLv2ControlPort::describe (const RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    VRXLv2ControlPort port;
    port.symbol = parameter.paramID;
    port.name = parameter.getName (1024);
    port.unit = unitForLabel (parameter.getLabel());
    port.minimum = range.start;
    port.maximum = range.end;
    port.defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
    port.isToggled = dynamic_cast<const AudioParameterBool*> (&parameter) != nullptr;

    if (auto* choice = dynamic_cast<const AudioParameterChoice*> (&parameter))
        port.scalePoints = choice->choices;

    if (! port.isToggled && port.scalePoints.isEmpty() && range.interval > 0.0f)
        port.rangeSteps = roundToInt ((range.end - range.start) / range.interval) + 1;

    return port;
}

Array<RangedAudioParameter*> VRXLv2ControlPort::findParameters (const AudioProcessor& processor)
{
    Array<RangedAudioParameter*> parameters;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<RangedAudioParameter*> (parameter))
            parameters.add (ranged);

    return parameters;
}
} // namespace juce
