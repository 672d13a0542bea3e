// The time of the last frame in 1/65,536 s. The situation's frame measures it once a frame
// from the clock; deferred tasks and timed world objects read it.
#pragma once
#include <cstdint>

extern std::int32_t frameStep;

constexpr std::int32_t kMaxFrameStep = 0x4000;  // 0.25 s
