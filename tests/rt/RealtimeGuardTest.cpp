/*
 * Checks that RealtimeGuard reports forbidden calls made while a Scope is open and stays silent
 * about them otherwise. A table of calls, each split into set-up, call and tear-down, drives two
 * tests: one opens a Scope around the middle step alone, the other opens none. The steps hand
 * blocks and descriptors to each other through file-level variables, so they must run in order and
 * one entry at a time. Further tests cover a timed condition wait, nested regions with a second
 * thread, and the abort response.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include "RealtimeGuard.h"

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{
/** Keeps the optimiser from dropping an allocation whose result is never used. */
void keep (void* pointer)
{
    // The empty assembly takes the pointer as an operand and claims to touch memory, so the
    // compiler has to produce the pointer although no instruction is added.
    asm volatile ("" : : "g" (pointer) : "memory");
}

// Under a sanitizer the guard sees memory through the sanitizer's hooks, which name no
// function and which ThreadSanitizer does not call for realloc or aligned allocations.
enum class Kind { allocation, release, unhookedAllocation, named };

struct ForbiddenCall
{
    const char* name;
    Kind kind;
    std::function<void()> setUp;     // outside the region
    std::function<void()> call;      // inside the region
    std::function<void()> tearDown;  // outside the region

    // Without function names an unhookedAllocation may go unseen, so such entries are skipped
    // there; the other kinds are expected to be seen in both builds.
    bool isCaught() const { return kind != Kind::unhookedAllocation || RealtimeGuard::namesAllocationFunctions(); }

    const char* expectedName() const
    {
        // Locks, sleeps and file calls keep their own name in both builds. Where allocation
        // functions are not named, only a generic word is left: malloc becomes "allocation" and
        // free becomes "release". Ask only when isCaught() is true.
        if (kind == Kind::named || RealtimeGuard::namesAllocationFunctions())
            return name;

        return kind == Kind::allocation ? "allocation" : "release";
    }
};

// Filled by one step of an entry and released by a later step of the same entry, so two entries
// must not overlap.
void* pending = nullptr;
int fd = -1;
std::mutex mutex;
std::condition_variable condition;
juce::CriticalSection criticalSection;

void nothing() {}
void freePending() { std::free (pending); }
void deletePending() { delete static_cast<int*> (pending); }
void openDevNull() { fd = ::open ("/dev/null", O_RDWR); }
void closeDevNull() { ::close (fd); }

const std::vector<ForbiddenCall>& forbiddenCalls()
{
    // Built on the first call, which both tests make before any Scope opens, because filling the
    // vector allocates.
    static const std::vector<ForbiddenCall> calls {
        { "malloc", Kind::allocation, nothing, [] { pending = std::malloc (24); keep (pending); }, freePending },
        { "calloc", Kind::allocation, nothing, [] { pending = std::calloc (3, 8); keep (pending); }, freePending },
        { "realloc", Kind::unhookedAllocation, [] { pending = std::malloc (8); }, [] { pending = std::realloc (pending, 4096); keep (pending); }, freePending },
        { "aligned_alloc", Kind::unhookedAllocation, nothing, [] { pending = std::aligned_alloc (64, 128); keep (pending); }, freePending },
        { "posix_memalign", Kind::unhookedAllocation, nothing, [] { if (posix_memalign (&pending, 32, 64) != 0) pending = nullptr; keep (pending); }, freePending },
        { "free", Kind::release, [] { pending = std::malloc (24); keep (pending); }, [] { std::free (pending); }, nothing },
        { "operator new", Kind::allocation, nothing, [] { pending = new int (3); keep (pending); }, deletePending },
        { "operator new[]", Kind::allocation, nothing, [] { pending = new float[16]; keep (pending); }, [] { delete[] static_cast<float*> (pending); } },
        { "operator new", Kind::allocation, nothing, [] { pending = new (std::align_val_t (64)) double; keep (pending); },
          [] { ::operator delete (pending, std::align_val_t (64)); } },
        { "operator delete", Kind::release, [] { pending = new int (3); keep (pending); }, deletePending, nothing },
        { "pthread_mutex_lock", Kind::named, nothing, [] { mutex.lock(); mutex.unlock(); }, nothing },
        { "pthread_mutex_lock", Kind::named, nothing, [] { const juce::ScopedLock lock (criticalSection); }, nothing },
        { "usleep", Kind::named, nothing, [] { ::usleep (1); }, nothing },
        { "nanosleep", Kind::named, nothing, [] { juce::Thread::sleep (1); }, nothing },
        { "open", Kind::named, nothing, openDevNull, closeDevNull },
        { "write", Kind::named, openDevNull, [] { const char byte = 0; if (::write (fd, &byte, 1) < 0) FAIL(); }, closeDevNull },
        { "read", Kind::named, openDevNull, [] { char byte; if (::read (fd, &byte, 1) < 0) FAIL(); }, closeDevNull },
        { "close", Kind::named, openDevNull, closeDevNull, nothing },
    };
    return calls;
}

class RealtimeGuardTest : public ::testing::Test
{
protected:
    void SetUp() override    { RealtimeGuard::resetViolations(); }
    void TearDown() override { RealtimeGuard::resetViolations(); }
};
}

TEST_F (RealtimeGuardTest, EachForbiddenCallInsideARegionIsCaughtByName)
{
    for (const auto& forbidden : forbiddenCalls())
    {
        if (! forbidden.isCaught())
            continue;

        // Cleared for each entry, since the name of the first violation is compared and an earlier
        // entry's name would otherwise still stand.
        RealtimeGuard::resetViolations();
        forbidden.setUp();
        {
            // The Scope closes before tearDown runs, so releasing the block or descriptor is not
            // counted.
            RealtimeGuard::Scope realtime;
            forbidden.call();
        }
        forbidden.tearDown();

        // A lower bound, since one entry may make several calls: the mutex entry, for example,
        // both locks and unlocks.
        EXPECT_GE (RealtimeGuard::getViolationCount(), 1) << forbidden.name;
        EXPECT_STREQ (RealtimeGuard::getFirstViolation(), forbidden.expectedName());
    }
}

TEST_F (RealtimeGuardTest, TheSameCallsOutsideARegionPass)
{
    for (const auto& forbidden : forbiddenCalls())
    {
        forbidden.setUp();
        forbidden.call();
        forbidden.tearDown();
    }

    EXPECT_EQ (RealtimeGuard::getViolationCount(), 0) << RealtimeGuard::getFirstViolation();
}

TEST_F (RealtimeGuardTest, ConditionWaitWithTimeoutIsCaught)
{
    // Locked before the Scope opens; inside it, pthread_mutex_lock would be the first violation
    // and the name compared below would not match.
    std::unique_lock<std::mutex> lock (mutex);
    {
        RealtimeGuard::Scope realtime;
        // Nobody notifies, so the wait ends by its timeout or a spurious wake-up; its result does
        // not matter.
        condition.wait_for (lock, std::chrono::microseconds (10));
    }

    EXPECT_GE (RealtimeGuard::getViolationCount(), 1);
    EXPECT_STREQ (RealtimeGuard::getFirstViolation(), "pthread_cond_clockwait");
}

TEST_F (RealtimeGuardTest, RegionsNestAndBelongToOneThread)
{
    std::atomic<bool> otherInRegion { false }, mainDone { false };

    std::thread other ([&]
    {
        RealtimeGuard::Scope realtime;
        otherInRegion = true;
        while (! mainDone.load())
            ; // spinning is the one way to wait here without making a forbidden call
    });

    // Once this loop ends, the other thread is inside its Scope, so the allocation below is sure
    // to overlap that region.
    while (! otherInRegion.load())
        std::this_thread::yield();

    // The other thread is real-time; this one is not, so its allocation passes.
    auto* allowed = new int (1);
    keep (allowed);
    delete allowed;
    // Set only after the delete, which keeps the other thread in its region during both the
    // allocation and the release.
    mainDone = true;
    other.join();
    EXPECT_EQ (RealtimeGuard::getViolationCount(), 0);

    void* caught = nullptr;
    {
        RealtimeGuard::Scope outer;
        {
            // Opens and closes at once. A guard that kept a plain flag instead of a depth would be
            // cleared here and miss the malloc below.
            RealtimeGuard::Scope inner;
        }
        caught = std::malloc (1); // still inside the outer region
        keep (caught);
    }
    std::free (caught);

    // Exactly one: the malloc counts, while the free comes after the outer Scope has closed.
    EXPECT_EQ (RealtimeGuard::getViolationCount(), 1);
}

TEST (RealtimeGuardDeathTest, AbortModePrintsTheStackOfTheCall)
{
    // This style starts the test program afresh for the death test instead of only forking, which
    // suits a process that has already run threads.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // The statement runs in the child process, so the abort response set there does not reach
    // other tests. The pattern accepts both a named and a generic allocation.
    EXPECT_DEATH (
        {
            RealtimeGuard::setResponse (RealtimeGuard::Response::abortProgram);
            RealtimeGuard::Scope realtime;
            keep (new juce::String ("allocates"));
        },
        "Real-time violation: (operator new|allocation) on a real-time thread\\. Stack:.*tarvok_rt_tests");
}
