#include "ThreadStartFault.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

namespace
{
    std::atomic<bool> armed { false };
    std::atomic<int> startsLeft { 0 };
}

ThreadStartFault::ThreadStartFault (int startsAllowed)
{
    startsLeft = startsAllowed;
    armed = true;
}

ThreadStartFault::~ThreadStartFault()
{
    armed = false;
}

using CreateThread = int (*) (pthread_t*, const pthread_attr_t*, void* (*) (void*), void*);

// The sanitizers' runtimes define pthread_create as a weak alias of their own interceptor, which
// this definition replaces: threads started past it would be unknown to them.
extern "C" int __interceptor_pthread_create (pthread_t*, const pthread_attr_t*, void* (*) (void*), void*) __attribute__ ((weak));

extern "C" int pthread_create (pthread_t* thread, const pthread_attr_t* attributes, void* (*start) (void*), void* argument) noexcept
{
    static const auto create = __interceptor_pthread_create != nullptr
                                   ? &__interceptor_pthread_create
                                   : reinterpret_cast<CreateThread> (dlsym (RTLD_NEXT, "pthread_create"));

    if (armed && startsLeft-- <= 0)
        return EAGAIN;

    return create (thread, attributes, start, argument);
}
