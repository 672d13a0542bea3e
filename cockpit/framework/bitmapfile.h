// Raw bitmaps of the art folder, the edge-list files (".AAI") that carry the outlines of
// panel and gauge art, and the anti-aliased edge and line routines that use them. The
// packed bitmaps below reach the reader and the edge routine through the engine world.
#pragma once
#include <cstdint>

class CPackedBitmap;

// Reads size bytes of a raw 8-bit bitmap from the art folder into buffer, made with new[]
// when null; fatal when it cannot be made, opened or read.
std::uint8_t* readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size);

// One edge list: `count` edges of four 16-bit words each (start x, start y, end x, and end y
// with the side flag in its top bit), the layout CPackedBitmap::drawEdgeList takes.
struct SEdgeList {
    SEdgeList() = default;
    SEdgeList(const SEdgeList&) = delete;
    SEdgeList& operator=(const SEdgeList&) = delete;
    SEdgeList(SEdgeList&& other) noexcept;
    SEdgeList& operator=(SEdgeList&& other) noexcept;
    ~SEdgeList() { release(); }
    void release();

    std::int16_t* edges = nullptr;  // owned, from the C allocator
    std::int32_t count = 0;
};

// 1 when art\name opens and its first 32-bit word is value; never fatal.
int fileHeaderMatches(const char* name, std::uint32_t value);
// Reads the count lists of art\name into lists[0 .. count - 1]; the file must hold exactly
// that many. Every failure is fatal.
void readEdgeLists(const char* name, SEdgeList* lists, std::int32_t count);
// A file of one list.
void readEdgeList(const char* name, SEdgeList& list);

// Softens the edge of panel art from (x0, y0) down to (x1, y1) against what lies behind it,
// inside the clip window's edges; the end points are the bitmap's and stay as they are.
// Straight edges take colourA solid; slanted ones blend colourA or colourB (side chooses)
// into the pixels beside the line by the share the line leaves them.
void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int colourA, int colourB, int side);
// An anti-aliased line of palette colour `colour`, both end points included.
void drawLineAA(int x0, int y0, int x1, int y1, int colour);
// The edges of a bitmap drawn with its top-left corner at (x, y). At 16 bits per pixel the
// bitmap's palette stands in for the current one while they are drawn.
void drawBitmapEdges(const CPackedBitmap& bitmap, const SEdgeList& list, int x, int y);
