// A table of uniform random numbers that stays fixed for the whole flight.
#pragma once

// Uniform numbers in 0..1, filled when the situation starts.
constexpr int kRandomTableSize = 1024;
extern float randomTable[kRandomTableSize];
