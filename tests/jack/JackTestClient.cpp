#include "JackTestClient.h"

JackTestClient::JackTestClient (const juce::String& serverName, const juce::String& clientName, Role roleToUse, int numChannels)
    : role (roleToUse)
{
    jack_status_t status {};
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

void JackTestClient::record (int numSamples)
{
    audio.setSize ((int) ports.size(), numSamples);
    audio.clear();
    start();
}

void JackTestClient::start()
{
    position = 0;
    skippedCycles = 0;
    state = armed;
}

int JackTestClient::processCallback (jack_nframes_t numFrames, void* self)
{
    static_cast<JackTestClient*> (self)->process (numFrames);
    return 0;
}

void JackTestClient::process (jack_nframes_t numFrames)
{
    const auto frameTime = jack_last_frame_time (client);

    if (state.load() == armed)
    {
        startFrame = nextFrame = frameTime;
        state = running;
    }

    const auto active = state.load() == running;
    if (active && frameTime != nextFrame)
        ++skippedCycles;
    nextFrame = frameTime + numFrames;

    const auto count = active ? std::min ((int) numFrames, audio.getNumSamples() - position) : 0;
    for (size_t channel = 0; channel < ports.size(); ++channel)
    {
        auto* buffer = static_cast<float*> (jack_port_get_buffer (ports[channel], numFrames));
        if (role == Role::player)
            std::fill (buffer, buffer + numFrames, 0.0f);
        if (count == 0)
            continue;

        if (role == Role::player)
            std::copy_n (audio.getReadPointer ((int) channel, position), count, buffer);
        else
            std::copy_n (buffer, count, audio.getWritePointer ((int) channel, position));
    }

    position += count;
    if (active && position == audio.getNumSamples())
        state = done;
}
