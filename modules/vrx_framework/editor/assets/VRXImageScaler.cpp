#include "VRXImageScaler.h"

#include "../controls/VRXFilmstripFrames.h"

#include <cstring>
#include <vector>

namespace juce
{
namespace
{
    // The four premultiplied channels of a pixel, so that transparent pixels add no colour to
    // their neighbours. A pixel is read and written as one 32-bit word: channel c is the
    // word's byte c counted from the low end, whatever the byte order, so writing the word
    // back puts every channel where it was read from. The channels are spelled out rather
    // than looped over, so that the sums stay in registers in the sanitizer builds (-O1).
    constexpr int channels = 4;

    struct Sums
    {
        float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f;

        void addPixel (float weight, uint32 word)
        {
            c0 += weight * (float) (word & 0xff);
            c1 += weight * (float) ((word >> 8) & 0xff);
            c2 += weight * (float) ((word >> 16) & 0xff);
            c3 += weight * (float) (word >> 24);
        }

        void addNarrowed (float weight, const float* narrowed)
        {
            c0 += weight * narrowed[0];
            c1 += weight * narrowed[1];
            c2 += weight * narrowed[2];
            c3 += weight * narrowed[3];
        }

        void store (float* narrowed) const
        {
            narrowed[0] = c0;
            narrowed[1] = c1;
            narrowed[2] = c2;
            narrowed[3] = c3;
        }

        static uint32 toByte (float sum, int shift) { return (uint32) jlimit (0, 255, roundToInt (sum)) << shift; }
        uint32 toWord() const { return toByte (c0, 0) | toByte (c1, 8) | toByte (c2, 16) | toByte (c3, 24); }
    };

    uint32 readPixel (const uint8* pixel)
    {
        uint32 word;
        std::memcpy (&word, pixel, sizeof (word));
        return word;
    }

    void writePixel (uint8* pixel, uint32 word) { std::memcpy (pixel, &word, sizeof (word)); }

    // The source pixels each target pixel covers along one axis, with their shares of it:
    // target pixel i covers the sources from first[i] on, weighted by weights[begin[i]] up to
    // (not including) weights[begin[i + 1]].
    struct Footprints
    {
        std::vector<int> first, begin;
        std::vector<float> weights;

        int count (int i) const { return begin[(size_t) i + 1] - begin[(size_t) i]; }
        const float* weightsOf (int i) const { return weights.data() + begin[(size_t) i]; }
    };

    Footprints footprints (int sourceLength, int targetLength)
    {
        const auto ratio = (double) sourceLength / targetLength;
        Footprints result;
        result.begin.push_back (0);

        for (int i = 0; i < targetLength; ++i)
        {
            const auto begin = i * ratio, end = jmin ((double) sourceLength, (i + 1) * ratio);
            result.first.push_back ((int) begin);

            for (auto s = result.first.back(); s < end; ++s)
                result.weights.push_back ((float) ((jmin (end, s + 1.0) - jmax (begin, (double) s)) / (end - begin)));

            result.begin.push_back ((int) result.weights.size());
        }

        return result;
    }

    // One source line reduced to the target width: each target pixel's weighted sum of the
    // source pixels it covers, summed in their order.
    void narrowLine (const uint8* line, const Footprints& columns, float* out)
    {
        const auto* first = columns.first.data();
        const auto* begin = columns.begin.data();
        const auto* weights = columns.weights.data();

        for (size_t x = 0; x < columns.first.size(); ++x, out += channels)
        {
            const auto* pixel = line + first[x] * channels;
            Sums sums;

            for (auto k = begin[x]; k < begin[x + 1]; ++k, pixel += channels)
                sums.addPixel (weights[k], readPixel (pixel));

            sums.store (out);
        }
    }

    // One target line from the narrowed lines it covers: each pixel their weighted sum, summed
    // in their order.
    void blendLines (const float* const* lines, const float* weights, int count, int width, uint8* out)
    {
        for (int x = 0; x < width; ++x, out += channels)
        {
            Sums sums;

            for (int k = 0; k < count; ++k)
                sums.addNarrowed (weights[k], lines[k] + x * channels);

            writePixel (out, sums.toWord());
        }
    }
}

Image VRXImageScaler::reduce (const Image& source, int targetWidth, int targetHeight)
{
    jassert (targetWidth <= source.getWidth() && targetHeight <= source.getHeight());

    const auto argb = source.convertedToFormat (Image::ARGB);
    const auto columns = footprints (argb.getWidth(), targetWidth);
    const auto rows = footprints (argb.getHeight(), targetHeight);
    const auto lineLength = (size_t) (targetWidth * channels);

    // Lines first to the target width, then the target lines from those. Neighbouring target
    // lines share at most one source line, so a ring of as many narrowed lines as the longest
    // footprint holds every line a target line needs, each narrowed once.
    int ringLines = 1;
    for (int y = 0; y < targetHeight; ++y)
        ringLines = jmax (ringLines, rows.count (y));

    std::vector<float> ring (lineLength * (size_t) ringLines);
    std::vector<const float*> lines ((size_t) ringLines);
    const auto narrowed = [&] (int sourceY) { return ring.data() + lineLength * (size_t) (sourceY % ringLines); };

    const Image::BitmapData src (argb, Image::BitmapData::readOnly);
    jassert (src.pixelStride == channels);
    Image result (Image::ARGB, targetWidth, targetHeight, true, SoftwareImageType());
    const Image::BitmapData dst (result, Image::BitmapData::writeOnly);
    int nextSourceLine = 0;

    for (int y = 0; y < targetHeight; ++y)
    {
        const auto first = rows.first[(size_t) y], count = rows.count (y);

        for (; nextSourceLine < first + count; ++nextSourceLine)
            narrowLine (src.getLinePointer (nextSourceLine), columns, narrowed (nextSourceLine));

        for (int k = 0; k < count; ++k)
            lines[(size_t) k] = narrowed (first + k);

        blendLines (lines.data(), rows.weightsOf (y), count, targetWidth, dst.getLinePointer (y));
    }

    return result;
}

Image VRXImageScaler::reduceStrip (const Image& strip, int numFrames, float scale)
{
    const auto frameWidth = scaledLength (strip.getWidth(), scale);
    const auto frameHeight = scaledLength (strip.getHeight() / numFrames, scale);
    const auto format = strip.hasAlphaChannel() ? Image::ARGB : Image::RGB;
    Image result (format, frameWidth, frameHeight * numFrames, true, SoftwareImageType());
    Graphics g (result);

    for (int i = 0; i < numFrames; ++i)
        g.drawImageAt (reduce (VRXFilmstripFrames::frameOf (strip, numFrames, i), frameWidth, frameHeight), 0, i * frameHeight);

    return result;
}
} // namespace juce
