/*
 * Builds the parameter layout from two small helpers, one for whole-number ranges and one for
 * switches that start on. The processor hands the result to its base class at construction, and
 * each id used here is also listed in allIds.
 */
#include "TarvokParameters.h"

namespace TarvokParameters
{
namespace
{
    // JUCE uses this number to order Audio Unit parameters, so a parameter added in a later
    // release gets a higher one while these keep theirs.
    constexpr int versionHint = 1;

    std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name,
                                                          float start, float end, float defaultValue, const char* label)
    {
        // The range has a step of 1 and no skew, so values land on whole decibels or percent and
        // the middle of the Mix range is 50.
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name,
                                                            juce::NormalisableRange<float> (start, end, 1.0f, 1.0f),
                                                            defaultValue,
                                                            juce::AudioParameterFloatAttributes().withLabel (label));
    }

    std::unique_ptr<juce::AudioParameterBool> makeSwitch (const char* id, const char* name)
    {
        // The default of true means the stage runs, since the processor passes a nonzero value to
        // setEnabled().
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, versionHint }, name, true);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The defaults leave Punch and Clip at 0 and Mix at 100. The mode's default is index 1,
    // "Hard". The chain receives no values at construction, so a default changed here must also be
    // changed in the chain.
    layout.add (makeFloat (input, "Input", -20.0f, 20.0f, 0.0f, "dB"),
                makeFloat (output, "Output", -20.0f, 20.0f, 0.0f, "dB"),
                makeFloat (mix, "Mix", 0.0f, 100.0f, 100.0f, "%"),
                makeFloat (punch, "Punch", 0.0f, 100.0f, 0.0f, "%"),
                makeSwitch (punchBypass, "Punch - Bypass"),
                makeFloat (clip, "Clip", 0.0f, 100.0f, 0.0f, "%"),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { clipMode, versionHint }, "Clip - Mode",
                                                              juce::StringArray { "Soft", "Hard" }, 1),
                makeSwitch (clipBypass, "Clip - Bypass"));
    return layout;
}
}
