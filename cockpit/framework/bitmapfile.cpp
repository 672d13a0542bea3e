/*
 * Loads edge lists from art files and draws antialiased edges and lines into the current frame at
 * 8, 16 or 32 bits. The readers fill each SEdgeList with a malloc'd array that the list then owns,
 * and drawBitmapEdges hands such a list to its bitmap to draw. The two line routines share one
 * path: walkSlantedLine steps along the line, and its accumulator becomes the weight with which
 * blend mixes each pixel. They rely on the global clip window, row table, depth and palette tables
 * being set up for the frame beforehand.
 */
#include "cockpit/framework/bitmapfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/base/stream.h"
#include "engine/blit.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "support/gtfo.h"

std::uint8_t* readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size) {
    return readArtBitmapFile(name, buffer, size);
}

// ---- edge lists ----

SEdgeList::SEdgeList(SEdgeList&& other) noexcept
    : edges(std::exchange(other.edges, nullptr)), count(std::exchange(other.count, 0)) {}

// Without the self check, release would free the very array about to be taken. The source is left
// empty, so its own release frees nothing.
SEdgeList& SEdgeList::operator=(SEdgeList&& other) noexcept {
    if (this != &other) {
        release();
        edges = std::exchange(other.edges, nullptr);
        count = std::exchange(other.count, 0);
    }
    return *this;
}

// Pairs with the malloc in readEdgeLists. Clearing the pointer makes a second call harmless, since
// free accepts null.
void SEdgeList::release() {
    std::free(edges);
    edges = nullptr;
    count = 0;
}

namespace {

constexpr std::uint32_t kEdgeBytes = 8;

// `got` goes in as the size wanted and comes back as the size read, so a short read fails too.
// `out` is written only on success.
bool readEdgeWord(CStream& stream, std::int32_t& out) {
    std::uint8_t b[4];
    std::uint32_t got = sizeof b;
    if (!stream.readBytes(b, got) || got != sizeof b) return false;
    // The top byte is widened to unsigned first: 128 or more shifted by 24 would not fit a signed
    // int.
    out = static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    return true;
}

}  // namespace

// A file that won't open or has fewer than four bytes answers 0, as a mismatch does, without going
// through GTFO.
int fileHeaderMatches(const char* name, std::uint32_t value) {
    CPodFileStream stream("art", name, "rb", nullptr, CStream::kBinaryMode);
    std::int32_t word = 0;
    return stream.isOpen() && readEdgeWord(stream, word) && static_cast<std::uint32_t>(word) == value ? 1 : 0;
}

// The lists must be initialised, empty or owning, since each is released before it is refilled. A
// failure partway leaves the earlier lists loaded.
void readEdgeLists(const char* name, SEdgeList* lists, std::int32_t count) {
    CPodFileStream stream("art", name, "rb", nullptr, CStream::kBinaryMode);
    if (!stream.isOpen()) {
        GTFO("Unable to open edge list file (%s).", name);
        return;
    }
    std::int32_t listCount = 0;
    if (!readEdgeWord(stream, listCount)) {
        GTFO("Unable to read number of edge lists (%s).", name);
        return;
    }
    if (listCount != count) {
        GTFO("Invalid number of edge lists in file (%s).", name);
        return;
    }
    // Every list takes at least its edge count: a list count the rest of the file cannot hold
    // is refused before any list is read.
    if (listCount < 0 || static_cast<std::uint64_t>(listCount) * 4 > stream.getLength() - stream.tell()) {
        GTFO("Unable to read edge list (%s).", name);
        return;
    }
    for (std::int32_t i = 0; i < listCount; ++i) {
        SEdgeList& list = lists[i];
        std::int32_t edgeCount = 0;
        if (!readEdgeWord(stream, edgeCount)) {
            GTFO("Unable to read number of edges (%s).", name);
            return;
        }
        // Released before the checks below, so a list that fails them, or has no edges, ends up
        // empty instead of keeping its old edges.
        list.release();
        // Nor is an edge count bigger than the bytes left made room for.
        const std::uint32_t left = stream.getLength() - stream.tell();
        // The product is taken in 64 bits: 0x20000000 edges of 8 bytes would wrap to 0 in 32 bits
        // and pass. Once past this test the byte count fits 32 bits.
        if (edgeCount < 0 || static_cast<std::uint64_t>(edgeCount) * kEdgeBytes > left) {
            GTFO("Unable to read edge list (%s).", name);
            return;
        }
        if (edgeCount == 0) continue;
        const std::uint32_t bytes = static_cast<std::uint32_t>(edgeCount) * kEdgeBytes;
        auto* edges = static_cast<std::int16_t*>(std::malloc(bytes));
        if (!edges) {
            static const char kNoMemory[] = "\nUnable to allocate memory for edge list.\n";
            std::fputs(kNoMemory, stdout);
            GTFO("%s", kNoMemory);
            return;
        }
        std::uint32_t got = bytes;
        if (!stream.readBytes(edges, got) || got != bytes) {
            std::free(edges);
            GTFO("Unable to read edge list (%s).", name);
            return;
        }
        // The file's words are little-endian; the list holds them as numbers.
        const auto* raw = reinterpret_cast<const std::uint8_t*>(edges);
        // Converting in place works because each word reads only its own two bytes before
        // overwriting them. Bytes FE FF become 0xFFFE, which is -2.
        for (std::uint32_t w = 0; w < bytes / 2; ++w)
            edges[w] = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw[2 * w] | (raw[2 * w + 1] << 8)));
        // The list takes ownership only now, after the whole array has been read.
        list.edges = edges;
        list.count = edgeCount;
    }
}

void readEdgeList(const char* name, SEdgeList& list) { readEdgeLists(name, &list, 1); }

namespace {

// All four bounds are inclusive; left > right or top > bottom means nothing can be drawn.
struct SInterior {
    int left, top, right, bottom;
};

// The clip window without its edges, and never past the frame.
SInterior clipInterior() {
    // With clipLeft 0, clipRight 639 and xSize 640, columns 1 to 638 remain.
    return {std::max(clipLeft + 1, 0), std::max(clipTop + 1, 0), std::min(clipRight - 1, xSize - 1),
            std::min({clipBottom - 1, ySize - 1, kMaxRows - 1})};
}

// The row bounds must be tested before rowTable is indexed; a null row is refused as well.
bool touchable(const SInterior& in, int x, int y) {
    return x >= in.left && x <= in.right && y >= in.top && y <= in.bottom && rowTable[y];
}

// Channels come out on a 0 to 255 scale with the lost low bits zero: a full 5-bit channel (loss 3)
// is 31 << 3 = 248.
void unpack(std::uint32_t pixel, const SChannelLayout& c, std::uint32_t rgb[3]) {
    rgb[0] = ((pixel >> c.redShift) & (0xFFu >> c.redLoss)) << c.redLoss;
    rgb[1] = ((pixel >> c.greenShift) & (0xFFu >> c.greenLoss)) << c.greenLoss;
    rgb[2] = ((pixel >> c.blueShift) & (0xFFu >> c.blueLoss)) << c.blueLoss;
}

// Nothing is masked here, so a channel above 255 would spill into its neighbour.
std::uint32_t pack(const std::uint32_t rgb[3], const SChannelLayout& c) {
    return ((rgb[0] >> c.redLoss) << c.redShift) | ((rgb[1] >> c.greenLoss) << c.greenShift) |
           ((rgb[2] >> c.blueLoss) << c.blueShift);
}

// `c` indexes the colour tables unchecked; the public line routines refuse colours outside 0 to
// 255 first.
void solid(const SInterior& in, int x, int y, int c) {
    if (!touchable(in, x, y)) return;
    std::uint8_t* row = rowTable[y];
    if (bitsPerPixel == 8)
        row[x] = static_cast<std::uint8_t>(c);
    else if (bitsPerPixel == 16)
        reinterpret_cast<std::uint16_t*>(row)[x] = bitmapColorTable16[c];
    else if (bitsPerPixel == 32)
        reinterpret_cast<std::uint32_t*>(row)[x] = bitmapColorTable32[c];
}

// The pixel keeps weight w of its colour and takes 1 - w of palette colour c.
void blend(const SInterior& in, int x, int y, int c, float w) {
    if (!touchable(in, x, y)) return;
    // Over the scene the pixel is the frame's to mix with, as its 2D layer is drawn.
    if (bitsPerPixel == 32 && mixFramePixel(x, y, bitmapColorTable32[c], w)) return;
    std::uint8_t* row = rowTable[y];
    std::uint32_t old[3], add[3], out[3];
    if (bitsPerPixel == 8) {
        for (int k = 0; k < 3; ++k) {
            old[k] = bitmapPalette[3 * row[x] + k];
            add[k] = bitmapPalette[3 * c + k];
        }
    } else if (bitsPerPixel == 16) {
        unpack(reinterpret_cast<std::uint16_t*>(row)[x], displayChannels16, old);
        unpack(bitmapColorTable16[c], displayChannels16, add);
    } else if (bitsPerPixel == 32) {
        unpack(reinterpret_cast<std::uint32_t*>(row)[x], displayChannels32, old);
        unpack(bitmapColorTable32[c], displayChannels32, add);
    } else {
        return;
    }
    // The weights add up to 1, so the result stays within 0 to 255: old 200 and new 100 at w =
    // 0.25 give 50 + 75 = 125.
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<std::uint32_t>(static_cast<float>(old[k]) * w + static_cast<float>(add[k]) * (1 - w));
    // quickMap is indexed by 5 bits a channel: (255, 0, 8) looks up 31 * 1024 + 0 + 1 = 31745.
    if (bitsPerPixel == 8)
        row[x] = quickMap[(out[0] / 8) * 1024 + (out[1] / 8) * 32 + out[2] / 8];
    else if (bitsPerPixel == 16)
        reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(pack(out, displayChannels16));
    else
        reinterpret_cast<std::uint32_t*>(row)[x] = pack(out, displayChannels32);
}

// The pixels strictly between the ends of a slanted line from (x0, y0), a step at a time
// along its longer axis; the 16.16 accumulator's carries step the shorter one. Each pixel is
// handed to plot with the accumulator.
template <class Plot>
void walkSlantedLine(int x0, int y0, int sx, int adx, int dy, Plot plot) {
    // Callers handle flat and upright lines themselves, so `steps` is never 0 in the division
    // below.
    const bool shallow = adx > dy;
    const int steps = shallow ? adx : dy;
    // For adx 8 and dy 4 the step is 32768: every second pass carries and moves y, and seven
    // pixels are plotted. The step is at most 65536, so one subtraction per pass keeps the
    // accumulator below 65536.
    const auto step = static_cast<std::uint32_t>(static_cast<std::int64_t>(shallow ? dy : adx) * 65536 / steps);
    std::uint32_t accumulator = 0;
    int x = x0, y = y0;
    for (int i = 1; i < steps; ++i) {
        accumulator += step;
        const bool carry = accumulator >= 65536;
        if (carry) accumulator -= 65536;
        if (shallow) {
            y += carry ? 1 : 0;
            x += sx;
        } else {
            x += carry ? sx : 0;
            ++y;
        }
        plot(x, y, accumulator);
    }
}

// These are weights of the old pixel, and the two always sum to 1: at 32768 they are 129/256 and
// 127/256. At 0, rising gives 1/256, nearly pure line colour, and falling 255/256, nearly
// untouched.
float rising(std::uint32_t accumulator) { return static_cast<float>(((accumulator >> 8) & 0xFF) + 1) / 256; }
float falling(std::uint32_t accumulator) { return static_cast<float>(((accumulator >> 8) & 0xFF) ^ 0xFF) / 256; }

}  // namespace

// Points must run downwards; unlike drawLineAA, this does not swap them. Only one pixel is blended
// per step, on the side chosen by `side`.
void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int colourA, int colourB, int side) {
    // A colour outside the palette (a point off the bitmap) draws nothing.
    if (y1 < y0 || colourA < 0 || colourA > 255 || colourB < 0 || colourB > 255) return;
    const SInterior in = clipInterior();
    // Rejects only lines wholly beyond one border; the rest are clipped pixel by pixel.
    if ((x0 < in.left && x1 < in.left) || (x0 > in.right && x1 > in.right) || (y0 < in.top && y1 < in.top) ||
        (y0 > in.bottom && y1 > in.bottom))
        return;
    const int dx = x1 - x0, sx = dx < 0 ? -1 : 1, adx = std::abs(dx), dy = y1 - y0;
    // The end points belong to the bitmap and are never drawn.
    if (dy == 0) {
        for (int i = 1; i < adx; ++i) solid(in, x0 + sx * i, y0, colourA);
        return;
    }
    if (adx == 0) {
        for (int i = 1; i < dy; ++i) solid(in, x0, y0 + i, colourA);
        return;
    }
    if (adx > dy) {
        const int colour = side ? colourB : colourA;
        walkSlantedLine(x0, y0, sx, adx, dy, [&](int x, int y, std::uint32_t accumulator) {
            if (side)
                blend(in, x, y + 1, colour, falling(accumulator));
            else
                blend(in, x, y, colour, rising(accumulator));
        });
        return;
    }
    // Side 0 gets the left pixel of the pair and any other side the right one, whichever way the
    // line leans. The colour follows `near` instead. Exact diagonals come this way too, with the
    // accumulator staying 0.
    const bool near = (!side && sx == 1) || (side && sx == -1);
    walkSlantedLine(x0, y0, sx, adx, dy, [&](int x, int y, std::uint32_t accumulator) {
        if (near)
            blend(in, x, y, colourA, rising(accumulator));
        else
            blend(in, x + sx, y, colourB, falling(accumulator));
    });
}

// Both end points are drawn, so equal points give a single pixel.
void drawLineAA(int x0, int y0, int x1, int y1, int colour) {
    if (colour < 0 || colour > 255) return;
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const SInterior in = clipInterior();
    solid(in, x0, y0, colour);
    const int dx = x1 - x0, sx = dx < 0 ? -1 : 1, adx = std::abs(dx), dy = y1 - y0;
    // Straight lines are solid to their end, which they reach themselves.
    if (dy == 0) {
        for (int i = 1; i <= adx; ++i) solid(in, x0 + sx * i, y0, colour);
        return;
    }
    if (adx == 0) {
        for (int i = 1; i <= dy; ++i) solid(in, x0, y0 + i, colour);
        return;
    }
    // An exact diagonal passes through pixel centres, and the walk would add a faint second pixel
    // at each step.
    if (adx == dy) {
        for (int i = 1; i <= dy; ++i) solid(in, x0 + sx * i, y0 + i, colour);
        return;
    }
    // Both sides of the line share each pixel: below a shallow one, beside a steep one.
    const bool shallow = dy < adx;
    walkSlantedLine(x0, y0, sx, adx, dy, [&](int x, int y, std::uint32_t accumulator) {
        blend(in, x, y, colour, rising(accumulator));
        blend(in, shallow ? x : x + sx, shallow ? y + 1 : y, colour, falling(accumulator));
    });
    // The walk stops one step short of the end.
    solid(in, x1, y1, colour);
}

void drawBitmapEdges(const CPackedBitmap& bitmap, const SEdgeList& list, int x, int y) {
    if (!list.edges || list.count <= 0) return;
    if (bitsPerPixel != 16) {
        bitmap.drawEdgeList(list.edges, list.count, x, y);
        return;
    }
    // The blends read the bitmap's colours from the pixel tables of the current palette.
    std::uint8_t saved[768];
    // A copy is needed because setBitmapPalette replaces the current palette below; 768 is 256
    // entries of three bytes.
    std::memcpy(saved, bitmapPalette, sizeof saved);
    std::uint8_t own[768];
    std::memcpy(own, saved, sizeof own);
    bitmap.getPalette(own);
    setBitmapPalette(own);
    bitmap.drawEdgeList(list.edges, list.count, x, y);
    // Puts the caller's palette back, or later drawing would use this bitmap's colours.
    setBitmapPalette(saved);
}
