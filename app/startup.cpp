#include "app/startup.h"

#include "engine/draw2d.h"
#include "wincore/clock.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

void startUp(int, char**) {
    initTimer();
    openVideo(640, 480);
}

void shellLoop() {
    // The frame loop: until the window closes or quit is requested. Presenting pumps the
    // messages; the sleep stands in for the frame's work so an idle program does not spin.
    while (!quitRequested) {
        showScreen();
        sleepSeconds(0.005);
    }
}

void shutDown() {
    shutdown2d();
    endTimerPeriod();
}
