#include "core/sound/soundhandles.h"

namespace {
CSoundHandleEngine* currentEngine = nullptr;
}

CSoundHandleEngine* soundHandleEngine() { return currentEngine; }

void setSoundHandleEngine(CSoundHandleEngine* engine) { currentEngine = engine; }
