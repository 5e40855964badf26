/*
 * Shrinks an image by area averaging in two passes, widths first and heights second. For either
 * axis, footprints lists which source pixels a target pixel covers and by how much; the passes
 * then sum those pixels channel by channel as floats. The values between the passes stay
 * unrounded, and rounding to bytes happens once, at the very end, so changing the order or the
 * precision of a step can change the resulting bytes.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/**
    Area-averaging reduction computed the plain way, pixel by pixel through the image's own
    accessors, as the oracle for juce::VRXImageScaler::reduce: the same weights and the same
    float operations in the same order (rows of every source line first, then columns), so
    the two must agree byte for byte.
*/
class ReferenceImageScaler
{
public:
    static juce::Image reduce (const juce::Image& source, int targetWidth, int targetHeight)
    {
        // One pixel layout for whatever format comes in, which the PixelARGB casts below rely on.
        const auto argb = source.convertedToFormat (juce::Image::ARGB);
        const auto sourceHeight = argb.getHeight();
        const auto columns = footprints (argb.getWidth(), targetWidth);
        const auto rows = footprints (sourceHeight, targetHeight);

        // One row per source line but already at the target width: entry y * targetWidth + x. The
        // second pass reads several of these rows for one target pixel.
        std::vector<Channels> narrowed ((size_t) (targetWidth * sourceHeight));
        {
            const juce::Image::BitmapData src (argb, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < sourceHeight; ++y)
                for (int x = 0; x < targetWidth; ++x)
                {
                    const auto& footprint = columns[(size_t) x];
                    Channels sum {};

                    for (size_t k = 0; k < footprint.weights.size(); ++k)
                        add (sum, footprint.weights[k], channelsOf (src, footprint.first + (int) k, y));

                    narrowed[(size_t) (y * targetWidth + x)] = sum;
                }
        }

        juce::Image result (juce::Image::ARGB, targetWidth, targetHeight, true, juce::SoftwareImageType());
        juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < targetHeight; ++y)
            for (int x = 0; x < targetWidth; ++x)
            {
                const auto& footprint = rows[(size_t) y];
                Channels sum {};

                for (size_t k = 0; k < footprint.weights.size(); ++k)
                    add (sum, footprint.weights[k], narrowed[(size_t) ((footprint.first + (int) k) * targetWidth + x)]);

                reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (x, y))
                    ->setARGB (toByte (sum[0]), toByte (sum[1]), toByte (sum[2]), toByte (sum[3]));
            }

        return result;
    }

private:
    struct Footprint
    {
        int first = 0;
        std::vector<float> weights;
    };

    // Alpha, red, green, blue, premultiplied.
    using Channels = std::array<float, 4>;

    // For 5 source pixels and 2 target pixels the ratio is 2.5: the first footprint starts at 0
    // with weights 0.4, 0.4, 0.2, the second at 2 with 0.2, 0.4, 0.4, so pixel 2 is shared.
    static std::vector<Footprint> footprints (int sourceLength, int targetLength)
    {
        const auto ratio = (double) sourceLength / targetLength;
        std::vector<Footprint> result ((size_t) targetLength);

        for (int i = 0; i < targetLength; ++i)
        {
            // The cap keeps a product rounded slightly above sourceLength from adding an index
            // past the last pixel.
            const auto begin = i * ratio, end = juce::jmin ((double) sourceLength, (i + 1) * ratio);
            auto& footprint = result[(size_t) i];
            footprint.first = (int) begin;

            for (auto s = footprint.first; s < end; ++s)
                footprint.weights.push_back ((float) ((juce::jmin (end, s + 1.0) - juce::jmax (begin, (double) s)) / (end - begin)));
        }

        return result;
    }

    static Channels channelsOf (const juce::Image::BitmapData& data, int x, int y)
    {
        const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
        return { (float) p->getAlpha(), (float) p->getRed(), (float) p->getGreen(), (float) p->getBlue() };
    }

    static void add (Channels& sum, float weight, const Channels& pixel)
    {
        for (size_t c = 0; c < sum.size(); ++c)
            sum[c] += weight * pixel[c];
    }

    // Limits before narrowing, so a sum that rounds to 256 ends as 255 and does not wrap to 0.
    static juce::uint8 toByte (float value) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (value)); }
};
