/*
 * Shrinks an image by replacing each block of source pixels with its mean, computed channel by
 * channel.
 */
#include "TarvokImageScaler.h"

juce::Image TarvokImageScaler::reduce (const juce::Image& source, int targetWidth, int targetHeight)
{
    // The loops read raw PixelARGB values, so other formats are converted first.
    auto argb = source.convertedToFormat (juce::Image::ARGB);
    juce::Image result (juce::Image::ARGB, targetWidth, targetHeight, true, juce::SoftwareImageType());

    const juce::Image::BitmapData src (argb, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);

    auto scaleX = (double) argb.getWidth() / targetWidth;
    auto scaleY = (double) argb.getHeight() / targetHeight;

    for (int y = 0; y < targetHeight; ++y)
    {
        auto y0 = (int) (y * scaleY);
        // At least one row is taken, and likewise one column below, so count cannot be zero even
        // when the target is larger than the source.
        auto y1 = juce::jmax (y0 + 1, (int) ((y + 1) * scaleY));

        for (int x = 0; x < targetWidth; ++x)
        {
            auto x0 = (int) (x * scaleX);
            auto x1 = juce::jmax (x0 + 1, (int) ((x + 1) * scaleX));
            uint32_t sum[4] = {};

            for (int sy = y0; sy < y1; ++sy)
            {
                for (int sx = x0; sx < x1; ++sx)
                {
                    // PixelARGB holds premultiplied colour, so transparent pixels add nothing to
                    // the colour sums and edges do not pick up a dark or coloured fringe.
                    auto* p = (const juce::PixelARGB*) src.getPixelPointer (sx, sy);
                    sum[0] += p->getAlpha();
                    sum[1] += p->getRed();
                    sum[2] += p->getGreen();
                    sum[3] += p->getBlue();
                }
            }

            auto count = (uint32_t) ((x1 - x0) * (y1 - y0));
            auto* out = (juce::PixelARGB*) dst.getPixelPointer (x, y);
            out->setARGB ((juce::uint8) (sum[0] / count), (juce::uint8) (sum[1] / count),
                          (juce::uint8) (sum[2] / count), (juce::uint8) (sum[3] / count));
        }
    }

    return result;
}
