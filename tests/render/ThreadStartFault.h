#pragma once

/**
    While one lives, the threads of this program start only as many times as it allows,
    and every start after that fails as it does on a system out of threads or memory
    (pthread_create returns EAGAIN, std::thread throws std::system_error). The test
    program's own pthread_create stands in for the C library's to do it.
*/
class ThreadStartFault
{
public:
    explicit ThreadStartFault (int startsAllowed);
    ~ThreadStartFault();

    ThreadStartFault (const ThreadStartFault&) = delete;
    ThreadStartFault& operator= (const ThreadStartFault&) = delete;
};
