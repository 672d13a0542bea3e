// The time of day as the rest of the program reads it between frames.
#pragma once

#include <cstdint>

// The day phase after the last simulation pass: 0 morning twilight, 1 day, 2 evening
// twilight, 3 night.
extern std::int32_t currentDayPhase;
