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

    /** Sets every recorded value in order. Throws a usage failure naming the parameter and
        its range for an unknown identifier or a value that the parameter cannot take. */
    void applyTo (juce::AudioProcessor& processor) const;

    static juce::RangedAudioParameter* find (juce::AudioProcessor& processor, const juce::String& parameterId);

    /** The values a parameter takes, in the user's terms: "-20 to 20 dB", "on or off". */
    static juce::String describeRange (const juce::RangedAudioParameter& parameter);

    /** The plain value for text, or nothing if the text is not one the parameter takes. */
    static std::optional<float> parsePlainValue (const juce::RangedAudioParameter& parameter, const juce::String& text);

private:
    struct Setting
    {
        juce::String parameterId, valueText, source;
    };

    static juce::String listOfIdentifiers (juce::AudioProcessor& processor);

    std::vector<Setting> settings;
};
