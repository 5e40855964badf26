/*
 * Feeds meters on the calling thread or, with worker threads, through chunks that one thread fills
 * and many read. For each block the caller passes every signal to write(), then calls advance()
 * once, and finish() at the end. publish() releases a filled chunk, and each task works through
 * the published chunks in order. The mutex guards the counters, while metersLeft tells when a
 * chunk may be filled again.
 */
#include "TarvokMeterThreads.h"
#include "TarvokInterruptFlag.h"

TarvokMeterThreads::TarvokMeterThreads (const std::vector<int>& channelsPerSignal, const std::vector<Meter>& meters,
                                        int numThreads, int maxBlockSize)
{
    for (const auto& meter : meters)
        tasks.push_back ({ meter });

    if (numThreads <= 0)
        return;

    // A chunk is handed over once it holds framesPerChunk; the last block may go past that.
    chunks.resize (numChunks);
    for (auto& chunk : chunks)
        for (const auto numChannels : channelsPerSignal)
            chunk.signals.emplace_back (numChannels, framesPerChunk + maxBlockSize);

    for (int thread = 0; thread < numThreads; ++thread)
        threads.emplace_back ([this]
        {
            TarvokInterruptFlag::blockOnThisThread();
            work();
        });
}

TarvokMeterThreads::~TarvokMeterThreads()
{
    stopThreads();
}

void TarvokMeterThreads::stopThreads()
{
    {
        // Set under the mutex, so no worker can miss it between testing it and starting to wait.
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }
    changed.notify_all();

    for (auto& thread : threads)
        thread.join();
    threads.clear();
}

void TarvokMeterThreads::write (int signal, const juce::AudioBuffer<float>& block, int numFrames)
{
    if (threads.empty())
    {
        for (auto& task : tasks)
            if (task.meter.signal == signal)
                task.meter.meter->add (block, numFrames);
        return;
    }

    // Needs no lock: publish() returned only once this chunk had no meters left, and tasks take
    // only chunks already published.
    auto& destination = chunkAt (numPublished).signals[(size_t) signal];
    for (int channel = 0; channel < destination.getNumChannels(); ++channel)
        destination.copyFrom (channel, framesFilled, block, channel, 0, numFrames);
}

void TarvokMeterThreads::advance (int numFrames)
{
    if (threads.empty())
        return;

    framesFilled += numFrames;
    if (framesFilled >= framesPerChunk)
        publish();
}

void TarvokMeterThreads::publish()
{
    std::unique_lock<std::mutex> lock (mutex);
    chunkAt (numPublished).numFrames = framesFilled;
    chunkAt (numPublished).metersLeft = tasks.size();
    ++numPublished;
    framesFilled = 0;
    changed.notify_all();

    // The next chunk to fill must be free of its last use; meanwhile, this thread meters too.
    while (chunkAt (numPublished).metersLeft > 0)
        if (! runReadyTask (lock))
            changed.wait (lock);
}

void TarvokMeterThreads::finish()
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

void TarvokMeterThreads::work()
{
    std::unique_lock<std::mutex> lock (mutex);
    while (! stopping)
        if (! runReadyTask (lock))
            changed.wait (lock);
}

bool TarvokMeterThreads::runReadyTask (std::unique_lock<std::mutex>& lock)
{
    // The task furthest behind first: it holds up the oldest chunk.
    Task* next = nullptr;
    // A busy task is passed over, so no meter runs on two threads at once or gets its chunks out
    // of order. With five chunks published and tasks at 3, 4 and 5, the one at 3 goes next; the
    // one at 5 has nothing to read yet.
    for (auto& task : tasks)
        if (! task.busy && task.nextChunk < numPublished && (next == nullptr || task.nextChunk < next->nextChunk))
            next = &task;

    if (next == nullptr)
        return false;

    next->busy = true;
    auto& chunk = chunkAt (next->nextChunk);
    // Other tasks can run while this meter works; its chunk cannot be refilled, as metersLeft
    // still counts this task.
    lock.unlock();
    next->meter.meter->add (chunk.signals[(size_t) next->meter.signal], chunk.numFrames);
    lock.lock();

    next->busy = false;
    ++next->nextChunk;
    --chunk.metersLeft;
    // Wakes the filling thread, which may be waiting for this chunk, and workers that can now take
    // this task's next one.
    changed.notify_all();
    return true;
}

bool TarvokMeterThreads::isDone() const
{
    for (const auto& task : tasks)
        if (task.nextChunk < numPublished)
            return false;
    return true;
}
