/*
 * Computes a glowing melt behind round glass, pixel by pixel, as a strip whose frames run from
 * intensity 0 to 1. For each pixel, heatAt combines drifting blobs with noise cracks into a heat
 * value, paintFrame scales it by intensity and darkens it toward the rim, and glowColour turns the
 * result into a colour. A dark ring is then drawn over the edge. Everything derives from constants
 * and the frame's intensity, so frames do not depend on one another.
 */
#include "TarvokLavaPainter.h"

#include "TarvokArtColours.h"
#include <product/TarvokArtLayout.h>

#include <cmath>

namespace
{
    struct Blob
    {
        // x and y are the middle of the drift, not a starting point, and phase keeps the blobs
        // from moving in step. The first blob's x goes from about -0.33 at intensity 0 to -0.28 at
        // 1.
        float x, y, size, driftX, driftY, phase;
    };

    // Positions relative to the window radius; the drift is what one sweep from ember to glow moves them.
    const Blob blobs[] = {
        { -0.38f, -0.30f, 0.34f, 0.16f, 0.10f, 0.3f },
        { 0.30f, -0.42f, 0.26f, -0.12f, 0.14f, 1.7f },
        { 0.05f, 0.08f, 0.40f, 0.10f, -0.12f, 2.9f },
        { -0.45f, 0.42f, 0.28f, 0.14f, -0.08f, 4.1f },
        { 0.48f, 0.30f, 0.30f, -0.10f, -0.16f, 5.3f },
        { -0.05f, 0.62f, 0.22f, 0.08f, -0.10f, 0.9f },
        { 0.60f, -0.10f, 0.18f, -0.14f, 0.06f, 3.5f },
    };

    // The melt is drawn in this many shades: no banding shows at window scale, and the strip
    // compresses to half the size of a continuous one.
    constexpr float shadeSteps = 80.0f;

    // Returns 0 up to edge0 and 1 from edge1, with a slope of zero at both ends. The edges must
    // differ, or the division fails.
    float smoothStep (float edge0, float edge1, float x)
    {
        auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
        return t * t * (3.0f - 2.0f * t);
    }
}

juce::Image TarvokLavaPainter::createStrip (int numFrames) const
{
    auto size = TarvokArtLayout::lavaSize;
    juce::Image strip (juce::Image::ARGB, size, size * numFrames, true, juce::SoftwareImageType());

    // The last frame gets exactly intensity 1, which requires at least two frames.
    for (int i = 0; i < numFrames; ++i)
        paintFrame (strip, { 0, i * size }, (float) i / (float) (numFrames - 1));

    return strip;
}

float TarvokLavaPainter::latticeValue (int x, int y)
{
    // Integer hash: the same lattice on every machine, no random generator state involved.
    auto h = (uint32_t) x * 374761393u + (uint32_t) y * 668265263u;
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products are well
    // defined here.
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits divided by 65535 give a value from 0 to 1, both included.
    return (float) ((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float TarvokLavaPainter::smoothNoise (float x, float y)
{
    // floor rounds toward minus infinity, so -0.3 falls in cell -1 with a fraction of 0.7. A plain
    // cast would give cell 0 and a negative fraction.
    auto x0 = (int) std::floor (x), y0 = (int) std::floor (y);
    // Easing the fractions hides the creases that straight interpolation leaves along the lattice
    // lines.
    auto fx = smoothStep (0.0f, 1.0f, x - (float) x0);
    auto fy = smoothStep (0.0f, 1.0f, y - (float) y0);

    auto top = juce::jmap (fx, latticeValue (x0, y0), latticeValue (x0 + 1, y0));
    auto bottom = juce::jmap (fx, latticeValue (x0, y0 + 1), latticeValue (x0 + 1, y0 + 1));
    return juce::jmap (fy, top, bottom);
}

// Takes a position in units of the window radius and returns heat from 0 to 1. The blobs set the
// broad warmth, and two layers of noise set the crust and its cracks.
float TarvokLavaPainter::heatAt (float x, float y, float intensity)
{
    auto field = 0.0f;

    for (const auto& blob : blobs)
    {
        auto bx = blob.x + blob.driftX * std::sin (blob.phase + intensity * 2.2f);
        auto by = blob.y + blob.driftY * std::cos (blob.phase + intensity * 1.7f);
        auto size = blob.size * (0.62f + 0.3f * intensity);
        auto dx = x - bx, dy = y - by;
        // A softened kernel: blob centres do not peak into bright spots.
        field += size * size / (dx * dx + dy * dy + size * size * 0.3f);
    }

    // Heat rises over the blobs. Elsewhere the melt has cooled to a crust broken into plates, and
    // the cracks between plates glow; with more heat the cracks widen until the crust melts away.
    auto heat = smoothStep (0.2f, 2.0f, field);
    auto drift = intensity * 0.35f;
    // Turning the finer noise by about 34 degrees keeps its lattice from lining up with the
    // coarser one.
    auto u = x * 0.83f - y * 0.56f, v = x * 0.56f + y * 0.83f;
    auto plates = smoothNoise (x * 3.2f + 11.0f + drift, y * 3.2f + 5.0f - drift)
                + 0.5f * smoothNoise (u * 7.1f - drift, v * 7.1f + 2.0f);
    // plates ranges from 0 to 1.5, so the ridge is 1 where it crosses the middle value 0.75 and
    // falls to 0 at either extreme. Those crossings form the thin lines that become cracks.
    auto ridge = 1.0f - std::abs (plates - 0.75f) / 0.75f;
    auto crackWidth = 0.07f + 0.12f * intensity + 0.18f * heat * intensity;
    // At intensity 0 the width is 0.07 and the glow rises between ridge values 0.93 and 0.979; at
    // full intensity and heat the width is 0.37 and it starts at 0.63.
    auto crack = smoothStep (1.0f - crackWidth, 1.0f - crackWidth * 0.3f, ridge);
    auto molten = juce::jmax (crack, smoothStep (0.55f, 1.0f, heat * (0.6f + 0.6f * intensity)));

    // A single blob adds at most 1 / 0.3, about 3.3, so the full core value needs blobs that
    // overlap.
    auto core = smoothStep (1.0f, 3.5f, field);

    // The terms can add up to about 1.1, hence the limit.
    return juce::jlimit (0.0f, 1.0f, 0.04f + 0.05f * plates + 0.12f * heat + molten * (0.32f + 0.26f * heat + 0.3f * core));
}

juce::Colour TarvokLavaPainter::glowColour (float level)
{
    struct Stop { float at; juce::uint32 argb; };
    static const Stop stops[] = {
        { 0.00f, 0xff0c0605 }, { 0.18f, 0xff3c0a04 }, { 0.38f, 0xffa0220a },
        { 0.58f, 0xfff25a12 }, { 0.78f, 0xffffae45 }, { 1.00f, 0xfffff1cc },
    };

    // Finds the first stop at or above the level and blends from the one before: 0.48 lies halfway
    // between 0.38 and 0.58. Levels above the last stop take its colour.
    for (size_t i = 1; i < std::size (stops); ++i)
        if (level <= stops[i].at)
            return juce::Colour (stops[i - 1].argb)
                .interpolatedWith (juce::Colour (stops[i].argb), (level - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));

    return juce::Colour (stops[std::size (stops) - 1].argb);
}

void TarvokLavaPainter::paintFrame (juce::Image& target, juce::Point<int> origin, float intensity) const
{
    auto size = TarvokArtLayout::lavaSize;
    auto radius = TarvokArtLayout::lavaRadius;
    auto centre = (float) size * 0.5f;

    {
        // The inner scope releases the pixel access before a Graphics object draws on the same
        // image.
        juce::Image::BitmapData pixels (target, origin.x, origin.y, size, size, juce::Image::BitmapData::readWrite);

        for (int py = 0; py < size; ++py)
        {
            for (int px = 0; px < size; ++px)
            {
                // Adding half a pixel measures from the pixel's centre, which keeps the disc
                // symmetrical.
                auto dx = (float) px + 0.5f - centre, dy = (float) py + 0.5f - centre;
                auto distance = std::sqrt (dx * dx + dy * dy);
                // Coverage falls from 1 to 0 over one pixel around the radius and is 0.5 exactly
                // on it, which smooths the edge. Pixels outside are skipped and stay transparent.
                auto coverage = juce::jlimit (0.0f, 1.0f, radius + 0.5f - distance);

                if (coverage <= 0.0f)
                    continue;

                auto heat = heatAt (dx / radius, dy / radius, intensity);
                // Intensity sets the ceiling as well as the pattern: full heat gives 0.42 in the
                // first frame and 0.94 in the last.
                auto level = heat * (0.42f + 0.48f * intensity) + 0.04f * intensity;
                // Deep glass: the melt darkens toward the rim.
                auto rim = 1.0f - 0.7f * smoothStep (0.72f, 1.0f, distance / radius);
                // Rounding comes after the rim darkening, so the final level is what falls on the
                // 1/80 steps.
                auto colour = glowColour (std::round (level * rim * shadeSteps) / shadeSteps);

                auto* p = (juce::PixelARGB*) pixels.getPixelPointer (px, py);
                p->setARGB ((juce::uint8) juce::roundToInt (coverage * 255.0f), colour.getRed(), colour.getGreen(), colour.getBlue());
                // setARGB stores the channels as given, while the image expects premultiplied
                // colour, so edge pixels would come out too bright without this.
                p->premultiply();
            }
        }
    }

    juce::Graphics g (target);
    g.setOrigin (origin);
    paintGlass (g);
}

void TarvokLavaPainter::paintGlass (juce::Graphics& g) const
{
    auto radius = TarvokArtLayout::lavaRadius;
    auto c = juce::Point<float> ((float) TarvokArtLayout::lavaSize * 0.5f, (float) TarvokArtLayout::lavaSize * 0.5f);
    auto window = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (c);

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // The stroke is centred one pixel inside the radius and covers from 2.25 pixels inside to 0.25
    // outside, so it lies over the softened edge of the melt.
    g.drawEllipse (window.reduced (1.0f), 2.5f);
}
