#pragma once

#include "TarvokChunkConsumer.h"
#include <condition_variable>
#include <mutex>
#include <thread>

/**
    Runs the meters and the writer beside a render. The render copies the blocks of its
    signals (input, output) into chunks; every consumer takes every chunk of its signal in
    order, on whichever of the threads is free, and the render's own thread lends a hand
    when all chunks are in use. With no threads of their own, the consumers take each
    block as it is written, on the render's thread.
*/
class TarvokChunkThreads
{
public:
    struct Feed
    {
        TarvokChunkConsumer* consumer;
        int signal; // index into the signals' channel counts
    };

    /** Throws a file failure if the system will not start a thread. */
    TarvokChunkThreads (const std::vector<int>& channelsPerSignal, const std::vector<Feed>& feeds, int numThreads, int maxBlockSize);

    /** Stops the threads, whether or not the consumers have taken everything. */
    ~TarvokChunkThreads();

    /** Hands over the first numFrames frames of a signal's block; once every signal's
        block is written, advance() moves on by numFrames. */
    void write (int signal, const juce::AudioBuffer<float>& block, int numFrames);
    void advance (int numFrames);

    /** Returns once every consumer has taken everything written; the threads end. */
    void finish();

    static constexpr int framesPerChunk = 65536, numChunks = 4;

private:
    struct Chunk
    {
        std::vector<juce::AudioBuffer<float>> signals;
        int numFrames = 0;
        size_t consumersLeft = 0;
    };

    struct Task
    {
        Feed feed;
        juce::int64 nextChunk = 0;
        bool busy = false;
    };

    void work();
    void stopThreads();
    bool runReadyTask (std::unique_lock<std::mutex>& lock);
    void publish();
    bool isDone() const;
    Chunk& chunkAt (juce::int64 index) { return chunks[(size_t) (index % numChunks)]; }

    std::vector<Chunk> chunks;
    std::vector<Task> tasks;
    juce::int64 numPublished = 0;
    int framesFilled = 0;
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread> threads;
};
