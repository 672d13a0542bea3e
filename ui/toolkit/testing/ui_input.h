// Test support: the desktop's input as the window's messages bring it, through its message
// hook, and a clock the test moves by hand (clicks are counted by the clock).
#pragma once
#include <cstdint>

#include "platform/messages.h"
#include "platform/system.h"
#include "ui/toolkit/component.h"
#include "wincore/clock.h"

namespace uitesting {

// The clock stands still until the test moves it; the real one is back afterwards.
class ScopedTestClock {
public:
    ScopedTestClock() {
        platform::setCounterAvailable(true);
        nanoseconds() = 1000000000000ull;
        platform::setCounterSource(&counter);
        initTimer();
    }
    ~ScopedTestClock() {
        platform::setCounterSource(nullptr);
        initTimer();
    }
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;

    void advance(double seconds) { nanoseconds() += static_cast<std::uint64_t>(seconds * 1e9); }

private:
    static std::uint64_t& nanoseconds() {
        static std::uint64_t value = 0;
        return value;
    }
    static std::uint64_t counter() { return nanoseconds(); }
};

inline int send(std::uint32_t message, platform::WParam first, platform::LParam second) {
    return desktopMessageHook(nullptr, message, first, second);
}

inline void move(int x, int y) { send(platform::msg::mouseMove, 0, platform::mouseLParam(x, y)); }

// Buttons: 1 left, 2 middle, 4 right.
inline void press(int x, int y, std::uint32_t button = kButtonLeft) {
    const std::uint32_t message = button == kButtonLeft     ? platform::msg::leftButtonDown
                                  : button == kButtonMiddle ? platform::msg::middleButtonDown
                                                            : platform::msg::rightButtonDown;
    send(message, 0, platform::mouseLParam(x, y));
}

inline void release(int x, int y, std::uint32_t button = kButtonLeft) {
    const std::uint32_t message = button == kButtonLeft     ? platform::msg::leftButtonUp
                                  : button == kButtonMiddle ? platform::msg::middleButtonUp
                                                            : platform::msg::rightButtonUp;
    send(message, 0, platform::mouseLParam(x, y));
}

// A move onto the point, a press and a release there.
inline void click(int x, int y) {
    move(x, y);
    press(x, y);
    release(x, y);
}

// A key down (or up) by set-1 scan code, with the virtual key of its position; the hook's
// answer.
inline int key(std::uint32_t scanCode, bool down = true, platform::WParam virtualKey = 0) {
    return send(down ? platform::msg::keyDown : platform::msg::keyUp, virtualKey,
                platform::keyLParam(scanCode, false, !down));
}

}  // namespace uitesting
