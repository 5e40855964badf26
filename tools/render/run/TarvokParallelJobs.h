#pragma once

#include "TarvokRenderFailure.h"
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

/**
    Runs numbered jobs on a few threads, taken in order, and ends as the same jobs run
    one after the other would: when job k fails, the jobs before it still finish, the
    ones after it stop or never start, and k's failure is the one rethrown.
*/
class TarvokParallelJobs
{
public:
    using Job = std::function<void (size_t index)>;

    TarvokParallelJobs (size_t numJobs, int numThreads);

    /** Runs every job and calls `whileWaiting` on this thread about ten times a second
        and once more at the end. Rethrows the failure of the first job that failed, or
        what `whileWaiting` threw, or a file failure for a thread the system would not
        start, once every thread has stopped. */
    void run (const Job& job, const std::function<void()>& whileWaiting);

    /** For a running job: true once a job before it has failed, so it should stop. */
    bool shouldStop (size_t index) const noexcept;

    bool isFinished (size_t index) const noexcept;

private:
    /** Throws a render failure if the system will not start the thread. */
    std::thread startThread (const Job& job);
    void work (const Job& job);
    void recordFailure (size_t index, const TarvokRenderFailure& failure);

    const size_t numJobs;
    const int numThreads;
    std::atomic<size_t> nextJob { 0 }, firstFailure;
    std::atomic<bool> stopAll { false };
    std::unique_ptr<std::atomic<bool>[]> finished;
    std::vector<std::optional<TarvokRenderFailure>> failures;
    juce::WaitableEvent jobEnded;
};
