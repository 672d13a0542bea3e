#include "app/fatal.h"

#include "engine/draw2d.h"
#include "support/gtfo.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

namespace {

// The display and the timer are put back before the report shows.
class CRestoringFatalHandler final : public CFatalHandler {
public:
    void fatal(const char* message, const char*, int) override {
        shutdown2d();
        endTimerPeriod();
        fatalMessageBox(message, !quitRequested);
    }
} restoringFatalHandler;

}  // namespace

void installFatalHandler() { setFatalHandler(&restoringFatalHandler); }
