#include "core/base/framestep.h"

std::int32_t frameStep = 0;

void measureFrameStep(std::uint32_t previousTicks, std::uint32_t nowTicks) {
    const auto step = static_cast<std::int64_t>(static_cast<std::uint32_t>(nowTicks - previousTicks) / 18u);
    frameStep = step <= 0 || step > kMaxFrameStep ? kMaxFrameStep : static_cast<std::int32_t>(step);
}
