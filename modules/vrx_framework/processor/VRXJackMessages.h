#pragma once

namespace juce
{
/**
    JACK's library reports on stderr each failed attempt to reach a server, and a standalone
    program looks for one at every start: twenty lines of errors for a user who plays through
    ALSA. This sends the library's messages nowhere. JACK stays on offer: a running server is
    found and used as before.
*/
struct VRXJackMessages
{
    /** Does nothing where JACK's library is not installed. */
    static void silence();
};
} // namespace juce
