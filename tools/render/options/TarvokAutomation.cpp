/*
 * Turns lines of text into parameter changes for a render. load() and parse() collect the points
 * in file order; resolve() then looks up each parameter, converts the values and groups them into
 * one time-sorted lane per parameter. blockEnd(), applyAt(), automates() and valueAt() read those
 * lanes, so before resolve() they find nothing. blockEnd() chooses where a block stops, and
 * applyAt() sets the values that hold at a block's first sample.
 */
#include "TarvokAutomation.h"
#include "TarvokParameterSettings.h"
#include "TarvokRenderFailure.h"

namespace
{
    juce::int64 sampleOf (double seconds, double sampleRate)
    {
        return (juce::int64) std::llround (seconds * sampleRate);
    }
}

TarvokAutomation TarvokAutomation::load (const juce::File& file)
{
    // Tested first because existsAsFile() is false for a folder too, which would then be reported
    // as missing.
    if (file.isDirectory())
        throw TarvokRenderFailure::file ("--automate " + file.getFullPathName() + ": is a folder, not an automation file");
    if (! file.existsAsFile())
        throw TarvokRenderFailure::file (file.getFullPathName() + ": no such file");

    auto stream = file.createInputStream();
    if (stream == nullptr)
        throw TarvokRenderFailure::file (file.getFullPathName() + ": cannot open the file for reading");

    return parse (stream->readEntireStreamAsString(), file.getFileName());
}

TarvokAutomation TarvokAutomation::parse (const juce::String& text, const juce::String& name)
{
    TarvokAutomation automation;
    automation.sourceName = name;

    juce::StringArray lines;
    lines.addLines (text);
    // Blank and comment lines are passed on as well, so that index + 1 stays the line number an
    // editor shows.
    for (int index = 0; index < lines.size(); ++index)
        automation.addPoint (lines[index].upToFirstOccurrenceOf ("#", false, false), index + 1);

    if (automation.points.empty())
        throw TarvokRenderFailure::usage (name + ": no automation points; expected lines of TIME PARAMETER VALUE, e.g. 1.5 Clip 80");
    return automation;
}

void TarvokAutomation::addPoint (const juce::String& line, int lineNumber)
{
    // No quote characters are given, so a quoted name with spaces is split here and joined again
    // below.
    auto fields = juce::StringArray::fromTokens (line, " \t,", "");
    fields.removeEmptyStrings();
    if (fields.isEmpty())
        return;

    if (fields.size() < 3)
        throw TarvokRenderFailure::usage (where (lineNumber) + "expected TIME PARAMETER VALUE, e.g. 1.5 Clip 80");

    char* end = nullptr;
    const auto seconds = std::strtod (fields[0].toRawUTF8(), &end);
    // The whole field must be consumed: "1.5s" stops at the "s" and is refused. strtod also
    // accepts "nan" and "inf", hence the finite check.
    if (*end != '\0' || ! std::isfinite (seconds) || seconds < 0.0)
        throw TarvokRenderFailure::usage (where (lineNumber) + TarvokRenderFailure::quote (fields[0]) + " is not a time in seconds (0 or more)");

    // Names may hold spaces ("Clip - Mode"), quoted or not: the parameter is everything
    // between time and value.
    const auto name = fields.joinIntoString (" ", 1, fields.size() - 2);
    // For 1.5 "Clip - Mode" 2 the five fields give the three middle ones as the name, and the
    // quotes come off. The value is the last field, so it cannot hold spaces.
    points.push_back ({ seconds, name.startsWithChar ('"') ? name.unquoted() : name, fields[fields.size() - 1], lineNumber });
}

juce::String TarvokAutomation::where (int line) const
{
    return sourceName + ":" + juce::String (line) + ": ";
}

// Starts from empty lanes and leaves the points as read, so it can be run again. After a throw the
// lanes may be incomplete and should not be applied.
juce::StringArray TarvokAutomation::resolve (juce::AudioProcessor& processor)
{
    lanes.clear();
    juce::StringArray warnings;

    for (auto point : points)
    {
        auto* parameter = TarvokParameterSettings::findByIdOrName (processor, point.parameterName);
        if (parameter == nullptr)
            throw TarvokRenderFailure::usage (where (point.line) + "no parameter " + TarvokRenderFailure::quote (point.parameterName)
                                              + " (see --help for the identifiers)");

        const auto plain = TarvokParameterSettings::parsePlainValue (*parameter, point.valueText);
        if (! plain)
            throw TarvokRenderFailure::usage (where (point.line) + TarvokRenderFailure::quote (point.valueText) + " is not a value of "
                                              + parameter->getName (64) + ", which takes "
                                              + TarvokParameterSettings::describeRange (*parameter));
        point.plain = *plain;
        if (const auto rounding = TarvokParameterSettings::describeRounding (*parameter, point.valueText, *plain); rounding.isNotEmpty())
            warnings.add (where (point.line) + rounding);

        const auto id = parameter->getParameterID();
        // Matching on the identifier puts points in one lane even if some lines use the
        // parameter's name and others its identifier.
        auto lane = std::find_if (lanes.begin(), lanes.end(), [&id] (const Lane& l) { return l.parameterId == id; });
        // Anything but a float parameter steps, since values between two modes or switch positions
        // have no meaning. A lane gets its first point right away and is never empty.
        if (lane == lanes.end())
            lane = lanes.insert (lanes.end(), Lane { id, dynamic_cast<juce::AudioParameterFloat*> (parameter) == nullptr, {} });
        lane->points.push_back (point);
    }

    for (auto& lane : lanes)
    {
        // The sort must be stable: at equal times the later line has to stay last, because
        // valueOf() takes the last one.
        std::stable_sort (lane.points.begin(), lane.points.end(),
                          [] (const Point& a, const Point& b) { return a.seconds < b.seconds; });

        for (size_t index = 1; index < lane.points.size(); ++index)
            if (lane.points[index].seconds == lane.points[index - 1].seconds)
                warnings.add (where (lane.points[index].line) + "a second point for " + lane.points[index].parameterName + " at "
                              + juce::String (lane.points[index].seconds) + " s (line " + juce::String (lane.points[index - 1].line)
                              + "): the value jumps there to this line's");
    }
    return warnings;
}

// Reads the points rather than the lanes, so it works without resolve(). A point exactly at the
// end gives no warning.
juce::StringArray TarvokAutomation::pointsPast (double seconds, const juce::String& inputName) const
{
    juce::StringArray warnings;
    for (const auto& point : points)
        if (point.seconds > seconds)
            warnings.add (where (point.line) + "the point at " + juce::String (point.seconds) + " s is past the end of "
                          + inputName + " (" + juce::String (seconds, 2) + " s) and has no effect");
    return warnings;
}

// From position 1000, a point at sample 1010 is passed over and one at 1040 ends the block. A
// point at the position itself is passed over too, so a block never ends where it starts because
// of a point. The block can still be shorter than the minimum when the given end is near.
juce::int64 TarvokAutomation::blockEnd (juce::int64 position, juce::int64 end, double sampleRate) const
{
    const auto earliestSplit = position + minimumBlockLength;

    for (const auto& lane : lanes)
    {
        // The lane's points are in time order: the first one far enough ahead is the only candidate.
        const auto next = std::partition_point (lane.points.begin(), lane.points.end(), [&] (const Point& point)
                                                { return sampleOf (point.seconds, sampleRate) < earliestSplit; });
        if (next != lane.points.end())
            end = juce::jmin (end, sampleOf (next->seconds, sampleRate));
    }

    return end;
}

void TarvokAutomation::applyAt (juce::AudioProcessor& processor, juce::int64 position, double sampleRate) const
{
    for (const auto& lane : lanes)
    {
        const auto plain = valueOf (lane, (double) position / sampleRate);
        auto* parameter = TarvokParameterSettings::find (processor, lane.parameterId);
        // Before a lane's first point there is no value, and the parameter keeps the one it has.
        if (! plain || parameter == nullptr)
            continue;

        const auto normalised = parameter->convertTo0to1 (*plain);
        if (normalised != parameter->getValue())
            parameter->setValueNotifyingHost (normalised);
    }
}

bool TarvokAutomation::automates (const juce::String& parameterId) const
{
    return std::any_of (lanes.begin(), lanes.end(), [&parameterId] (const Lane& lane) { return lane.parameterId == parameterId; });
}

// An identifier without a lane gives nothing, just like a time before the first point.
std::optional<float> TarvokAutomation::valueAt (const juce::String& parameterId, double seconds) const
{
    for (const auto& lane : lanes)
        if (lane.parameterId == parameterId)
            return valueOf (lane, seconds);

    return std::nullopt;
}

std::optional<float> TarvokAutomation::valueOf (const Lane& lane, double seconds)
{
    // Finds the first point strictly later than the time, so a point exactly at that time already
    // counts as reached.
    const auto next = std::upper_bound (lane.points.begin(), lane.points.end(), seconds,
                                        [] (double time, const Point& point) { return time < point.seconds; });
    if (next == lane.points.begin())
        return std::nullopt;

    const auto& previous = *std::prev (next);
    // After the last point its value is held; a stepped lane holds each value until the next
    // point.
    if (next == lane.points.end() || lane.stepped)
        return previous.plain;

    // The divisor is above zero, as next lies after the time and previous at or before it. Between
    // 0 at 1 s and 80 at 2 s, 1.5 s gives 40; the line is straight in plain units, not in
    // normalised ones.
    const auto fraction = (seconds - previous.seconds) / (next->seconds - previous.seconds);
    return (float) (previous.plain + fraction * (next->plain - previous.plain));
}
