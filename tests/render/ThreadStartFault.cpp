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

extern "C" int pthread_create (pthread_t* thread, const pthread_attr_t* attributes, void* (*start) (void*), void* argument) noexcept
{
    using Create = int (*) (pthread_t*, const pthread_attr_t*, void* (*) (void*), void*);
    static const auto create = reinterpret_cast<Create> (dlsym (RTLD_NEXT, "pthread_create"));

    if (armed && startsLeft-- <= 0)
        return EAGAIN;

    return create (thread, attributes, start, argument);
}
