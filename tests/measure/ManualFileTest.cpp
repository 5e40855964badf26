/*
 * Checks that the marked parts of a manual's source can be replaced by freshly measured text, and
 * that a manual can be tested against the same measurements and a list of options. Both tests
 * start from one short manual. The first updates it and compares texts; the second spoils it by
 * one string replacement per case and looks for the problem this must raise.
 */
#include "TarvokManualFile.h"
#include <gtest/gtest.h>

namespace
{
const juce::String manualText = ".TL\nA manual\n"
                                ".\\\" measured: figures\n.ds lift +1.0\n.\\\" end of measured: figures\n"
                                "Punch lifts a kick by \\*[lift] dB; see \\f(CW\\-\\-list\\-presets\\fP.\n"
                                ".TS\n.\\\" measured: table\nold;row\n.\\\" end of measured: table\n.TE\n";

// The table grows from one row to two, so a replacement cannot count on equal lengths.
const std::map<juce::String, juce::String> measured { { "figures", ".ds lift +2.5\n" }, { "table", "new;row\nsecond;row\n" } };
const juce::StringArray options { "--preset", "--list-presets" };
}

// An update replaces what stands between each part's markers and nothing else; the text it
// gives passes the check that the old text fails.
TEST (ManualFile, AnUpdateReplacesOnlyTheMeasuredParts)
{
    const TarvokManualFile manual (manualText);
    const auto updated = manual.withParts (measured);

    EXPECT_EQ (updated, manualText.replace (".ds lift +1.0\n", ".ds lift +2.5\n").replace ("old;row\n", "new;row\nsecond;row\n"));
    EXPECT_TRUE (TarvokManualFile (updated).problemsAgainst (measured, options).isEmpty());

    const auto problems = manual.problemsAgainst (measured, options);
    ASSERT_EQ (problems.size(), 2) << problems.joinIntoString ("\n");
    EXPECT_TRUE (problems[0].startsWith ("the part \"figures\" differs")) << problems[0];
    EXPECT_TRUE (problems[1].startsWith ("the part \"table\" differs")) << problems[1];
}

TEST (ManualFile, ReportsMissingPartsUndefinedStringsAndUnknownOptions)
{
    struct Case
    {
        juce::String text;
        const char* problem;
    };

    const Case cases[] {
        { manualText.replace (".\\\" end of measured: table\n", ""), "no measured part \"table\"" },
        { manualText.replace ("\\*[lift]", "\\*[lift] or \\*[drop]"), "the string \\*[drop] is used but not defined" },
        { manualText.replace ("\\-\\-list\\-presets", "\\-\\-list"), "the option --list is not one the renderer takes" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.problem);
        const TarvokManualFile manual (testCase.text);
        // Only figures is passed, because withParts throws for a part whose markers are
        // incomplete, as the table's are in the first case. The table stays old in the other two
        // and adds its own problem, hence contains.
        const auto problems = TarvokManualFile (manual.withParts ({ { "figures", ".ds lift +2.5\n" } })).problemsAgainst (measured, options);
        EXPECT_TRUE (problems.contains (testCase.problem)) << problems.joinIntoString ("\n");
    }

    EXPECT_THROW (TarvokManualFile (cases[0].text).withParts (measured), std::runtime_error);
}
