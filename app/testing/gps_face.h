// The window tests' clicks on the GPS window's face, as SDL input brought by the pointer. Two
// clicks on one button within half a second make a double click, which sends nothing: a script
// clicks a button again only once the last click is `clickedLongAgo`.
#pragma once

#include <cstdint>

#include "platform/system.h"
#include "platform/testing/sdl_input.h"
#include "ui/gps/gpswindow.h"
#include "ui/gps/kln89gps.h"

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

// A script's start on the receiver: N at flight frame 4 opens the GPS window, and from frame 8
// enter leads through the start-up pages.
class CGPSStartUp {
public:
    enum EState { kNoWindow = -2, kPagesDidNotEnd = -1, kStarting = 0, kNavigating = 1 };

    EState step(int flightFrame, CGPSWindow* window, CGPSFaceClicks& face) {
        if (flightFrame == 4) {
            platform::testing::pushKey(SDL_SCANCODE_N, SDLK_n, true);
            platform::testing::pushKey(SDL_SCANCODE_N, SDLK_n, false);
        }
        if (flightFrame < 8) return kStarting;
        CKLN89GPSRadio* gps = window ? window->receiver() : nullptr;
        if (!gps) return kNoWindow;
        if (openedAt_ < 0) openedAt_ = flightFrame;
        if (gps->status == 4) return kNavigating;
        const int since = flightFrame - openedAt_;
        if (since > 600) return kPagesDidNotEnd;
        if (since % 4 == 0 && gps->isPowerOn() && face.clickedLongAgo()) face.enter(*window);
        return kStarting;
    }

private:
    int openedAt_ = -1;
};

}  // namespace program_window
