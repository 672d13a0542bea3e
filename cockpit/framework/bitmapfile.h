// Raw bitmaps of the art folder and the anti-aliased edges of the panel art: the parts of
// the cockpit framework the packed bitmaps below it reach (through setPackedBitmapServices).
#pragma once
#include <cstdint>

// Reads size bytes of a raw 8-bit bitmap from the art folder into buffer, made with new[]
// when null; fatal when it cannot be made, opened or read.
std::uint8_t* readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size);

// An anti-aliased line from (x0, y0) to (x1, y1) over the current frame, inside the clip
// window's edges: each pixel the line crosses takes the two palette colours mixed by the
// share of it on either side; flag puts colour0 on the other side. A negative colour takes
// the other one.
void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int colour0, int colour1, int flag);
