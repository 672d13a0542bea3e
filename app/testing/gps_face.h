// The window tests' clicks on the GPS window's face, as SDL input brought by the pointer. Two
// clicks on one button within half a second make a double click, which sends nothing: a script
// clicks a button again only once the last click is `clickedLongAgo`.
#pragma once

#include <cstdint>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "platform/system.h"
#include "platform/testing/sdl_input.h"
#include "ui/gps/gpswindow.h"
#include "ui/gps/kln89gps.h"
#include "wincore/winmain.h"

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

// The common frame of the GPS scripts: the flight under 1,500 frames, the master switch on at
// frame 2, the start through N and the start-up pages, and the window kept open after it.
class CGPSScript {
public:
    explicit CGPSScript(SWindowRun& run) : run_(run) {}

    // The flight's frame once the receiver navigates in its window; -1 before that and when
    // the script failed, which ends the run.
    int navigatingFrame(const char* what, CGPSWindow*& window) {
        window = nullptr;
        if (!run_.followShell(what) || !run_.flightBegun()) return -1;
        const int f = run_.frame - run_.flightFrame;
        if (f > 1500) return fail("the script ends in time");
        if (f == 2) run_.check(subsystemInt("mstr", "st8t", 1, true) == 1, "the master switch goes on");
        if (f < 4) return -1;
        window = openGPSWindow();
        if (started_) return window && window->receiver() ? f : fail("the GPS window stays open");
        switch (startUp_.step(f, window, face)) {
            case CGPSStartUp::kStarting: return -1;
            case CGPSStartUp::kNoWindow: return fail("N opened the GPS window on the trainer's receiver");
            case CGPSStartUp::kPagesDidNotEnd: return fail("enter leads through the start-up pages");
            case CGPSStartUp::kNavigating: break;
        }
        started_ = true;
        return f;
    }

    CGPSFaceClicks face;

private:
    int fail(const char* what) {
        run_.check(false, what);
        quitRequested = 1;
        return -1;
    }

    SWindowRun& run_;
    CGPSStartUp startUp_;
    bool started_ = false;
};

}  // namespace program_window
