/*
 * Replaces the C library's allocation, lock, wait, sleep and I/O functions, and the global
 * operator new and delete, for the program it is linked into. A replacement asks checkCall whether
 * the calling thread is inside a Scope, then forwards to the real function. The memory functions
 * forward to glibc's internal names, the others through slots filled by dlsym before main. A
 * per-thread depth decides whether a call is a violation, while the violation count, the first
 * name and the chosen response are shared by the whole process. Under a sanitizer the memory
 * replacements drop out and allocation hooks feed checkCall instead.
 */
#include "RealtimeGuard.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // GCC announces its sanitizers through these macros, Clang through __has_feature below.
 #define TARVOK_SANITIZER_OWNS_ALLOCATOR 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  // The feature test sits in a nested #if because a preprocessor that lacks __has_feature could
  // not parse it in the same condition as the defined() check.
  #define TARVOK_SANITIZER_OWNS_ALLOCATOR 1
 #endif
#endif

#if TARVOK_SANITIZER_OWNS_ALLOCATOR
 #include <sanitizer/allocator_interface.h>
#endif

namespace
{
    // Plain thread_local ints live in the executable's static TLS block: reading them
    // needs no allocation, so the replaced malloc may read them even during start-up.
    thread_local int realtimeDepth = 0;
    // Set while this thread prints a report. Being per thread, it does not hide a violation that
    // another thread makes at the same moment.
    thread_local bool reporting = false;

    std::atomic<int> violationCount { 0 };
    constexpr const char* noViolation = "";
    // Holds the caller's pointer, not a copy of the text, so names passed to checkCall must live
    // as long as the program. The callers here pass string literals.
    std::atomic<const char*> firstViolation { noViolation };
    std::atomic<RealtimeGuard::Response> response { RealtimeGuard::Response::countViolations };

    void writeToStderr (const char* text) noexcept
    {
        // This lands in the replaced write() below, whose checkCall returns at once because
        // reporting is already set. Without that flag a report would trigger another report.
        if (::write (STDERR_FILENO, text, std::strlen (text)) < 0)
            return; // nothing sensible to do when stderr is gone
    }

    void reportViolation (const char* functionName) noexcept
    {
        writeToStderr ("\n*** Real-time violation: ");
        writeToStderr (functionName);
        writeToStderr (" on a real-time thread. Stack:\n");

        void* frames[64];
        // The _fd form writes the symbols straight to the descriptor, where backtrace_symbols()
        // would return a malloc'ed array. Stacks deeper than 64 frames are cut off at the outer
        // end.
        backtrace_symbols_fd (frames, backtrace (frames, 64), STDERR_FILENO);
    }

    // Declared early because get() needs it, while its definition has to follow the slots it
    // lists.
    void resolveAllRealFunctions() noexcept;

    /** Where a replaced function forwards to: a sanitizer's interceptor when there is one
        (it must keep seeing the calls to model locks and file descriptors), otherwise the
        C library's definition. dlsym() allocates, so all of them are looked up together
        before main() starts, never on the first call inside a real-time region. */
    class RealFunctionSlot
    {
    public:
        // The constexpr constructor lets the slots be initialised at compile time, so they are
        // usable by calls that arrive before any dynamic initialiser has run. The name is kept as
        // a pointer and must outlive the slot.
        constexpr explicit RealFunctionSlot (const char* nameToUse) : name (nameToUse) {}

        void resolve() const noexcept
        {
            // The longest name used here, pthread_mutex_timedlock, has 23 characters; with the 14
            // of the prefix and the terminator it takes 38 bytes.
            char interceptorName[128];
            std::snprintf (interceptorName, sizeof (interceptorName), "__interceptor_%s", name);
            auto* found = dlsym (RTLD_DEFAULT, interceptorName);
            // RTLD_NEXT searches only the objects after this one, so it skips the replacement of
            // the same name. With RTLD_DEFAULT the look-up could return the replacement itself,
            // which would then call itself without end.
            address.store (found != nullptr ? found : dlsym (RTLD_NEXT, name));
        }

    protected:
        void* get() const noexcept
        {
            // Only calls made while other libraries start up can arrive before the look-up.
            if (address.load (std::memory_order_relaxed) == nullptr)
                resolveAllRealFunctions();

            // Relaxed order is enough: the address is the only thing handed over, and threads that
            // resolve at the same time store the same value.
            return address.load (std::memory_order_relaxed);
        }

    private:
        const char* name;
        // Mutable because the slots are constexpr objects, and hence const, yet are filled at run
        // time.
        mutable std::atomic<void*> address { nullptr };
    };

    // Adds the call signature to a slot. Function must match the C declaration exactly, since the
    // cast in the call operator hides any mismatch from the compiler.
    template <typename Function>
    class RealFunction : public RealFunctionSlot
    {
    public:
        using RealFunctionSlot::RealFunctionSlot;

        template <typename... Args>
        auto operator() (Args... args) const { return reinterpret_cast<Function> (get()) (args...); }
    };

   #if TARVOK_SANITIZER_OWNS_ALLOCATOR
    // The hooks receive no function name, so all allocations share one label;
    // namesAllocationFunctions() tells tests not to expect "malloc" or "operator new" here.
    void onAllocation (const volatile void*, size_t) { RealtimeGuard::checkCall ("allocation"); }
    void onRelease (const volatile void*)            { RealtimeGuard::checkCall ("release"); }
   #endif

    /** Runs before main: looks up the forwarded functions, loads the unwinder that
        backtrace() needs (dlopen allocates, which must not first happen inside a report)
        and, under a sanitizer, registers the allocation hooks. */
    __attribute__ ((constructor)) void prepareGuard()
    {
        resolveAllRealFunctions();
        void* frame[1];
        backtrace (frame, 1);

       #if TARVOK_SANITIZER_OWNS_ALLOCATOR
        __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
       #endif
    }
}

// A counter rather than a flag, so that leaving an inner Scope keeps the outer one in force: 0, 1,
// 2, then 1, 0. A Scope must end on the thread that created it, because both ends touch the
// calling thread's own counter.
RealtimeGuard::Scope::Scope() noexcept   { ++realtimeDepth; }
RealtimeGuard::Scope::~Scope() noexcept  { --realtimeDepth; }

// Read afresh at each violation, so a change applies to all threads from their next report on.
void RealtimeGuard::setResponse (Response newResponse) noexcept { response.store (newResponse); }
int RealtimeGuard::getViolationCount() noexcept                  { return violationCount.load(); }
const char* RealtimeGuard::getFirstViolation() noexcept          { return firstViolation.load(); }

bool RealtimeGuard::namesAllocationFunctions() noexcept
{
   #if TARVOK_SANITIZER_OWNS_ALLOCATOR
    return false;
   #else
    return true;
   #endif
}

// The count and the name are cleared in two separate steps. Call this while no other thread can
// report, so that the two keep describing the same calls.
void RealtimeGuard::resetViolations() noexcept
{
    violationCount.store (0);
    firstViolation.store (noViolation);
}

// Runs before the real function, so in counting mode the forbidden call still goes ahead
// afterwards. Outside a Scope it costs two thread-local reads at most. Calls made by the report
// itself return here early and are not counted, so one forbidden call adds exactly one.
void RealtimeGuard::checkCall (const char* functionName) noexcept
{
    if (realtimeDepth == 0 || reporting)
        return;

    // The report itself writes, unwinds and may allocate: none of that may land here again.
    reporting = true;
    reportViolation (functionName);
    auto expected = noViolation;
    // Compares addresses, not text: the exchange succeeds only while noViolation is still stored.
    // If "malloc" and then "free" are reported, the name stays "malloc" and the count becomes 2.
    firstViolation.compare_exchange_strong (expected, functionName);
    violationCount.fetch_add (1);

    if (response.load() == Response::abortProgram)
        std::abort();

    reporting = false;
}

//==============================================================================
// Memory. Without a sanitizer the C library's allocator is called by its internal
// names, so that malloc and free stay one matched pair and nothing recurses.
#if ! TARVOK_SANITIZER_OWNS_ALLOCATOR
extern "C"
{
// glibc exports these names but has no public header for them, so they are declared by hand and
// must keep the signatures of the public functions.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size) noexcept
{
    RealtimeGuard::checkCall ("malloc");
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    RealtimeGuard::checkCall ("calloc");
    return __libc_calloc (count, size);
}

// Checked even for a null pointer or a shrinking block, unlike free(), as the allocator is entered
// either way.
void* realloc (void* pointer, size_t size) noexcept
{
    RealtimeGuard::checkCall ("realloc");
    return __libc_realloc (pointer, size);
}

void* reallocarray (void* pointer, size_t count, size_t size) noexcept
{
    RealtimeGuard::checkCall ("reallocarray");
    size_t total = 0;

    // Guards against a product that wraps round. With a 64-bit size_t, 2^61 elements of 8 bytes
    // make 2^64, which would wrap to 0; the call fails with ENOMEM instead and leaves the old
    // block untouched.
    if (__builtin_mul_overflow (count, size, &total))
    {
        errno = ENOMEM;
        return nullptr;
    }

    return __libc_realloc (pointer, total);
}

void free (void* pointer) noexcept
{
    // Releasing nothing touches no allocator; JUCE's containers do it in destructors.
    if (pointer != nullptr)
        RealtimeGuard::checkCall ("free");

    __libc_free (pointer);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    RealtimeGuard::checkCall ("memalign");
    return __libc_memalign (alignment, size);
}

// Shares memalign's allocator call but reports its own name, so a test can tell which function was
// used.
void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    RealtimeGuard::checkCall ("aligned_alloc");
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    RealtimeGuard::checkCall ("posix_memalign");

    // Alignment must be a multiple of the pointer size and a power of two. With 8-byte pointers, 4
    // fails the first test; 24 passes it but fails the second, as 24 & 23 is 16; 64 passes both.
    // Errors are returned as codes, and *result is written only on success.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    auto* memory = __libc_memalign (alignment, size);

    if (memory == nullptr)
        return ENOMEM;

    *result = memory;
    return 0;
}

void* valloc (size_t size) noexcept
{
    RealtimeGuard::checkCall ("valloc");
    return __libc_memalign ((size_t) sysconf (_SC_PAGESIZE), size);
}

void* pvalloc (size_t size) noexcept
{
    RealtimeGuard::checkCall ("pvalloc");
    const auto page = (size_t) sysconf (_SC_PAGESIZE);
    // Rounds up to whole pages: with 4096-byte pages, 5000 gives 9095 / 4096 = 2 pages, so 8192
    // bytes, while 4096 stays at one page.
    return __libc_memalign (page, (size + page - 1) / page * page);
}
}

namespace
{
    // Shared by the forms of operator new. It calls the __libc_ functions directly, so that one
    // new expression is reported once, as "operator new", and not a second time as "malloc".
    void* allocateOrThrow (size_t size, size_t alignment)
    {
        for (;;)
        {
            // Alignments up to max_align_t (16 on x86-64) are met by malloc itself; 64, say, needs
            // memalign. A size of 0 becomes 1 because operator new must return a non-null pointer
            // on success.
            auto* memory = alignment > alignof (std::max_align_t) ? __libc_memalign (alignment, size)
                                                                  : __libc_malloc (size == 0 ? 1 : size);
            if (memory != nullptr)
                return memory;

            // Fetched on each pass, because a new-handler may free some memory, install another
            // handler or remove itself. The loop ends with memory, with bad_alloc once no handler
            // is left, or with whatever the handler throws.
            auto handler = std::get_new_handler();

            if (handler == nullptr)
                throw std::bad_alloc();

            handler();
        }
    }

    // Catches everything, including what a new-handler throws: an exception leaving this noexcept
    // function would terminate the program.
    void* allocateOrNull (size_t size, size_t alignment) noexcept
    {
        try
        {
            return allocateOrThrow (size, alignment);
        }
        catch (...)
        {
            return nullptr;
        }
    }

    // Behind all forms of operator delete, which therefore share one reported name, even for
    // arrays. Deleting null is not a violation.
    void release (void* pointer) noexcept
    {
        if (pointer != nullptr)
            RealtimeGuard::checkCall ("operator delete");

        __libc_free (pointer);
    }

    constexpr auto defaultAlignment = alignof (std::max_align_t);
}

void* operator new (size_t size)
{
    RealtimeGuard::checkCall ("operator new");
    return allocateOrThrow (size, defaultAlignment);
}

void* operator new[] (size_t size)
{
    RealtimeGuard::checkCall ("operator new[]");
    return allocateOrThrow (size, defaultAlignment);
}

void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    RealtimeGuard::checkCall ("operator new");
    return allocateOrNull (size, defaultAlignment);
}

void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    RealtimeGuard::checkCall ("operator new[]");
    return allocateOrNull (size, defaultAlignment);
}

// The aligned forms are chosen by the compiler for types aligned beyond the default of operator
// new; their alignment is passed on instead of defaultAlignment.
void* operator new (size_t size, std::align_val_t alignment)
{
    RealtimeGuard::checkCall ("operator new");
    return allocateOrThrow (size, (size_t) alignment);
}

void* operator new[] (size_t size, std::align_val_t alignment)
{
    RealtimeGuard::checkCall ("operator new[]");
    return allocateOrThrow (size, (size_t) alignment);
}

void* operator new (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    RealtimeGuard::checkCall ("operator new");
    return allocateOrNull (size, (size_t) alignment);
}

void* operator new[] (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    RealtimeGuard::checkCall ("operator new[]");
    return allocateOrNull (size, (size_t) alignment);
}

// Size and alignment can be ignored below because blocks from __libc_malloc and __libc_memalign
// are both released by __libc_free. The new and delete forms must stay replaced together, so that
// both ends use the same allocator.
void operator delete (void* pointer) noexcept                                           { release (pointer); }
void operator delete[] (void* pointer) noexcept                                         { release (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept                    { release (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept                  { release (pointer); }
void operator delete (void* pointer, size_t) noexcept                                   { release (pointer); }
void operator delete[] (void* pointer, size_t) noexcept                                 { release (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept                         { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept                       { release (pointer); }
void operator delete (void* pointer, size_t, std::align_val_t) noexcept                 { release (pointer); }
void operator delete[] (void* pointer, size_t, std::align_val_t) noexcept               { release (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept   { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
#endif

//==============================================================================
// Locks, waits, sleeps and file or pipe I/O.
namespace
{
    // A new slot must also be added to the list in resolveAllRealFunctions(). Left out, its
    // address would stay null and the first forwarded call would jump to it.
    constexpr RealFunction<int (*) (pthread_mutex_t*)> realMutexLock { "pthread_mutex_lock" };
    constexpr RealFunction<int (*) (pthread_mutex_t*, const timespec*)> realMutexTimedLock { "pthread_mutex_timedlock" };
    constexpr RealFunction<int (*) (pthread_rwlock_t*)> realReadLock { "pthread_rwlock_rdlock" };
    constexpr RealFunction<int (*) (pthread_rwlock_t*)> realWriteLock { "pthread_rwlock_wrlock" };
    constexpr RealFunction<int (*) (pthread_cond_t*, pthread_mutex_t*)> realCondWait { "pthread_cond_wait" };
    constexpr RealFunction<int (*) (pthread_cond_t*, pthread_mutex_t*, const timespec*)> realCondTimedWait { "pthread_cond_timedwait" };
    constexpr RealFunction<int (*) (pthread_cond_t*, pthread_mutex_t*, clockid_t, const timespec*)> realCondClockWait { "pthread_cond_clockwait" };
    constexpr RealFunction<int (*) (pthread_t, void**)> realJoin { "pthread_join" };
    constexpr RealFunction<int (*) (sem_t*)> realSemWait { "sem_wait" };
    constexpr RealFunction<int (*) (sem_t*, const timespec*)> realSemTimedWait { "sem_timedwait" };
    constexpr RealFunction<int (*) (useconds_t)> realUsleep { "usleep" };
    constexpr RealFunction<unsigned int (*) (unsigned int)> realSleep { "sleep" };
    constexpr RealFunction<int (*) (const timespec*, timespec*)> realNanosleep { "nanosleep" };
    constexpr RealFunction<int (*) (clockid_t, int, const timespec*, timespec*)> realClockNanosleep { "clock_nanosleep" };
    constexpr RealFunction<ssize_t (*) (int, void*, size_t)> realRead { "read" };
    constexpr RealFunction<ssize_t (*) (int, const void*, size_t)> realWrite { "write" };
    // The open family keeps the "..." in its pointer types, because a variadic function has to be
    // called through a variadic type.
    constexpr RealFunction<int (*) (const char*, int, ...)> realOpen { "open" };
    constexpr RealFunction<int (*) (const char*, int, ...)> realOpen64 { "open64" };
    constexpr RealFunction<int (*) (int, const char*, int, ...)> realOpenAt { "openat" };
    constexpr RealFunction<int (*) (int)> realClose { "close" };
    constexpr RealFunction<FILE* (*) (const char*, const char*)> realFopen { "fopen" };
    constexpr RealFunction<size_t (*) (const void*, size_t, size_t, FILE*)> realFwrite { "fwrite" };
    constexpr RealFunction<int (*) (pollfd*, nfds_t, int)> realPoll { "poll" };
    constexpr RealFunction<int (*) (int, fd_set*, fd_set*, fd_set*, timeval*)> realSelect { "select" };

    void resolveAllRealFunctions() noexcept
    {
        const RealFunctionSlot* const all[] = {
            &realMutexLock, &realMutexTimedLock, &realReadLock, &realWriteLock, &realCondWait, &realCondTimedWait,
            &realCondClockWait, &realJoin, &realSemWait, &realSemTimedWait, &realUsleep, &realSleep, &realNanosleep,
            &realClockNanosleep, &realRead, &realWrite, &realOpen, &realOpen64, &realOpenAt, &realClose, &realFopen,
            &realFwrite, &realPoll, &realSelect
        };

        for (auto* function : all)
            function->resolve();
    }

    /** The optional third argument of open(): only present when a file may be created. */
    mode_t modeArgument (int flags, va_list args) noexcept
    {
        // O_TMPFILE is made of several bits and includes O_DIRECTORY, so the whole mask is
        // compared. A mere non-zero test would take a plain O_DIRECTORY open for a creating one
        // and read an argument the caller never passed.
        const auto creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
        return creates ? va_arg (args, mode_t) : 0;
    }
}

// These replacements check first and forward last, so the return value and errno the caller sees
// are those of the real function. C linkage gives them the library's symbol names.
extern "C"
{
// A try-lock, which does not wait, has no replacement here. This one reports even when the mutex
// is free, since the check comes before the lock is tried.
int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    RealtimeGuard::checkCall ("pthread_mutex_lock");
    return realMutexLock (mutex);
}

int pthread_mutex_timedlock (pthread_mutex_t* mutex, const timespec* deadline) noexcept
{
    RealtimeGuard::checkCall ("pthread_mutex_timedlock");
    return realMutexTimedLock (mutex, deadline);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept
{
    RealtimeGuard::checkCall ("pthread_rwlock_rdlock");
    return realReadLock (lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept
{
    RealtimeGuard::checkCall ("pthread_rwlock_wrlock");
    return realWriteLock (lock);
}

// Not noexcept, unlike the lock functions: waiting is a cancellation point, and glibc cancels a
// thread by unwinding its stack, which must be able to pass through this frame.
int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    RealtimeGuard::checkCall ("pthread_cond_wait");
    return realCondWait (condition, mutex);
}

int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const timespec* deadline)
{
    RealtimeGuard::checkCall ("pthread_cond_timedwait");
    return realCondTimedWait (condition, mutex, deadline);
}

int pthread_cond_clockwait (pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock, const timespec* deadline)
{
    RealtimeGuard::checkCall ("pthread_cond_clockwait");
    return realCondClockWait (condition, mutex, clock, deadline);
}

int pthread_join (pthread_t thread, void** result)
{
    RealtimeGuard::checkCall ("pthread_join");
    return realJoin (thread, result);
}

int sem_wait (sem_t* semaphore)
{
    RealtimeGuard::checkCall ("sem_wait");
    return realSemWait (semaphore);
}

int sem_timedwait (sem_t* semaphore, const timespec* deadline)
{
    RealtimeGuard::checkCall ("sem_timedwait");
    return realSemTimedWait (semaphore, deadline);
}

int usleep (useconds_t microseconds)
{
    RealtimeGuard::checkCall ("usleep");
    return realUsleep (microseconds);
}

// Passes on the seconds left unslept when a signal cuts the sleep short.
unsigned int sleep (unsigned int seconds)
{
    RealtimeGuard::checkCall ("sleep");
    return realSleep (seconds);
}

int nanosleep (const timespec* duration, timespec* remaining)
{
    RealtimeGuard::checkCall ("nanosleep");
    return realNanosleep (duration, remaining);
}

int clock_nanosleep (clockid_t clock, int flags, const timespec* duration, timespec* remaining)
{
    RealtimeGuard::checkCall ("clock_nanosleep");
    return realClockNanosleep (clock, flags, duration, remaining);
}

// Checked whatever the descriptor is: a non-blocking one is reported as well.
ssize_t read (int fd, void* data, size_t size)
{
    RealtimeGuard::checkCall ("read");
    return realRead (fd, data, size);
}

ssize_t write (int fd, const void* data, size_t size)
{
    RealtimeGuard::checkCall ("write");
    return realWrite (fd, data, size);
}

int open (const char* path, int flags, ...)
{
    RealtimeGuard::checkCall ("open");
    va_list args;
    va_start (args, flags);
    const auto mode = modeArgument (flags, args);
    va_end (args);
    // The mode is always passed on; it is 0 when the flags create nothing, and open() then ignores
    // it.
    return realOpen (path, flags, mode);
}

// A symbol of its own, to which code built for 64-bit file offsets may bind, so replacing open()
// alone would miss those calls.
int open64 (const char* path, int flags, ...)
{
    RealtimeGuard::checkCall ("open64");
    va_list args;
    va_start (args, flags);
    const auto mode = modeArgument (flags, args);
    va_end (args);
    return realOpen64 (path, flags, mode);
}

int openat (int directory, const char* path, int flags, ...)
{
    RealtimeGuard::checkCall ("openat");
    va_list args;
    va_start (args, flags);
    const auto mode = modeArgument (flags, args);
    va_end (args);
    return realOpenAt (directory, path, flags, mode);
}

int close (int fd)
{
    RealtimeGuard::checkCall ("close");
    return realClose (fd);
}

FILE* fopen (const char* path, const char* mode)
{
    RealtimeGuard::checkCall ("fopen");
    return realFopen (path, mode);
}

// Reported even if the data would only reach the stream's buffer, because stdio takes the stream's
// lock and may flush at any call.
size_t fwrite (const void* data, size_t size, size_t count, FILE* stream)
{
    RealtimeGuard::checkCall ("fwrite");
    return realFwrite (data, size, count, stream);
}

// A timeout of 0 returns at once but is still reported; the arguments play no part in the check.
int poll (pollfd* fds, nfds_t count, int timeoutMs)
{
    RealtimeGuard::checkCall ("poll");
    return realPoll (fds, count, timeoutMs);
}

int select (int count, fd_set* readSet, fd_set* writeSet, fd_set* errorSet, timeval* timeout)
{
    RealtimeGuard::checkCall ("select");
    return realSelect (count, readSet, writeSet, errorSet, timeout);
}
}
