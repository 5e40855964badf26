/*
 * Pins the parameter list that hosts see: order, IDs, names, units, defaults and displayed text.
 * One test walks the processor's parameters beside a table of expected rows; the other sends
 * normalised values through the host's entry point and checks the stepped plain value and its
 * text.
 */
#include <gtest/gtest.h>
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

namespace
{
struct ParameterRow
{
    const char* id;
    const char* name;
    float defaultPlain;
    const char* label;
    const char* defaultText;
};

// A row's position is the expected host index: paramPunch must be parameter 3.
const ParameterRow table[] = {
    { "paramIn",          "Input",          0.0f,   "dB", "0" },
    { "paramOut",         "Output",         0.0f,   "dB", "0" },
    { "paramMix",         "Mix",            100.0f, "%",  "100" },
    { "paramPunch",       "Punch",          0.0f,   "%",  "0" },
    { "paramPunchBypass", "Punch - Bypass", 1.0f,   "",   "On" },
    { "paramClip",        "Clip",           0.0f,   "%",  "0" },
    { "paramClipMode",    "Clip - Mode",    1.0f,   "",   "Hard" },
    { "paramClipBypass",  "Clip - Bypass",  1.0f,   "",   "On" },
};
}

TEST (ParameterTable, HostSeesEightParametersInTableOrder)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    const auto& params = processor.getParameters();
    // A wrong count stops the test here, since the loop indexes both lists up to 7.
    ASSERT_EQ (params.size(), 8);

    for (int index = 0; index < 8; ++index)
    {
        const auto& row = table[index];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (params[index]);
        ASSERT_NE (parameter, nullptr) << row.id;
        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_EQ (parameter->getLabel(), row.label);
        // Defaults are held normalised: Input has 0.5, and -20 + 0.5 * 40 gives the 0 dB of the
        // table.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultPlain) << row.id;
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), row.defaultPlain) << row.id;
        EXPECT_EQ (parameter->getCurrentValueAsText(), row.defaultText) << row.id;
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // Looking up the ID must give the very object that the host sees at this index.
        EXPECT_EQ (processor.parameters.getParameter (row.id), parameter);
    }

    EXPECT_EQ (processor.parameters.state.getType().toString(), "quelmora_tarvok_vesk");
    EXPECT_EQ (processor.getStateTypeName(), "quelmora_tarvok_vesk");
    EXPECT_EQ (processor.parameters.getParameter ("paramUnknown"), nullptr);
}

TEST (ParameterTable, NormalisedValuesSnapToSteps)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    auto* input = processor.parameters.getParameter ("paramIn");
    auto* mode = processor.parameters.getParameter ("paramClipMode");

    struct Case { juce::RangedAudioParameter* parameter; float normalised; float plain; const char* text; };
    // Input moves in whole decibels over a range of 40, so one step is 0.025 normalised. The
    // two-way mode changes over between 0.49 and 0.51, and its text follows the snapped value.
    const Case cases[] = {
        { input, 0.51f, 0.0f, "0" },    // -20 + 0.51 * 40 = 0.4 snaps to 0
        { input, 0.0f, -20.0f, "-20" },
        { input, 1.0f, 20.0f, "20" },
        { input, 0.5125f, 1.0f, "1" },  // 0.5 rounds up to 1
        { mode, 0.0f, 0.0f, "Soft" },
        { mode, 0.49f, 0.0f, "Soft" },
        { mode, 0.51f, 1.0f, "Hard" },
        { mode, 1.0f, 1.0f, "Hard" },
    };

    for (const auto& c : cases)
    {
        c.parameter->setValueNotifyingHost (c.normalised);
        // The raw value is in plain units after snapping, so 0.51 sent to Input reads 0 here, not
        // 0.51.
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (c.parameter->getParameterID())->load(), c.plain)
            << c.parameter->getParameterID() << " at " << c.normalised;
        EXPECT_EQ (c.parameter->getCurrentValueAsText(), c.text);
    }
}
