// The program's one running clock: ticks of 1/1,179,648 s (18 x 65,536), so a difference
// of two readings divided by 18 is in the frame step's unit of 1/65,536 s. The total is an
// unsigned 32-bit count that wraps after about 60.7 minutes; users take differences only.
#pragma once
#include <cstdint>

constexpr std::uint32_t kTicksPerSecond = 1179648;

void initTimer();
std::uint32_t readTicks();
void endTimerPeriod();
