/*
 * Worker threads draw job numbers from a shared counter, while run() waits on the calling thread,
 * walks the finished flags in order and calls whileWaiting. A failure is stored in its job's own
 * slot, and firstFailure keeps the lowest failed index, which tells later jobs to stop. Failures
 * are read only after the threads are joined, so the slots need no lock.
 */
#include "TarvokParallelJobs.h"
#include "TarvokInterruptFlag.h"
#include <thread>

TarvokParallelJobs::TarvokParallelJobs (size_t jobCount, int threadCount)
    : numJobs (jobCount),
      numThreads (juce::jlimit (1, juce::jmax (1, (int) jobCount), threadCount)),
      firstFailure (jobCount),
      finished (new std::atomic<bool>[jobCount]),
      failures (jobCount)
{
    for (size_t index = 0; index < numJobs; ++index)
        finished[index].store (false);
}

void TarvokParallelJobs::run (const Job& job, const std::function<void()>& whileWaiting)
{
    std::vector<std::thread> threads;
    threads.reserve ((size_t) numThreads); // a started thread is never dropped by a failed push_back
    auto joinAll = [&threads]
    {
        for (auto& thread : threads)
            if (thread.joinable())
                thread.join();
    };

    try
    {
        for (int thread = 0; thread < numThreads; ++thread)
            threads.push_back (startThread (job));

        // A finished job is passed without waiting; otherwise the wait ends after 100 ms at the
        // latest, so whileWaiting keeps being called during long jobs.
        for (size_t index = 0; index < numJobs;)
        {
            if (isFinished (index))
                ++index;
            else
                jobEnded.wait (100);
            whileWaiting();
        }

        joinAll();
        whileWaiting();
    }
    catch (...)
    {
        // Must come before the join, or the join would last until the remaining jobs had run.
        stopAll = true;
        joinAll();
        throw;
    }

    // firstFailure starts at the number of jobs, which stands for no failure.
    if (const auto failed = firstFailure.load(); failed < numJobs)
        throw *failures[failed];
}

std::thread TarvokParallelJobs::startThread (const Job& job)
{
    try
    {
        return std::thread ([this, &job]
        {
            TarvokInterruptFlag::blockOnThisThread();
            work (job);
        });
    }
    catch (const std::system_error& error)
    {
        throw TarvokRenderFailure::threadNotStarted (error);
    }
}

void TarvokParallelJobs::work (const Job& job)
{
    for (auto index = nextJob++; index < numJobs; index = nextJob++)
    {
        if (! shouldStop (index))
        {
            try
            {
                job (index);
            }
            catch (const TarvokRenderFailure& failure)
            {
                recordFailure (index, failure);
            }
            catch (const std::exception& error)
            {
                recordFailure (index, TarvokRenderFailure::file (error.what()));
            }
        }

        // Set for failed and skipped jobs too, or the loop in run() would never get past them.
        finished[index].store (true);
        jobEnded.signal();
    }
}

void TarvokParallelJobs::recordFailure (size_t index, const TarvokRenderFailure& failure)
{
    failures[index].emplace (failure);

    auto earliest = firstFailure.load();
    // A failed exchange reloads the current value. If jobs 2 and 4 fail together and 2 is stored
    // first, 4 sees 2 and gives up.
    while (index < earliest && ! firstFailure.compare_exchange_weak (earliest, index))
    {
    }
}

bool TarvokParallelJobs::shouldStop (size_t index) const noexcept
{
    // Strictly less: after job 3 fails, jobs 0 to 2 carry on and 4 onwards stop.
    return stopAll.load (std::memory_order_relaxed) || firstFailure.load (std::memory_order_relaxed) < index;
}

bool TarvokParallelJobs::isFinished (size_t index) const noexcept
{
    return finished[index].load();
}
