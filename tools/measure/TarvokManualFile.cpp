/*
 * Finds the marked parts of the manual's groff text, then either swaps in new text or lists where
 * the manual disagrees with the measured parts. Replacing and comparing share one lookup of the
 * marker lines, so both mean the same stretch of text. The stored text never changes: replacement
 * returns a new string, which the caller has to write out.
 */
#include "TarvokManualFile.h"

TarvokManualFile::TarvokManualFile (juce::String sourceText) : text (std::move (sourceText))
{
}

TarvokManualFile::Span TarvokManualFile::find (const juce::String& name) const
{
    const auto opening = ".\\\" measured: " + name + "\n";
    const auto closing = ".\\\" end of measured: " + name + "\n";
    const auto openingAt = text.indexOf (opening);
    const auto closingAt = openingAt < 0 ? -1 : text.indexOf (openingAt, closing);

    if (closingAt < 0)
        return {};

    // The span leaves out both marker lines. For a part named x the opening line has 16
    // characters, so found at 100 it gives a start of 116. An empty part has start equal to end
    // and still counts as found.
    return { openingAt + opening.length(), closingAt };
}

juce::String TarvokManualFile::withParts (const std::map<juce::String, juce::String>& parts) const
{
    auto result = text;

    for (const auto& [name, part] : parts)
    {
        // A replacement can shift everything after it, so each span is looked up afresh in the
        // running result, not in the stored text.
        const auto span = TarvokManualFile (result).find (name);
        if (span.start < 0)
            throw std::runtime_error (("the manual has no measured part \"" + name + "\"").toStdString());
        result = result.replaceSection (span.start, span.end - span.start, part);
    }

    return result;
}

juce::StringArray TarvokManualFile::problemsAgainst (const std::map<juce::String, juce::String>& parts,
                                                     const juce::StringArray& knownOptions) const
{
    juce::StringArray problems;

    for (const auto& [name, part] : parts)
    {
        const auto span = find (name);
        if (span.start < 0)
            problems.add ("no measured part \"" + name + "\"");
        else if (text.substring (span.start, span.end) != part)
            problems.add ("the part \"" + name + "\" differs from what the plug-in measures now:\n" + part);
    }

    // This check and the next read the stored text alone, so a string that only a fresh part
    // defines is still listed.
    for (const auto& name : undefinedStrings())
        problems.add ("the string \\*[" + name + "] is used but not defined");

    for (const auto& option : unknownOptions (knownOptions))
        problems.add ("the option " + option + " is not one the renderer takes");

    return problems;
}

juce::StringArray TarvokManualFile::undefinedStrings() const
{
    juce::StringArray undefined;

    for (auto at = text.indexOf ("\\*["); at >= 0; at = text.indexOf (at + 1, "\\*["))
    {
        const auto name = text.substring (at + 3).upToFirstOccurrenceOf ("]", false, false);
        // The newline and the space tie the match to a whole name at the start of a line: ".ds
        // kickLoud 3" does not define kick.
        if (! text.contains ("\n.ds " + name + " "))
            undefined.addIfNotAlreadyThere (name);
    }

    return undefined;
}

juce::StringArray TarvokManualFile::unknownOptions (const juce::StringArray& knownOptions) const
{
    const juce::String groffDashes = "\\-\\-";
    juce::StringArray unknown;

    for (auto at = text.indexOf (groffDashes); at >= 0; at = text.indexOf (at + groffDashes.length(), groffDashes))
    {
        // A name goes on over groff's escaped hyphens: \-\-list\-presets is --list-presets.
        const auto name = "--" + text.substring (at + groffDashes.length()).replace ("\\-", "-")
                                     .initialSectionContainingOnly ("-abcdefghijklmnopqrstuvwxyz");
        // Only the two dashes remain when no lower-case letter or hyphen follows them.
        if (name.length() > 2 && ! knownOptions.contains (name))
            unknown.addIfNotAlreadyThere (name);
    }

    return unknown;
}
