/*
 * Turns parameter text from the command line into values set on a processor. add only stores
 * strings; nothing is checked until applyTo walks the list in order, resolves the parameter,
 * parses its text, collects a note if the value was rounded, and sets it. The parsers return an
 * empty optional for text that does not fit, and applyTo turns that into a usage failure. Settings
 * ahead of a failing one have already reached the processor by then.
 */
#include "TarvokParameterSettings.h"
#include "TarvokRenderFailure.h"

namespace
{
    std::optional<float> parseNumber (const juce::String& text)
    {
        const auto trimmed = text.trim().toStdString();
        if (trimmed.empty())
            return std::nullopt;

        char* end = nullptr;
        const auto value = std::strtod (trimmed.c_str(), &end);
        // strtod has to consume the whole trimmed text, so "40" passes while "40%" leaves end on
        // the percent sign and is refused. isfinite drops "inf", "nan" and overflows such as
        // 1e999, which strtod returns as infinity.
        if (*end != '\0' || ! std::isfinite (value))
            return std::nullopt;

        return (float) value;
    }

    std::optional<float> parseSwitch (const juce::String& text)
    {
        const auto word = text.trim().toLowerCase();
        if (word == "1" || word == "on" || word == "true")   return 1.0f;
        if (word == "0" || word == "off" || word == "false") return 0.0f;
        return std::nullopt;
    }

    std::optional<float> parseChoice (const juce::AudioParameterChoice& parameter, const juce::String& text)
    {
        const auto word = text.trim();
        // Labels are tried before indices, ignoring case, so a choice whose label is itself a
        // number is found by that label.
        const auto index = parameter.choices.indexOf (word, true);
        if (index >= 0)
            return (float) index;

        const auto number = parseNumber (word);
        // An index has to be whole and inside the list: with two choices, "1" gives 1, while "2"
        // and "0.5" are refused.
        if (number && *number == std::round (*number) && *number >= 0 && *number < (float) parameter.choices.size())
            return *number;

        return std::nullopt;
    }

    std::optional<float> parseContinuous (const juce::RangedAudioParameter& parameter, const juce::String& text)
    {
        const auto number = parseNumber (text);
        const auto& range = parameter.getNormalisableRange();

        // The range is checked before snapping because snapToLegalValue clamps: on a range of 0 to
        // 100, 150 would otherwise quietly become 100.
        if (! number || *number < range.start || *number > range.end)
            return std::nullopt;

        return range.snapToLegalValue (*number);
    }
}

void TarvokParameterSettings::add (const juce::String& parameterId, const juce::String& valueText, const juce::String& source)
{
    settings.push_back ({ parameterId, valueText, source });
}

juce::String TarvokParameterSettings::formatNumber (float value)
{
    return value == std::round (value) ? juce::String ((int) value) : juce::String (value);
}

juce::StringArray TarvokParameterSettings::applyTo (juce::AudioProcessor& processor) const
{
    juce::StringArray notes;
    for (const auto& setting : settings)
    {
        auto* parameter = findByIdOrName (processor, setting.parameterId);
        if (parameter == nullptr)
            throw TarvokRenderFailure::usage (setting.source + ": no parameter " + TarvokRenderFailure::quote (setting.parameterId)
                                              + "; the identifiers are " + listOfIdentifiers (processor)
                                              + " (names such as Clip work too)");

        const auto plain = parsePlainValue (*parameter, setting.valueText);
        if (! plain)
            throw TarvokRenderFailure::usage (setting.source + ": " + TarvokRenderFailure::quote (setting.valueText) + " is not a value of "
                                              + parameter->getName (64) + ", which takes " + describeRange (*parameter));

        // A parameter recorded twice is set twice and the later value stands, though both entries
        // can leave a note.
        if (const auto rounding = describeRounding (*parameter, setting.valueText, *plain); rounding.isNotEmpty())
            notes.add (setting.source + " " + TarvokRenderFailure::excerpt (setting.valueText.trim()) + ": " + rounding);

        // The plain value is in the parameter's own units, or an index for a choice, while hosts
        // pass 0 to 1. On a linear range from -20 to 20, a plain 0 is sent as 0.5.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (*plain));
    }
    return notes;
}

juce::String TarvokParameterSettings::describeRounding (const juce::RangedAudioParameter& parameter, const juce::String& text, float plain)
{
    const auto typed = parseNumber (text);
    // Switches and choices leave here, as does text that was not moved by snapping. With a step of
    // 1, typed 33.6 has become 34, differs from plain and gets a note; typed 34 does not.
    if (dynamic_cast<const juce::AudioParameterFloat*> (&parameter) == nullptr || ! typed || *typed == plain)
        return {};

    return "rounded to " + formatNumber (plain) + " " + parameter.getLabel() + ", " + parameter.getName (64)
           + "'s step is " + formatNumber (parameter.getNormalisableRange().interval);
}

juce::RangedAudioParameter* TarvokParameterSettings::find (juce::AudioProcessor& processor, const juce::String& parameterId)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == parameterId)
                return ranged;

    return nullptr;
}

juce::RangedAudioParameter* TarvokParameterSettings::findByIdOrName (juce::AudioProcessor& processor, const juce::String& word)
{
    // An exact identifier wins over a name, so a parameter named like another's identifier cannot
    // hide it. Among equal names, the first in the processor's order is taken.
    if (auto* parameter = find (processor, word))
        return parameter;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getName (256).equalsIgnoreCase (word))
                return ranged;

    return nullptr;
}

juce::String TarvokParameterSettings::describeRange (const juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return "on or off (1 or 0)";

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        juce::StringArray indices;
        for (int index = 0; index < choice->choices.size(); ++index)
            indices.add (juce::String (index));
        return choice->choices.joinIntoString (" or ").toLowerCase() + " (or " + indices.joinIntoString (" or ") + ")";
    }

    const auto& range = parameter.getNormalisableRange();
    auto text = formatNumber (range.start) + " to " + formatNumber (range.end);
    // An interval of 0 means a range without steps, so none is mentioned. A range of 0 to 100 with
    // step 1 and label % reads "0 to 100 in steps of 1 %".
    if (range.interval > 0.0f)
        text << " in steps of " << formatNumber (range.interval);
    if (parameter.getLabel().isNotEmpty())
        text << " " << parameter.getLabel();
    return text;
}

std::optional<float> TarvokParameterSettings::parsePlainValue (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    // Switches and choices are ranged parameters too, so they must be told apart before the
    // continuous case, which would refuse words such as "on".
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return parseSwitch (text);

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return parseChoice (*choice, text);

    return parseContinuous (parameter, text);
}

juce::String TarvokParameterSettings::listOfIdentifiers (juce::AudioProcessor& processor)
{
    juce::StringArray ids;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ids.add (ranged->getParameterID());

    return ids.joinIntoString (", ");
}
