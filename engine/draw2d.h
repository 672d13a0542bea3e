// The 2D layer's entry points that the shell and the platform layer call.
#pragma once

#include "engine/framebuffer.h"

// Empties the typed-key ring and the key tables, waits until the clock's upper 16 bits
// change (one eighteenth of a second) while emptying the ring, then clears them again.
void flushKeyboard();
