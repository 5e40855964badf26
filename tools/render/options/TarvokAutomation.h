#pragma once

#include <vector>
#include <vrx_framework/vrx_framework.h>

/**
    Parameter automation read from a text file, one point per line:

        # time (s)   parameter         value (plain units)
        0            Clip              0
        1.5, paramMix, 80

    Fields are separated by spaces or commas; `#` starts a comment. A parameter is named
    by identifier or by name. Continuous parameters move linearly between their points;
    switches and modes step at each point. Before its first point a parameter keeps the
    value it starts with (state and command line). The values are applied as a host
    applies automation: as parameter changes before a block, with blocks split at points.
*/
class TarvokAutomation
{
public:
    /** Throws a file failure if the file cannot be read, a usage failure for a line
        that is not "time parameter value" and for a file without points. */
    static TarvokAutomation load (const juce::File& file);
    static TarvokAutomation parse (const juce::String& text, const juce::String& sourceName);

    /** Matches names to the processor's parameters and checks every value against its
        parameter's range. Throws a usage failure naming the line otherwise; returns
        warnings for values rounded to a step and for repeated times. */
    juce::StringArray resolve (juce::AudioProcessor& processor);

    /** A warning for each point after `seconds`, the length of the input named. */
    juce::StringArray pointsPast (double seconds, const juce::String& inputName) const;


    /** Where the block starting at `position` ends: at `end`, or earlier at a point that
        leaves the block at least minimumBlockLength long. */
    juce::int64 blockEnd (juce::int64 position, juce::int64 end, double sampleRate) const;

    /** Sets every automated parameter to its value at `position`, as a host does, where it
        differs from the parameter's current value. Call resolve() first. */
    void applyAt (juce::AudioProcessor& processor, juce::int64 position, double sampleRate) const;

    bool automates (const juce::String& parameterId) const;

    /** The plain value of the parameter at `seconds`; nothing before its first point. */
    std::optional<float> valueAt (const juce::String& parameterId, double seconds) const;

    static constexpr int minimumBlockLength = 32;

private:
    struct Point
    {
        double seconds;
        juce::String parameterName, valueText;
        int line;
        float plain = 0.0f;
    };

    struct Lane
    {
        juce::String parameterId;
        bool stepped;
        std::vector<Point> points; // in time order; equal times keep the file's order
    };

    void addPoint (const juce::String& line, int lineNumber);
    juce::String where (int line) const;
    static std::optional<float> valueOf (const Lane& lane, double seconds);

    juce::String sourceName;
    std::vector<Point> points; // as read, until resolve() sorts them into lanes
    std::vector<Lane> lanes;
};
