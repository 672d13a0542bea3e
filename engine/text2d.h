// Text drawing of the 2D layer.
#pragma once

// Draws a string at the pixel position, honouring line breaks and the clip window.
void drawText(const char* text, int x, int y);
