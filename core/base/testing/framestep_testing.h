// Test support: the frame step of a test, put back when it ends.
#pragma once

#include <cstdint>

#include "core/base/framestep.h"

class ScopedFrameStep {
public:
    explicit ScopedFrameStep(std::int32_t step) : previous_(frameStep) { frameStep = step; }
    ~ScopedFrameStep() { frameStep = previous_; }
    ScopedFrameStep(const ScopedFrameStep&) = delete;
    ScopedFrameStep& operator=(const ScopedFrameStep&) = delete;

private:
    std::int32_t previous_;
};
