/*
    Time of the window's image reduction (VRXImageScaler::reduce) against the pixel-by-pixel
    reference it must equal, measured in the same run: the background and a big-knob frame
    at the design's full resolution, reduced to each scale the window draws at. Prints the
    median of a few runs of each and their ratio; a reduction that differs from the
    reference is reported and fails the run.
    Usage: tarvok_scaler_bench [RUNS=5]
*/

#include "ReferenceImageScaler.h"

#include "product/TarvokArtLayout.h"

#include <vrx_framework/vrx_framework.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>

namespace
{
    struct Subject { const char* name; int width, height; };

    constexpr Subject subjects[] { { "background", TarvokArtLayout::windowWidth, TarvokArtLayout::windowHeight },
                                   { "big knob frame", TarvokArtLayout::bigKnobSize, TarvokArtLayout::bigKnobSize } };
    constexpr float scales[] { 0.36f, 0.42f, 0.5f, 0.72f, 0.84f };

    // The generator starts from the fixed seed 42, so every call with the same size gives the same
    // pixels and runs can be compared. All 32 bits of each pixel are random, alpha included, so
    // the comparison covers partly transparent pixels as well as colours.
    juce::Image noiseImage (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Random random (42);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

        return image;
    }

    // Times each call on its own and takes the middle of the sorted times, so one slow run does
    // not shift the figure. The number of runs must be at least 1, or there is no element to
    // return. An even count gives the upper of the two middle values: 4 runs return index 2, the
    // third smallest.
    template <typename Reduction>
    double medianMilliseconds (int runs, Reduction&& reduce)
    {
        std::vector<double> times;

        for (int i = 0; i < runs; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            reduce();
            times.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
        }

        std::sort (times.begin(), times.end());
        return times[times.size() / 2];
    }

    // Exact comparison without tolerance, ending at the first difference. Only the bounds of the
    // first image are walked, so both images must have the same size.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

int main (int argc, char** argv)
{
    // Text that is not a number becomes 0 in atoi and is raised to 1 here, which keeps the
    // median's precondition.
    const auto runs = juce::jmax (1, argc > 1 ? std::atoi (argv[1]) : 5);
    bool allEqual = true;

    std::cout << std::left << std::setw (16) << "image" << std::setw (8) << "scale" << std::right
              << std::setw (12) << "reduce ms" << std::setw (15) << "reference ms" << std::setw (9) << "ratio" << "\n"
              << std::fixed;

    for (const auto& subject : subjects)
    {
        // Made once per subject and outside the timed calls, so all scales reduce the same pixels
        // and the filling is not measured.
        const auto source = noiseImage (subject.width, subject.height);

        for (const auto scale : scales)
        {
            const auto width = juce::VRXImageScaler::scaledLength (subject.width, scale);
            const auto height = juce::VRXImageScaler::scaledLength (subject.height, scale);
            // Declared outside the lambdas so that the images of the last run remain for the
            // comparison after the timing.
            juce::Image reduced, reference;

            const auto product = medianMilliseconds (runs, [&] { reduced = juce::VRXImageScaler::reduce (source, width, height); });
            const auto oracle = medianMilliseconds (runs, [&] { reference = ReferenceImageScaler::reduce (source, width, height); });
            const auto equal = samePixels (reduced, reference);
            // A difference is remembered but does not end the loop: the remaining rows are still
            // printed, and the exit code reports it.
            allEqual = allEqual && equal;

            // The ratio is reference time over reduce time, so above 1 the product is faster: 12
            // ms against 3 ms prints 4.00x.
            std::cout << std::left << std::setw (16) << subject.name << std::setw (8) << std::setprecision (2) << scale << std::right
                      << std::setw (12) << std::setprecision (1) << product << std::setw (15) << oracle
                      << std::setw (8) << std::setprecision (2) << oracle / product << "x"
                      << (equal ? "" : "  DIFFERS FROM THE REFERENCE") << "\n";
        }
    }

    return allEqual ? 0 : 1;
}
