#include "VRXImageScaler.h"

#include "../controls/VRXFilmstripFrames.h"

#include <array>
#include <vector>

namespace juce
{
namespace
{
    // The source pixels one target pixel covers along one axis, with their shares of it.
    struct Footprint
    {
        int first = 0;
        std::vector<float> weights;
    };

    std::vector<Footprint> footprints (int sourceLength, int targetLength)
    {
        const auto ratio = (double) sourceLength / targetLength;
        std::vector<Footprint> result ((size_t) targetLength);

        for (int i = 0; i < targetLength; ++i)
        {
            const auto begin = i * ratio, end = juce::jmin ((double) sourceLength, (i + 1) * ratio);
            auto& footprint = result[(size_t) i];
            footprint.first = (int) begin;

            for (auto s = footprint.first; s < end; ++s)
                footprint.weights.push_back ((float) ((juce::jmin (end, s + 1.0) - juce::jmax (begin, (double) s)) / (end - begin)));
        }

        return result;
    }

    // Premultiplied channels, so that transparent pixels add no colour to their neighbours.
    using Channels = std::array<float, 4>;

    Channels channelsOf (const juce::Image::BitmapData& data, int x, int y)
    {
        const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
        return { (float) p->getAlpha(), (float) p->getRed(), (float) p->getGreen(), (float) p->getBlue() };
    }

    juce::uint8 toByte (float value) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (value)); }
}

juce::Image VRXImageScaler::reduce (const juce::Image& source, int targetWidth, int targetHeight)
{
    jassert (targetWidth <= source.getWidth() && targetHeight <= source.getHeight());

    const auto argb = source.convertedToFormat (juce::Image::ARGB);
    const auto sourceHeight = argb.getHeight();
    const auto columns = footprints (argb.getWidth(), targetWidth);
    const auto rows = footprints (sourceHeight, targetHeight);

    // Rows first into a buffer of target width, then columns of that buffer.
    std::vector<Channels> narrowed ((size_t) (targetWidth * sourceHeight));
    {
        const juce::Image::BitmapData src (argb, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < sourceHeight; ++y)
        {
            for (int x = 0; x < targetWidth; ++x)
            {
                const auto& footprint = columns[(size_t) x];
                Channels sum {};

                for (size_t k = 0; k < footprint.weights.size(); ++k)
                {
                    const auto pixel = channelsOf (src, footprint.first + (int) k, y);
                    for (size_t c = 0; c < 4; ++c)
                        sum[c] += footprint.weights[k] * pixel[c];
                }

                narrowed[(size_t) (y * targetWidth + x)] = sum;
            }
        }
    }

    juce::Image result (juce::Image::ARGB, targetWidth, targetHeight, true, juce::SoftwareImageType());
    juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < targetHeight; ++y)
    {
        const auto& footprint = rows[(size_t) y];

        for (int x = 0; x < targetWidth; ++x)
        {
            Channels sum {};

            for (size_t k = 0; k < footprint.weights.size(); ++k)
            {
                const auto& pixel = narrowed[(size_t) ((footprint.first + (int) k) * targetWidth + x)];
                for (size_t c = 0; c < 4; ++c)
                    sum[c] += footprint.weights[k] * pixel[c];
            }

            reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (x, y))
                ->setARGB (toByte (sum[0]), toByte (sum[1]), toByte (sum[2]), toByte (sum[3]));
        }
    }

    return result;
}

juce::Image VRXImageScaler::reduceStrip (const juce::Image& strip, int numFrames, float scale)
{
    const auto frameWidth = scaledLength (strip.getWidth(), scale);
    const auto frameHeight = scaledLength (strip.getHeight() / numFrames, scale);
    const auto format = strip.hasAlphaChannel() ? juce::Image::ARGB : juce::Image::RGB;
    juce::Image result (format, frameWidth, frameHeight * numFrames, true, juce::SoftwareImageType());
    juce::Graphics g (result);

    for (int i = 0; i < numFrames; ++i)
        g.drawImageAt (reduce (juce::VRXFilmstripFrames::frameOf (strip, numFrames, i), frameWidth, frameHeight), 0, i * frameHeight);

    return result;
}
} // namespace juce
