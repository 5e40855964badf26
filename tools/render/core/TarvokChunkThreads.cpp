/*
 * Passes the render's audio to its consumers through a ring of chunks. The render thread fills the
 * current chunk with write() and advance(), and publish() raises numPublished, which opens the
 * chunk to the tasks. Workers in work() take chunks through runReadyTask(), which publish() and
 * finish() also call while they wait. The mutex guards the counters, the busy marks and stopping;
 * framesFilled belongs to the render thread. A part-filled last chunk reaches the consumers
 * through finish().
 */
#include "TarvokChunkThreads.h"
#include "TarvokInterruptFlag.h"
#include "TarvokRenderFailure.h"

TarvokChunkThreads::TarvokChunkThreads (const std::vector<int>& channelsPerSignal, const std::vector<Feed>& feeds,
                                        int numThreads, int maxBlockSize)
{
    for (const auto& feed : feeds)
        tasks.push_back ({ feed });

    if (numThreads <= 0)
        return;

    // A chunk is handed over once it holds framesPerChunk; the last block may go past that.
    chunks.resize (numChunks);
    // The extra maxBlockSize frames hold the block that crosses the limit: blocks of 1000 frames
    // hand over at 66000, past 65536.
    for (auto& chunk : chunks)
        for (const auto numChannels : channelsPerSignal)
            chunk.signals.emplace_back (numChannels, framesPerChunk + maxBlockSize);

    // More threads than consumers would only wait. The destructor does not run for a
    // constructor that throws: the threads already started are stopped here.
    try
    {
        for (int thread = 0; thread < juce::jmin (numThreads, (int) tasks.size()); ++thread)
            threads.emplace_back ([this]
            {
                TarvokInterruptFlag::blockOnThisThread();
                work();
            });
    }
    catch (const std::system_error& error)
    {
        stopThreads();
        throw TarvokRenderFailure::threadNotStarted (error);
    }
}

TarvokChunkThreads::~TarvokChunkThreads()
{
    stopThreads();
}

void TarvokChunkThreads::stopThreads()
{
    {
        // Set under the mutex, so a worker between its check of stopping and its wait cannot miss
        // the wake-up.
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }
    changed.notify_all();

    for (auto& thread : threads)
        thread.join();
    // Leaves nothing to join when the destructor calls this again after finish().
    threads.clear();
}

void TarvokChunkThreads::write (int signal, const juce::AudioBuffer<float>& block, int numFrames)
{
    if (threads.empty())
    {
        for (auto& task : tasks)
            if (task.feed.signal == signal)
                task.feed.consumer->add (block, numFrames);
        return;
    }

    // Filled without the lock: the tasks take chunks below numPublished, and this one is not
    // published yet.
    auto& destination = chunkAt (numPublished).signals[(size_t) signal];
    for (int channel = 0; channel < destination.getNumChannels(); ++channel)
        destination.copyFrom (channel, framesFilled, block, channel, 0, numFrames);
}

void TarvokChunkThreads::advance (int numFrames)
{
    if (threads.empty())
        return;

    framesFilled += numFrames;
    if (framesFilled >= framesPerChunk)
        publish();
}

// Publishing chunk 3 makes numPublished 4, which maps to slot 0 again, so the wait lasts until
// chunk 0 has been taken by all its consumers.
void TarvokChunkThreads::publish()
{
    std::unique_lock<std::mutex> lock (mutex);
    chunkAt (numPublished).numFrames = framesFilled;
    chunkAt (numPublished).consumersLeft = tasks.size();
    ++numPublished;
    framesFilled = 0;
    changed.notify_all();

    // The next chunk to fill must be free of its last use; meanwhile, this thread helps.
    while (chunkAt (numPublished).consumersLeft > 0)
        if (! runReadyTask (lock))
            changed.wait (lock);
}

void TarvokChunkThreads::finish()
{
    if (threads.empty())
        return;

    if (framesFilled > 0)
        publish();

    {
        std::unique_lock<std::mutex> lock (mutex);
        while (! isDone())
            if (! runReadyTask (lock))
                changed.wait (lock);
    }

    stopThreads();
}

void TarvokChunkThreads::work()
{
    std::unique_lock<std::mutex> lock (mutex);
    while (! stopping)
        if (! runReadyTask (lock))
            changed.wait (lock);
}

// Expects the mutex held and returns with it held, but releases it while the consumer works. The
// busy mark keeps other threads off the same task meanwhile, so its chunks stay in order.
bool TarvokChunkThreads::runReadyTask (std::unique_lock<std::mutex>& lock)
{
    // The task furthest behind first: it holds up the oldest chunk.
    Task* next = nullptr;
    for (auto& task : tasks)
        if (! task.busy && task.nextChunk < numPublished && (next == nullptr || task.nextChunk < next->nextChunk))
            next = &task;

    if (next == nullptr)
        return false;

    next->busy = true;
    auto& chunk = chunkAt (next->nextChunk);
    lock.unlock();
    next->feed.consumer->add (chunk.signals[(size_t) next->feed.signal], chunk.numFrames);
    lock.lock();

    next->busy = false;
    ++next->nextChunk;
    // Counted down after add() has returned, so publish() cannot reuse the chunk while it is being
    // read.
    --chunk.consumersLeft;
    changed.notify_all();
    return true;
}

bool TarvokChunkThreads::isDone() const
{
    for (const auto& task : tasks)
        if (task.nextChunk < numPublished)
            return false;
    return true;
}
