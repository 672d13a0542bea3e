// The frame's clock and pause state: whether a flight's frame loop runs, the summed frame
// steps, the debug pause, the frame rates of the last frames and the clock the step is
// measured with. Set by the situation's frame; read by whatever only needs to know the time.
#pragma once

#include <cstdint>

// 1 from the start of runFrame until the flight's frame loop ends.
extern std::int32_t inFrame;
// The sum of the frame steps (1/65,536 s).
extern std::int32_t totalTime;
// Set when the frame loop ends; the frame clears it.
extern std::int32_t soundsSuspended;
// The vehicle's debug keys: while debugPause is set the simulation pass runs only when
// debugSingleStep is set, which it then clears.
extern std::int32_t debugPause;
extern std::int32_t debugSingleStep;
// Set by the shell while the program leaves the flight: the world singletons are not
// created anew and the next frame is skipped.
extern std::int32_t leavingFlight;

// The last 100 frame rates and their smoothed values; `start` is the oldest sample.
struct SFrameRateSamples {
    static constexpr int kSize = 100;
    float rate[kSize] = {};
    float smoothed[kSize] = {};
    std::int32_t count = 0;
    std::int32_t start = 0;
};
extern SFrameRateSamples frameRateSamples;
extern float smoothedFrameRate;

// The clock the frame measures its step with (ticks of 1/1,179,648 s). Null puts the
// program's clock back.
using FrameClock = std::uint32_t (*)();
void setFrameClock(FrameClock clock);
std::uint32_t readFrameClock();
