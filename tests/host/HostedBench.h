#pragma once

#include <ostream>

/** The plug-in's cost as a host sees it: the built VST3 and LV2 loaded through JUCE's
    hosting, timed per stereo frame at several settings and block sizes, against one JUCE 2x
    oversampler (up and down) timed in the same run. Prints a table; returns 0 on success. */
int runHostedBench (std::ostream& out);
