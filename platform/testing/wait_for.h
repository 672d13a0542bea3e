// Test support: waits for a condition that another thread brings about (an audio device, a
// mixer thread), polling every millisecond up to a generous limit instead of a fixed sleep.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

namespace testwait {

// False when the condition never held within the limit.
inline bool waitFor(const std::function<bool()>& condition, int limitMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testwait
