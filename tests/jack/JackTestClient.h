#pragma once

#include <atomic>
#include <jack/jack.h>
#include <juce_audio_basics/juce_audio_basics.h>

/** A JACK client of the test's own that either plays a signal out of its ports, over and over,
    or records its ports from the first cycle in which they are not silent. Both note the JACK
    frame time of the cycle they started in, which lines a recording up with what was played
    sample for sample. */
class JackTestClient
{
public:
    enum class Role { player, recorder };

    /** Opens the client on the named server (never starting one) and activates it. */
    JackTestClient (const juce::String& serverName, const juce::String& clientName, Role role, int numChannels);
    ~JackTestClient();

    bool isOpen() const noexcept { return client != nullptr; }
    juce::String getName() const;

    /** The full names of the ports connected to each of this client's ports. */
    juce::StringArray getConnections() const;

    /** Player: plays the signal in a loop from the next cycle on. */
    void play (const juce::AudioBuffer<float>& signal);

    /** Recorder: records this many samples from the first cycle that brings any sound. */
    void recordFromFirstSound (int numSamples);

    bool isDone() const noexcept { return state.load() == done; }
    jack_nframes_t getStartFrame() const noexcept { return startFrame.load(); }
    const juce::AudioBuffer<float>& getAudio() const noexcept { return audio; }

    /** Cycles after the start whose frame time did not follow on from the previous one. */
    int getSkippedCycles() const noexcept { return skippedCycles.load(); }

private:
    enum State { idle, armed, running, done };

    static int processCallback (jack_nframes_t numFrames, void* self);
    void process (jack_nframes_t numFrames);
    void start();
    bool startsNow (jack_nframes_t numFrames) const;
    void playCycle (jack_nframes_t numFrames);
    void recordCycle (jack_nframes_t numFrames);
    float* portBuffer (size_t channel, jack_nframes_t numFrames) const;

    const Role role;
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> ports;
    juce::AudioBuffer<float> audio;
    std::atomic<int> state { idle };
    std::atomic<int> skippedCycles { 0 };
    std::atomic<jack_nframes_t> startFrame { 0 };
    jack_nframes_t nextFrame = 0;
    int position = 0;
};
