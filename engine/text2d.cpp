#include "engine/text2d.h"

// The 2D layer's text path joins with the graphics core; until then nothing is drawn.
void drawText(const char*, int, int) {}
