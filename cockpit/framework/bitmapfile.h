// Raw bitmaps of the art folder and the anti-aliased edges of the panel art: the parts of
// the cockpit framework the packed bitmaps below it reach (through setPackedBitmapServices).
#pragma once
#include <cstdint>

// Reads size bytes of a raw 8-bit bitmap from the art folder into buffer, made with new[]
// when null; fatal when it cannot be made, opened or read.
std::uint8_t* readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size);

// Softens the edge of panel art from (x0, y0) down to (x1, y1) against what lies behind it,
// inside the clip window's edges; the end points are the bitmap's and stay as they are.
// Straight edges take colourA solid; slanted ones blend colourA or colourB (side chooses)
// into the pixels beside the line by the share the line leaves them.
void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int colourA, int colourB, int side);
