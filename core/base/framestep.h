// The time of the last frame in 1/65,536 s. The situation's frame function sets it once a
// frame from the clock; deferred tasks and timed world objects read it.
#pragma once
#include <cstdint>

extern std::int32_t frameStep;

constexpr std::int32_t kMaxFrameStep = 0x4000;  // 0.25 s

// Sets frameStep from two clock readings: the tick difference divided by 18; a step over
// 0.25 s, or not above 0, becomes 0.25 s.
void measureFrameStep(std::uint32_t previousTicks, std::uint32_t nowTicks);
