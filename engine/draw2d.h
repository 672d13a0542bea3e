// The 2D layer's entry points that the shell and the platform layer call. Only what the
// program needs so far is here; the drawing itself joins with the graphics core.
#pragma once

// Frees the 2D buffers and gives the display back; safe to call when nothing is open.
void shutdown2d();

// Empties the typed-key ring and the key tables, waits until the clock's upper 16 bits
// change (one eighteenth of a second) while emptying the ring, then clears them again.
void flushKeyboard();
