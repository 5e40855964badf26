/*
 * Draws the picture of a render, with clip lights, RMS levels and gain stacked over a common time
 * axis, and writes it as a PNG. draw() cuts the image into areas, gives each panel an Axis that
 * maps seconds and values to pixels, and then paints background, grid and curves in that order.
 * The curves take one RMS figure per pixel column from the input and output envelopes. write()
 * puts the drawn image through a safe output file that is committed only after the stream reports
 * success.
 */
#include "TarvokRenderPlot.h"
#include "TarvokRenderFailure.h"
#include "TarvokRenderSummary.h"
#include "TarvokSafeOutputFile.h"

const juce::Colour TarvokRenderPlot::inputColour { 0xff5a6b80 };
const juce::Colour TarvokRenderPlot::outputColour { 0xffffa126 };
const juce::Colour TarvokRenderPlot::gainColour { 0xff6fd36f };
const juce::Colour TarvokRenderPlot::clipColour { 0xffff3b30 };

namespace
{
    const juce::Colour background { 0xff16181c }, panel { 0xff1f2228 }, grid { 0xff343841 }, text { 0xffc9ced6 };
    constexpr int margin = 64, titleHeight = 44, legendHeight = 26, axisLabelHeight = 34, gap = 14, bandHeight = 7;

    // Below one second the text is in whole milliseconds, so 0.05 reads "50 ms"; from there on it
    // has two decimals, as in "1.50 s".
    juce::String durationText (double seconds)
    {
        return seconds < 1.0 ? juce::String (juce::roundToInt (seconds * 1000.0)) + " ms" : juce::String (seconds, 2) + " s";
    }

    /** A grid label: as many decimals as the grid's step needs ("6", "0.25"). */
    juce::String numberText (double value, double step)
    {
        auto decimals = 0;
        // Raises the decimals until the scaled step is whole: 0.25 gives 2.5, then 25, hence two.
        // The tolerance absorbs binary rounding, and the limit of four ends the search for steps
        // that never come out even.
        while (decimals < 4 && std::abs (step * std::pow (10.0, decimals) - std::round (step * std::pow (10.0, decimals))) > 1.0e-6)
            ++decimals;
        return decimals == 0 ? juce::String (juce::roundToInt (value)) : juce::String (value + 0.0, decimals);
    }
}

// Needs result.stats and a gainRangeDb above 0: a range of 0 would give the gain axis no height to
// divide by and drawGrid() a step that never advances.
juce::Image TarvokRenderPlot::draw (const TarvokRenderResult& result, double gainRangeDb)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);

    const auto& stats = *result.stats;
    // An empty render would otherwise make xOf() divide by zero and timeStep() take the logarithm
    // of 0.
    const auto seconds = juce::jmax (result.audioSeconds, 1.0e-3);

    // Leaves 64 pixels on the left for labels and, through the negative trim, 32 on the right.
    // rmsWindowSeconds() repeats this sum, so change both together.
    auto area = image.getBounds().reduced (margin, 0).withTrimmedRight (-margin / 2);
    drawTitle (g, result, area.removeFromTop (titleHeight));
    drawLegend (g, area.removeFromTop (legendHeight));
    area.removeFromBottom (axisLabelHeight);

    // Each removeFrom call shrinks area, so the order of these lines is the layout from top to
    // bottom. The level panel takes two thirds of the height left at that point, and the gain
    // panel gets the rest after the gap.
    auto lightArea = area.removeFromTop (2 * bandHeight).toFloat();
    area.removeFromTop (4);
    auto levelArea = area.removeFromTop (area.getHeight() * 2 / 3).toFloat();
    area.removeFromTop (gap);
    const Axis levels { levelArea, seconds, levelTopDb, levelBottomDb };
    const Axis lights { lightArea, seconds, 1.0, 0.0 };
    const Axis gain { area.toFloat(), seconds, gainRangeDb, -gainRangeDb };

    for (const auto* axis : { &lights, &levels, &gain })
    {
        g.setColour (panel);
        g.fillRect (axis->area);
    }

    // The grids come before the curves so that they lie behind them. Half the range as step gives
    // five gain lines, for 12 dB at +12, +6, 0, -6 and -12.
    drawGrid (g, levels, 6.0, false);
    drawGrid (g, gain, gainRangeDb / 2.0, true);
    drawClipLights (g, lights, stats, result.sampleRate);
    drawLevels (g, levels, stats);
    drawGain (g, gain, stats);

    g.setColour (text);
    g.setFont (juce::Font (12.0f));
    g.drawText ("clip", juce::Rectangle<float> (0.0f, lights.area.getY() - 2.0f, (float) margin - 6.0f, lights.area.getHeight() + 4.0f),
                juce::Justification::centredRight);
    drawVerticalTitle (g, "RMS level, dBFS, per " + durationText (rmsWindowSeconds (seconds)), levels.area);
    drawVerticalTitle (g, "gain (dB)", gain.area);
    g.setFont (juce::Font (14.0f));
    g.drawText ("time (s)", gain.area.withY (gain.area.getBottom() + 16.0f).withHeight (18.0f), juce::Justification::centred);
    return image;
}

// Throws if encoding or writing fails, and commit() is then not reached.
void TarvokRenderPlot::write (const TarvokRenderResult& result, const juce::File& target, double gainRangeDb)
{
    TarvokSafeOutputFile safeOutput (target);
    {
        auto stream = safeOutput.createStream();
        const auto written = juce::PNGImageFormat().writeImageToStream (draw (result, gainRangeDb), *stream);
        // Buffered bytes may fail only when they are flushed, so the status is read afterwards.
        // The inner block lets the stream go out of scope before commit().
        stream->flush();
        if (! written || stream->getStatus().failed())
            throw TarvokRenderFailure::file (target.getFullPathName() + ": writing the picture failed (disk full?)");
    }
    safeOutput.commit();
}

void TarvokRenderPlot::drawTitle (juce::Graphics& g, const TarvokRenderResult& result, juce::Rectangle<int> area)
{
    const auto in = result.stats->getInputLoudness(), out = result.stats->getOutputLoudness();
    const auto gain = result.stats->getLoudnessGain();

    g.setColour (text);
    g.setFont (juce::Font (17.0f, juce::Font::bold));
    g.drawText (result.label, area.removeFromTop (26), juce::Justification::bottomLeft);
    g.setFont (juce::Font (14.0f));
    using Summary = TarvokRenderSummary;
    // Without loudness metering one fixed sentence replaces the figures. The gain part is left out
    // on its own when the statistics have no loudness gain to offer.
    const auto figures = ! result.stats->measuresLoudness()
                             ? juce::String ("loudness and true peak not measured (--no-meter)")
                             : "loudness " + Summary::levelText (in.integratedLufs, "LUFS") + " in, " + Summary::levelText (out.integratedLufs, "LUFS")
                                   + " out" + (gain ? ", gain " + Summary::levelText (*gain, "LU") : juce::String())
                                   + "    true peak " + Summary::levelText (in.truePeakDbtp, "dBTP") + " in, "
                                   + Summary::levelText (out.truePeakDbtp, "dBTP") + " out";
    g.drawText (figures, area, juce::Justification::centredLeft);
}

void TarvokRenderPlot::drawLegend (juce::Graphics& g, juce::Rectangle<int> area)
{
    const std::pair<juce::Colour, const char*> entries[] = { { inputColour, "input" }, { outputColour, "output" },
                                                             { clipColour, "clip light lit (upper band: in, lower: out)" },
                                                             { gainColour, "gain: output minus input" } };
    const juce::Font font (13.0f);
    g.setFont (font);
    for (const auto& [colour, name] : entries)
    {
        // The 60 extra pixels hold the 18-pixel swatch, 6 pixels before the text and 36 as
        // distance to the next entry. The width is measured in the font used for drawing, so the
        // two must stay the same.
        auto entry = area.removeFromLeft (font.getStringWidth (name) + 60);
        g.setColour (colour);
        g.fillRect (entry.removeFromLeft (18).withSizeKeepingCentre (18, 8));
        g.setColour (text);
        g.drawText (name, entry.withTrimmedLeft (6), juce::Justification::centredLeft);
    }
}

// Turns the text a quarter to the left about the point (10, panel centre). The rectangle is
// centred on that point and as long as the panel is high, so after turning it runs along the
// panel's side. The saved state undoes the rotation for later drawing; the colour is the one the
// caller has set.
void TarvokRenderPlot::drawVerticalTitle (juce::Graphics& g, const juce::String& title, juce::Rectangle<float> beside)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 10.0f, beside.getCentreY()));
    g.setFont (juce::Font (14.0f));
    g.drawText (title, juce::Rectangle<float> (10.0f - beside.getHeight() / 2.0f, beside.getCentreY() - 9.0f, beside.getHeight(), 18.0f),
                juce::Justification::centred);
}

void TarvokRenderPlot::drawGrid (juce::Graphics& g, const Axis& axis, double step, bool isGain)
{
    g.setFont (juce::Font (12.0f));
    // Repeated subtraction gathers small rounding errors, and the tolerance keeps them from
    // dropping the lowest line. The same margin lets a value next to 0 still count as the brighter
    // zero line.
    for (auto value = axis.top; value >= axis.bottom - 1.0e-9; value -= step)
    {
        const auto y = axis.yOf (value);
        g.setColour (std::abs (value) < 1.0e-9 ? text.withAlpha (0.6f) : grid);
        g.drawHorizontalLine ((int) y, axis.area.getX(), axis.area.getRight());
        g.setColour (text);
        g.drawText ((value > 0.0 && isGain ? "+" : "") + numberText (value, step),
                    juce::Rectangle<float> (axis.area.getX() - (float) margin, y - 8.0f, (float) margin - 6.0f, 16.0f),
                    juce::Justification::centredRight);
    }

    const auto stepSeconds = timeStep (axis.seconds);
    for (auto time = 0.0; time <= axis.seconds + 1.0e-9; time += stepSeconds)
    {
        const auto x = axis.xOf (time);
        g.setColour (grid);
        g.drawVerticalLine ((int) x, axis.area.getY(), axis.area.getBottom());
        if (isGain) // the time labels go under the lower panel
        {
            g.setColour (text);
            g.drawText (numberText (time, stepSeconds), juce::Rectangle<float> (x - 30.0f, axis.area.getBottom() + 2.0f, 60.0f, 14.0f),
                        juce::Justification::centred);
        }
    }
}

// Draws the input as a filled area and the output as a line over it. Silence, which has no finite
// level, sits on the panel's floor, and levels outside the scale are held at its edge.
void TarvokRenderPlot::drawLevels (juce::Graphics& g, const Axis& axis, const TarvokRenderStats& stats)
{
    const auto& in = stats.getInputEnvelope();
    const auto& out = stats.getOutputEnvelope();
    const auto columns = (int) axis.area.getWidth();
    const auto bottom = axis.area.getBottom();
    auto levelAt = [&axis, bottom] (double decibels)
    {
        return std::isfinite (decibels) ? juce::jlimit (axis.area.getY(), bottom, axis.yOf (decibels)) : bottom;
    };

    juce::Path inputArea, outputLine;
    inputArea.startNewSubPath (axis.area.getX(), bottom);
    for (int column = 0; column < columns; ++column)
    {
        // A column's end is computed just like the next one's start, so the windows meet without
        // gap or overlap. For 8 s over 800 columns, each covers 10 ms.
        const auto start = axis.seconds * column / columns, end = axis.seconds * (column + 1) / columns;
        const auto x = axis.area.getX() + (float) column;
        // Two points per column give the area a stepped top. The outline starts and ends on the
        // floor, so closing it adds no slanted edge.
        inputArea.lineTo (x, levelAt (in.rmsDecibels (start, end)));
        inputArea.lineTo (x + 1.0f, levelAt (in.rmsDecibels (start, end)));

        const auto y = levelAt (out.rmsDecibels (start, end));
        if (column == 0)
            outputLine.startNewSubPath (x, y);
        outputLine.lineTo (x + 1.0f, y);
    }
    inputArea.lineTo (axis.area.getRight(), bottom);
    inputArea.closeSubPath();

    g.setColour (inputColour);
    g.fillPath (inputArea);
    g.setColour (outputColour);
    g.strokePath (outputLine, juce::PathStrokeType (2.5f));
}

// Turns sample positions into seconds for the axis. The input band lies above the output band, and
// each is drawn one pixel lower than its height to keep them apart.
void TarvokRenderPlot::drawClipLights (juce::Graphics& g, const Axis& axis, const TarvokRenderStats& stats, double sampleRate)
{
    const std::pair<const TarvokRenderStats::Ranges*, float> bands[] = { { &stats.getInputClipRanges(), 0.0f },
                                                                         { &stats.getOutputClipRanges(), (float) bandHeight } };
    g.setColour (clipColour);
    for (const auto& [ranges, offset] : bands)
        for (const auto& [start, end] : *ranges)
        {
            const auto left = axis.xOf ((double) start / sampleRate), right = axis.xOf ((double) end / sampleRate);
            // At least one pixel wide, so that short events stay visible: 10 ms in a 60 s render
            // on 1000 pixels would be only 0.17 wide.
            g.fillRect (juce::Rectangle<float> (left, axis.area.getY() + offset, juce::jmax (1.0f, right - left), (float) bandHeight - 1.0f));
        }
}

// Plots output minus input level per column. From -20 to -14 dB is +6, which on a 12 dB axis lies
// a quarter of the way down; gains beyond the range run along the panel's edge.
void TarvokRenderPlot::drawGain (juce::Graphics& g, const Axis& axis, const TarvokRenderStats& stats)
{
    const auto columns = (int) axis.area.getWidth();
    juce::Path line;
    auto drawing = false;

    for (int column = 0; column < columns; ++column)
    {
        const auto start = axis.seconds * column / columns, end = axis.seconds * (column + 1) / columns;
        const auto in = stats.getInputEnvelope().rmsDecibels (start, end), out = stats.getOutputEnvelope().rmsDecibels (start, end);

        // No gain where either side is silent: the line pauses there.
        if (! std::isfinite (in) || ! std::isfinite (out))
        {
            drawing = false;
            continue;
        }

        const auto y = juce::jlimit (axis.area.getY(), axis.area.getBottom(), axis.yOf (out - in));
        const auto x = axis.area.getX() + (float) column;
        // A new subpath after a pause keeps the line from bridging the silence. It starts at the
        // column's left edge, so even a single audible column leaves a short dash.
        if (! drawing)
            line.startNewSubPath (x, y);
        line.lineTo (x + 1.0f, y);
        drawing = true;
    }

    g.setColour (gainColour);
    g.strokePath (line, juce::PathStrokeType (2.0f));
}

// Gives the time span named in the level panel's title. In short files a column covers less than
// one envelope slice, and the slice length is reported instead.
double TarvokRenderPlot::rmsWindowSeconds (double audioSeconds)
{
    // One column of the level panel each, never less than the envelope's slice.
    const auto columns = width - 2 * margin + margin / 2;
    return juce::jmax (TarvokLevelEnvelope::sliceSeconds, audioSeconds / columns);
}

// Expects seconds above 0. For 100 s, rough is 12.5 and power 10; 12.5 is within 1 x 10 x 1.5, so
// the step is 10 s. For 200 s, rough is 25, which passes 15 but not 30, so it is 20 s.
double TarvokRenderPlot::timeStep (double seconds)
{
    // 1, 2 or 5 times a power of ten, for five to twelve labels.
    const auto rough = seconds / 8.0;
    const auto power = std::pow (10.0, std::floor (std::log10 (rough)));
    for (const auto factor : { 1.0, 2.0, 5.0 })
        if (rough <= factor * power * 1.5)
            return factor * power;
    // Reached when rough is more than 7.5 times the power, as for 72 s: 9 is nearer to 10 than to
    // 5.
    return 10.0 * power;
}

// Maps 0 to the left edge and the full duration to the right one. Times outside are not clamped.
float TarvokRenderPlot::Axis::xOf (double time) const
{
    return area.getX() + (float) (time / seconds) * area.getWidth();
}

// Pixel rows grow downwards, so the distance is measured from top: the top value lands on the
// upper edge and bottom on the lower. Values beyond them fall outside the panel unless the caller
// limits them, as the curves do.
float TarvokRenderPlot::Axis::yOf (double value) const
{
    return area.getY() + (float) ((top - value) / (top - bottom)) * area.getHeight();
}
