/*
 * Ties a libebur128 state to the life of one object: the constructor creates it or throws, and the
 * destructor frees it.
 */
#include "TarvokEbur128State.h"
#include "TarvokRenderFailure.h"

TarvokEbur128State::TarvokEbur128State (int numChannels, double sampleRate, int modes)
    : state (ebur128_init ((unsigned int) numChannels, (unsigned long) juce::roundToInt (sampleRate), modes))
{
    if (state == nullptr)
        throw TarvokRenderFailure::file ("loudness cannot be measured at " + juce::String (sampleRate) + " Hz");
}

TarvokEbur128State::~TarvokEbur128State()
{
    ebur128_destroy (&state);
}
