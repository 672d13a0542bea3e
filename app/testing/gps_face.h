// The window tests' clicks on the GPS window's face, as SDL input brought by the pointer. Two
// clicks on one button within half a second make a double click, which sends nothing: a script
// clicks a button again only once the last click is `clickedLongAgo`.
#pragma once

#include <cstdint>

#include "platform/system.h"
#include "platform/testing/sdl_input.h"
#include "ui/gps/gpswindow.h"

namespace program_window {

class CGPSFaceClicks {
public:
    static constexpr std::uint32_t kClickGapMs = 700;

    bool clickedLongAgo() const { return platform::milliseconds() - lastClickMs_ > kClickGapMs; }

    // A click at a point of the window.
    void click(const CGPSWindow& window, int wx, int wy) {
        const int x = window.absX() + wx, y = window.absY() + wy;
        platform::testing::pushMotion(x, y);
        platform::testing::pushClick(x, y);
        lastClickMs_ = platform::milliseconds();
    }
    void powerKnob(const CGPSWindow& window) { click(window, 70, 125); }
    void enter(const CGPSWindow& window) { click(window, 395, 140); }
    void directTo(const CGPSWindow& window) { click(window, 304, 141); }
    // The page keys under the screen, the first at 0: ACT is 5, NAV 6.
    void pageKey(const CGPSWindow& window, int index) { click(window, 107 + 28 * index + 14, 116); }

private:
    std::uint32_t lastClickMs_ = 0;
};

}  // namespace program_window
