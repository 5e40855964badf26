/*
 * Runs the render program with presets and checks its listing, audio, summary, JSON and refusals
 * against the table from TarvokFactoryPresets::all(). The audio checks render one input twice, by
 * preset name and by the preset's values spelled out as options, and count the samples that
 * differ. Expected names come from the table at run time, apart from the two written into the
 * refusal cases.
 */
#include "RenderFixture.h"
#include "SampleComparison.h"
#include "product/TarvokFactoryPresets.h"

namespace
{
class RenderPresetTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        writeWav (file ("in.wav"), testSignal (2, 24000));
    }

    /** The preset's values given one by one as parameter options, then the extra arguments. */
    static juce::StringArray settingsOf (const juce::VRXFactoryPreset& preset, const juce::StringArray& more)
    {
        juce::StringArray arguments;
        // Each value becomes two arguments, the option and then "id=value", with the value in
        // plain units, not normalised to 0..1.
        for (const auto& [parameterId, plainValue] : preset.plainValues)
            arguments.addArray ({ "--set", parameterId + "=" + juce::String (plainValue) });
        arguments.addArray (more);
        return arguments;
    }

    // Returns the rendered audio in memory, so a later render may overwrite the same file. The
    // exit code is checked with EXPECT because ASSERT can't be used in a function that returns a
    // value.
    juce::AudioBuffer<float> render (const juce::StringArray& settings, const juce::String& output)
    {
        auto arguments = settings;
        arguments.addArray ({ "--bits", "32", "-q", "in.wav", "-o", output });
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.err;
        return readAudio (file (output));
    }
};
}

TEST_F (RenderPresetTest, ListPresetsNamesEveryPresetWithWhatItIsFor)
{
    const auto result = run ({ "--list-presets" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    juce::StringArray lines;
    lines.addLines (result.out.trimEnd());
    const auto presets = TarvokFactoryPresets::all();
    // The exact count also catches a heading or any other extra line, and the loop below relies on
    // line i belonging to preset i.
    ASSERT_EQ (lines.size(), presets.size()) << result.out;

    for (int i = 0; i < presets.size(); ++i)
    {
        EXPECT_TRUE (lines[i].startsWith (presets[i].name + "  ")) << lines[i];
        EXPECT_TRUE (lines[i].endsWith (presets[i].description)) << lines[i];
    }
}

// A preset is its table row: the same output as its values given as options, and options
// given with it act on top of it.
TEST_F (RenderPresetTest, APresetRendersAsItsValuesGivenOneByOne)
{
    for (const auto& preset : TarvokFactoryPresets::all())
    {
        SCOPED_TRACE (preset.name);
        // Upper case shows that names match regardless of case. Every pass writes the same two
        // files again, hence --force.
        const auto byName = render ({ "--preset", preset.name.toUpperCase(), "--force" }, "preset.wav");
        EXPECT_EQ (countDifferingSamples (byName, render (settingsOf (preset, { "--force" }), "settings.wav")), 0);
    }

    const auto preset = TarvokFactoryPresets::all().getFirst();
    const auto layered = render ({ "--preset", preset.name, "--mix", "50", "--force" }, "preset.wav");
    EXPECT_EQ (countDifferingSamples (layered, render (settingsOf (preset, { "--mix", "50", "--force" }), "settings.wav")), 0);
    // Without this, a --mix ignored in both renders would pass the comparison above.
    EXPECT_GT (countDifferingSamples (layered, render ({ "--preset", preset.name, "--force" }, "plain.wav")), 0);
}

TEST_F (RenderPresetTest, SummaryAndJsonNameThePreset)
{
    const auto name = TarvokFactoryPresets::all().getLast().name;
    const auto text = run ({ "--preset", name, "in.wav", "-o", "text.wav" });
    ASSERT_EQ (text.exitCode, 0) << text.err;
    EXPECT_TRUE (text.out.contains ("  preset       " + name + "\n")) << text.out;

    const auto json = run ({ "--preset", name, "--json", "in.wav", "-o", "json.wav" });
    ASSERT_EQ (json.exitCode, 0) << json.err;
    EXPECT_EQ (juce::JSON::parse (json.out)["preset"].toString(), name) << json.out;

    // Void stands for a null as well as for an absent key.
    const auto none = run ({ "--json", "in.wav", "-o", "none.wav" });
    EXPECT_TRUE (juce::JSON::parse (none.out)["preset"].isVoid()) << none.out;
}

TEST_F (RenderPresetTest, RefusesAnUnknownPresetAndAPresetWithAState)
{
    // The state file has to exist, so that the second case is refused for the combination and not
    // for a missing file.
    ASSERT_EQ (run ({ "--save-state", "saved.state" }).exitCode, 0);

    struct Case
    {
        juce::StringArray arguments;
        const char* message;
    };

    const Case cases[] {
        { { "--preset", "Nonesuch", "in.wav" }, "--preset Nonesuch: no such preset; the presets are \"" },
        { { "--preset", "Drum Bus", "--state", "saved.state", "in.wav" }, "--preset and --state both set every parameter" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.arguments.joinIntoString (" "));
        const auto result = run (testCase.arguments);
        EXPECT_EQ (result.exitCode, 2);
        EXPECT_TRUE (result.err.contains (testCase.message)) << result.err;
        // No case gives -o, so this looks for the name derived from in.wav: a refusal must come
        // before any output is written.
        EXPECT_FALSE (file ("in-tarvok.wav").exists());
    }
}
