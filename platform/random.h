// The project's one random generator: the recurrence and range of the Windows C library
// that the simulation's data and logic assume (x = x * 214013 + 2531011, results 0..32767).
#pragma once
#include <cstdint>

namespace platform {

constexpr int randMax = 0x7FFF;

void seedRandom(std::uint32_t seed);
int nextRandom();  // 0..randMax
// The next value as a fraction 0..1, both ends included.
inline double nextRandomUnit() { return static_cast<double>(nextRandom()) / randMax; }

}  // namespace platform
