// A knob held down with the mouse (a course, card or heading-marker knob) steps faster the
// longer it is held: the first step comes 1/8 s after the press, later ones 1/2 s apart less
// the time held (never faster than 1/8 s), and the step grows by one degree for each half
// second held, up to 12. Times in 1/65536 s.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/base/framestep.h"

inline constexpr std::int32_t kHeldKnobFirstRepeat = 8192;
inline constexpr std::int32_t kHeldKnobStepTime = 32768;
inline constexpr std::int32_t kHeldKnobLargestStep = 12;

// The press: the countdown to the first step starts and nothing is held yet.
inline void pressHeldKnob(std::int32_t& repeat, std::int32_t& hold) {
    repeat = kHeldKnobFirstRepeat;
    hold = 0;
}

// One frame of the hold: the frame counts to the time held; 0 while the countdown runs, else
// the step in degrees, the countdown then started again. Counting only the frames that step
// would leave a knob held for a second two degrees further: too slow to be seen turning.
inline std::int32_t heldKnobStep(std::int32_t& repeat, std::int32_t& hold) {
    repeat -= frameStep;
    hold = std::min(hold + std::max(frameStep, 0), kHeldKnobLargestStep * kHeldKnobStepTime);
    if (repeat > 0) return 0;
    const std::int32_t step = std::clamp(hold / kHeldKnobStepTime, 1, kHeldKnobLargestStep);
    repeat = std::max(kHeldKnobStepTime - hold, kHeldKnobFirstRepeat);
    return step;
}
