/*
 * Holds the state shared by the frame loop and its readers, and a replaceable tick source that is
 * never null.
 */
#include "core/sim/frameclock.h"

#include "wincore/clock.h"

std::int32_t inFrame = 0;
std::int32_t totalTime = 0;
std::int32_t soundsSuspended = 0;
std::int32_t debugPause = 0;
std::int32_t debugSingleStep = 0;
std::int32_t leavingFlight = 0;
SFrameRateSamples frameRateSamples;
float smoothedFrameRate = 0.0f;

namespace {

FrameClock frameClock = readTicks;

}  // namespace

void setFrameClock(FrameClock clock) { frameClock = clock ? clock : readTicks; }

std::uint32_t readFrameClock() { return frameClock(); }
