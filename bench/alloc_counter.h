// Counts every allocation of the benchmark program (bench/alloc_counter.cpp replaces the
// program's operator new), so a benchmark can show that its timed work allocates nothing.
#pragma once
#include <atomic>

extern std::atomic<long long> allocationCount;
