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

void setFrameServices(CFrameServices* services) { installed = services ? services : &defaultServices; }
