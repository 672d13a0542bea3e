#include "app/fatal.h"

#include "engine/draw2d.h"
#include "support/gtfo.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

namespace {

void restoreDisplayAndReport(const char* message, const char*, int) {
    shutdown2d();
    endTimerPeriod();
    fatalMessageBox(message, !quitRequested);
}

}  // namespace

void installFatalHandler() { setFatalHandler(&restoreDisplayAndReport); }
