#pragma once

/**
    Catches calls that must never happen on an audio thread: allocation and release of
    memory, mutex locks, condition waits, sleeps and blocking file or pipe I/O.

    The program that links RealtimeGuard.cpp replaces those functions with checking
    versions that forward to the C library. A thread inside a Scope that makes such a
    call gets the call's name and stack trace printed to stderr, and then either aborts
    or has the call counted (see Response). Other threads are never affected.

    In a build with AddressSanitizer or ThreadSanitizer the sanitizer owns the allocator,
    so allocations are caught through its allocation hooks instead; ThreadSanitizer does
    not call them for realloc or the aligned forms, which only the plain build catches.
*/
class RealtimeGuard
{
public:
    enum class Response
    {
        countViolations,    ///< print the stack, count the call and let it proceed
        abortProgram        ///< print the stack and abort
    };

    /** Marks the calling thread as real-time for the lifetime of the object. Nests. */
    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope() noexcept;

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };

    static void setResponse (Response newResponse) noexcept;
    static int getViolationCount() noexcept;
    /** Name of the first forbidden call since the last reset, e.g. "malloc"; empty if
        there was none. Under a sanitizer every allocation is named "allocation" and every
        release "release". */
    static const char* getFirstViolation() noexcept;
    static void resetViolations() noexcept;
    /** False under a sanitizer, which reports allocations without the function's name. */
    static bool namesAllocationFunctions() noexcept;

    /** Called by the replaced functions: reports the call if the calling thread is real-time. */
    static void checkCall (const char* functionName) noexcept;
};
