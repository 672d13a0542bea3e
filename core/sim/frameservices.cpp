/*
 * Hands out the services object in use, which is the built-in default until another is installed.
 */
#include "core/sim/frameservices.h"

#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {
CFrameServices defaultServices;
CFrameServices* installed = &defaultServices;
}  // namespace

void CFrameServices::present() { showScreen(); }

void CFrameServices::pumpMessages() { ::pumpMessages(); }

CFrameServices& frameServices() { return *installed; }

CFrameServices* setFrameServices(CFrameServices* services) {
    // The default is reported as null, so passing the result back restores it.
    CFrameServices* const previous = installed == &defaultServices ? nullptr : installed;
    installed = services ? services : &defaultServices;
    return previous;
}
