// The calling thread's processor time, its system calls included: while the thread waits for a
// core that other work on the machine holds, this clock stands still.
#pragma once

#include <ctime>

inline double threadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}
