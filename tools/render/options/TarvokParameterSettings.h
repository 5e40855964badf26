#pragma once

#include <optional>
#include <vector>
#include <vrx_framework/vrx_framework.h>

/**
    Parameter values from the command line, kept as typed and set on a processor the
    way a host does: through the parameter objects, as normalised values. Ranges and
    units come from the parameters themselves, so messages and help always match them.
*/
class TarvokParameterSettings
{
public:
    /** Records a value; `source` is how the user named it ("--mix", "paramMix"). */
    void add (const juce::String& parameterId, const juce::String& valueText, const juce::String& source);

    /** Sets every recorded value in order and returns a note for each value rounded to its
        parameter's step. Throws a usage failure naming the parameter and its range for an
        unknown parameter or a value that the parameter cannot take. */
    juce::StringArray applyTo (juce::AudioProcessor& processor) const;

    static juce::RangedAudioParameter* find (juce::AudioProcessor& processor, const juce::String& parameterId);

    /** By identifier ("paramClip") or, ignoring case, by name ("Clip", "clip - mode"). */
    static juce::RangedAudioParameter* findByIdOrName (juce::AudioProcessor& processor, const juce::String& word);

    /** The values a parameter takes, in the user's terms: "-20 to 20 dB", "on or off". */
    static juce::String describeRange (const juce::RangedAudioParameter& parameter);

    /** The plain value for text, or nothing if the text is not one the parameter takes.
        Numbers within the range are rounded to the parameter's step, as the window does. */
    static std::optional<float> parsePlainValue (const juce::RangedAudioParameter& parameter, const juce::String& text);

    /** "rounded to 34 %, Clip's step is 1" when text names another value than plain; else empty. */
    static juce::String describeRounding (const juce::RangedAudioParameter& parameter, const juce::String& text, float plain);

    /** "40", "0.5": no decimals for whole numbers. */
    static juce::String formatNumber (float value);

private:
    struct Setting
    {
        juce::String parameterId, valueText, source;
    };

    static juce::String listOfIdentifiers (juce::AudioProcessor& processor);

    std::vector<Setting> settings;
};
