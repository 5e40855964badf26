#pragma once

#include <map>
#include <vrx_framework/vrx_framework.h>

/**
    The manual's groff source with its measured parts: each stands between the lines
    `.\" measured: NAME` and `.\" end of measured: NAME` and is written by the measuring tool
    alone, so that the manual's figures are always the plug-in's.
*/
class TarvokManualFile
{
public:
    explicit TarvokManualFile (juce::String sourceText);

    /** The text with every named part replaced; a part the text lacks is an error. */
    juce::String withParts (const std::map<juce::String, juce::String>& parts) const;

    /** What is wrong with the text against freshly measured parts, one line each: parts
        that differ or are missing, groff strings used but defined nowhere, and long options
        (written \-\-name) that the program described does not take. */
    juce::StringArray problemsAgainst (const std::map<juce::String, juce::String>& parts,
                                       const juce::StringArray& knownOptions) const;

private:
    struct Span
    {
        int start = -1, end = -1; // of the part's text, between its two marker lines
    };

    Span find (const juce::String& name) const;
    juce::StringArray undefinedStrings() const;
    juce::StringArray unknownOptions (const juce::StringArray& knownOptions) const;

    const juce::String text;
};
