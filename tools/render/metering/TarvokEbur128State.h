#pragma once

#include <ebur128.h>
#include <vrx_framework/vrx_framework.h>

/** Owns one libebur128 measurement state. */
class TarvokEbur128State
{
public:
    /** Throws a file failure if the library cannot measure at this rate and width. */
    TarvokEbur128State (int numChannels, double sampleRate, int modes);
    ~TarvokEbur128State();

    ebur128_state* get() const noexcept { return state; }

private:
    ebur128_state* state = nullptr;

    JUCE_DECLARE_NON_COPYABLE (TarvokEbur128State)
};
