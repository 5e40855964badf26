/*
 * Shares a signal buffer between the test's thread, which arms the client and polls it, and JACK's
 * process thread, which plays or records one cycle per callback. The atomic state passes the
 * buffer between them: arming hands it to the process thread, and a recorder gives it back by
 * reaching done. A player never gets to done, as it loops until it is closed.
 */
#include "JackTestClient.h"

JackTestClient::JackTestClient (const juce::String& serverName, const juce::String& clientName, Role roleToUse, int numChannels)
    : role (roleToUse)
{
    jack_status_t status {};
    // With JackUseExactName a name already taken makes the open fail instead of yielding a renamed
    // client. The client then stays null, which isOpen() reports.
    client = jack_client_open (clientName.toRawUTF8(), (jack_options_t) (JackNoStartServer | JackServerName | JackUseExactName),
                               &status, serverName.toRawUTF8());
    if (client == nullptr)
        return;

    const auto flags = role == Role::player ? JackPortIsOutput : JackPortIsInput;
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto name = juce::String (role == Role::player ? "out_" : "in_") + juce::String (channel + 1);
        ports.push_back (jack_port_register (client, name.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, (unsigned long) flags, 0));
    }

    // The callback has to be set before activation, and the ports are registered by then, so the
    // process thread never sees the vector grow.
    jack_set_process_callback (client, processCallback, this);
    jack_activate (client);
}

JackTestClient::~JackTestClient()
{
    if (client != nullptr)
        jack_client_close (client);
}

juce::String JackTestClient::getName() const
{
    return jack_get_client_name (client);
}

juce::StringArray JackTestClient::getConnections() const
{
    juce::StringArray names;
    // Names come grouped by port in channel order, so callers can compare them with an ordered
    // list. JACK returns null for a port without connections and otherwise an array the caller
    // must free.
    for (auto* port : ports)
        if (const auto** connections = jack_port_get_all_connections (client, port))
        {
            for (auto** name = connections; *name != nullptr; ++name)
                names.add (*name);
            jack_free (connections);
        }
    return names;
}

void JackTestClient::play (const juce::AudioBuffer<float>& signal)
{
    audio.makeCopyOf (signal);
    start();
}

void JackTestClient::recordFromFirstSound (int numSamples)
{
    audio.setSize ((int) ports.size(), numSamples);
    audio.clear();
    start();
}

void JackTestClient::start()
{
    // The state is stored last, so the process thread finds position and the audio ready once it
    // sees armed.
    position = 0;
    skippedCycles = 0;
    state = armed;
}

int JackTestClient::processCallback (jack_nframes_t numFrames, void* self)
{
    static_cast<JackTestClient*> (self)->process (numFrames);
    return 0;
}

float* JackTestClient::portBuffer (size_t channel, jack_nframes_t numFrames) const
{
    // JACK's buffers hold for the current cycle only, so the pointer is fetched again each time.
    return static_cast<float*> (jack_port_get_buffer (ports[channel], numFrames));
}

bool JackTestClient::startsNow (jack_nframes_t numFrames) const
{
    if (role == Role::player)
        return true;

    for (size_t channel = 0; channel < ports.size(); ++channel)
    {
        const auto* buffer = portBuffer (channel, numFrames);
        if (std::any_of (buffer, buffer + numFrames, [] (float sample) { return sample != 0.0f; }))
            return true;
    }
    return false;
}

void JackTestClient::process (jack_nframes_t numFrames)
{
    const auto frameTime = jack_last_frame_time (client);

    if (state.load() == armed && startsNow (numFrames))
    {
        // Setting nextFrame here keeps the starting cycle from counting as a skip. Later, a cycle
        // at frame 1000 with 256 frames expects 1256 next; 1512 instead adds one.
        nextFrame = frameTime;
        startFrame = frameTime;
        state = running;
    }

    if (state.load() == running && frameTime != nextFrame)
        ++skippedCycles;
    nextFrame = frameTime + numFrames;

    if (role == Role::player)
        playCycle (numFrames);
    else if (state.load() == running)
        recordCycle (numFrames);
}

void JackTestClient::playCycle (jack_nframes_t numFrames)
{
    const auto playing = state.load() == running;

    for (size_t channel = 0; channel < ports.size(); ++channel)
    {
        auto* buffer = portBuffer (channel, numFrames);
        // An idle player must still write zeros, as JACK does not clear output buffers. Playing
        // 1000 samples from position 768, a 256-frame cycle takes 768 to 999, then 0 to 23, and
        // leaves position at 24.
        for (jack_nframes_t index = 0; index < numFrames; ++index)
            buffer[index] = playing ? audio.getSample ((int) channel, (position + (int) index) % audio.getNumSamples()) : 0.0f;
    }

    if (playing)
        position = (position + (int) numFrames) % audio.getNumSamples();
}

void JackTestClient::recordCycle (jack_nframes_t numFrames)
{
    // The last cycle is cut to what still fits: for 1000 samples the fourth cycle of 256 copies
    // 232.
    const auto count = std::min ((int) numFrames, audio.getNumSamples() - position);

    for (size_t channel = 0; channel < ports.size(); ++channel)
        std::copy_n (portBuffer (channel, numFrames), count, audio.getWritePointer ((int) channel, position));

    position += count;
    if (position == audio.getNumSamples())
        state = done;
}
