#include "engine/drawsurface.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <bit>
#include <cstring>
#include <cwchar>
#include <vector>

#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "engine/text2d.h"
#include "support/gtfo.h"
#include "engine/engineworld.h"

namespace {

// The colour state every surface shares: one frame buffer, one thread.
struct SSurfaceInk {
    std::uint8_t index = 0;           // palette index: 8 bpp, the small font
    std::uint32_t pixel = 0;          // the colour in the frame's pixel form
    bool shading = false;             // darken what is there instead of writing
    int shadeShift = 0;               // bits each channel moves right when darkening
    std::uint32_t shadeMask = 0;      // the channels' fields after the shift
    std::uint32_t shadeMaskPair = 0;  // the 16-bit mask in both halves, for two pixels at once
    CBitFont* font = nullptr;
};
SSurfaceInk surfaceInk;

// The dashed outline's settings and movement, shared like the colour.
struct SSurfaceDashes {
    int length = 1;           // pixels on, then as many off
    float period = 0.1f;      // seconds before the pattern moves on
    std::int32_t lastFrame = 0;
    float elapsed = 0.0f;     // seconds gathered towards the next move
    float phase = 0.0f;       // pixels the pattern has moved
};
SSurfaceDashes surfaceDashes;


// Scratch edges of fillPoly: x and its step per row are 16.16, held wide so that a polygon far
// off the screen cannot overflow them.
struct SSurfacePolyEdge {
    int top, bottom;
    std::int64_t x, step;
};
constexpr int kSurfacePolyEdges = 40;
SSurfacePolyEdge surfacePolyEdges[kSurfacePolyEdges];

bool surfaceDepthKnown() { return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 32; }

const SChannelLayout& surfaceChannels() { return bitsPerPixel == 16 ? displayChannels16 : displayChannels32; }

// A colour in the frame's 16- or 32-bit form: 16 bits divide each channel down to its field.
std::uint32_t surfacePixelOf(int red, int green, int blue) {
    const SChannelLayout& c = surfaceChannels();
    if (bitsPerPixel == 16) {
        auto term = [](int value, int loss, int shift) {
            return static_cast<std::uint32_t>(((value >> loss) << shift) & 0xFFFF);
        };
        return term(blue, c.blueLoss, c.blueShift) | term(green, c.greenLoss, c.greenShift) |
               term(red, c.redLoss, c.redShift);
    }
    return (static_cast<std::uint32_t>(blue) << c.blueShift) | (static_cast<std::uint32_t>(green) << c.greenShift) |
           (static_cast<std::uint32_t>(red) << c.redShift);
}

void surfaceInkFromPalette(int index) {
    surfaceInk.index = static_cast<std::uint8_t>(index);
    if (bitsPerPixel == 8) {
        surfaceInk.pixel = surfaceInk.index;
        return;
    }
    const std::uint8_t* rgb = vgaPalette + 3 * surfaceInk.index;
    surfaceInk.pixel = surfacePixelOf(rgb[0], rgb[1], rgb[2]);
}

// The rectangle a surface may write: its clip, and never beyond the frame mapped now (a
// surface set up for a larger screen must not write past a smaller one).
struct SSurfaceBox {
    int left, top, right, bottom;
    bool empty() const { return left > right || top > bottom; }
};

SSurfaceBox surfaceWritableBox(const CDrawSurface& s) {
    return {std::max(s.clipLeft, 0), std::max(s.clipTop, 0), std::min(s.clipRight, xSize - 1),
            std::min(s.clipBottom, std::min(ySize, kMaxRows) - 1)};
}

std::uint32_t surfaceDarkened(std::uint32_t p) { return (p >> surfaceInk.shadeShift) & surfaceInk.shadeMask; }

// One pixel at a screen point already inside the writable box.
void writeSurfacePixel(int x, int y) {
    std::uint8_t* row = rowTable[y];
    if (!row) return;
    if (surfaceInk.shading) exposeFramePixels(x, y, x, y);
    switch (bitsPerPixel) {
        case 8:
            if (!surfaceInk.shading) row[x] = surfaceInk.index;
            return;
        case 16: {
            std::uint16_t p;
            std::memcpy(&p, row + 2 * static_cast<std::ptrdiff_t>(x), 2);
            p = static_cast<std::uint16_t>(surfaceInk.shading ? surfaceDarkened(p) : surfaceInk.pixel);
            std::memcpy(row + 2 * static_cast<std::ptrdiff_t>(x), &p, 2);
            return;
        }
        case 32: {
            std::uint32_t p;
            std::memcpy(&p, row + 4 * static_cast<std::ptrdiff_t>(x), 4);
            p = surfaceInk.shading ? surfaceDarkened(p) : surfaceInk.pixel;
            std::memcpy(row + 4 * static_cast<std::ptrdiff_t>(x), &p, 4);
            return;
        }
        default:
            GTFO("Invalid bitsPerPixel!");
    }
}

// The current ink resolved once for a primitive's many single pixels: plain 32-bit ink is
// stored straight, anything else goes through the general writer.
class CSurfacePen {
public:
    CSurfacePen() : direct_(bitsPerPixel == 32 && !surfaceInk.shading), pixel_(surfaceInk.pixel) {}
    void put(int x, int y) const {
        if (!direct_) {
            writeSurfacePixel(x, y);
            return;
        }
        if (std::uint8_t* row = rowTable[y]) std::memcpy(row + 4 * static_cast<std::ptrdiff_t>(x), &pixel_, 4);
    }

private:
    bool direct_;
    std::uint32_t pixel_;
};

// count pixels of the given byte width from p, all the same pixel: eight bytes a store.
void fillSurfacePixels(std::uint8_t* p, int count, std::uint32_t pixel, int bytes) {
    if (bytes == 1) {
        std::memset(p, static_cast<int>(pixel & 0xFF), static_cast<std::size_t>(count));
        return;
    }
    // 32-bit pixels on their own alignment go to the C library's wide fill, which picks the
    // widest stores the processor has and needs no byte-wise tail.
    if (bytes == 4 && count <= 8) {
        for (int i = 0; i < count; ++i) std::memcpy(p + 4 * i, &pixel, 4);
        return;
    }
    if (bytes == 4 && (reinterpret_cast<std::uintptr_t>(p) & 3) == 0) {
        static_assert(sizeof(wchar_t) == 4);
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel), static_cast<std::size_t>(count));
        return;
    }
    const std::uint64_t pattern = bytes == 2 ? (pixel & 0xFFFFu) * 0x0001000100010001ull
                                             : (static_cast<std::uint64_t>(pixel) << 32) | pixel;
    std::size_t n = static_cast<std::size_t>(count) * static_cast<std::size_t>(bytes);
    for (; n >= 8; n -= 8, p += 8) std::memcpy(p, &pattern, 8);
    if (n) std::memcpy(p, &pattern, n);
}

int surfacePixelBytes() { return bitsPerPixel / 8; }

// A run x1..x2 of a screen row, already clipped.
void writeSurfaceRun(int x1, int y, int x2) {
    std::uint8_t* row = rowTable[y];
    if (!row || x2 < x1) return;
    if (surfaceInk.shading) exposeFramePixels(x1, y, x2, y);
    int count = x2 - x1 + 1;
    switch (bitsPerPixel) {
        case 8:
            // Darkening needs channels, which palette indices have not.
            if (!surfaceInk.shading) fillSurfacePixels(row + x1, count, surfaceInk.index, 1);
            return;
        case 16: {
            std::uint8_t* p = row + 2 * static_cast<std::ptrdiff_t>(x1);
            if (!surfaceInk.shading) {
                fillSurfacePixels(p, count, surfaceInk.pixel, 2);
                return;
            }
            auto shadeOne = [&] {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                v = static_cast<std::uint16_t>(surfaceDarkened(v));
                std::memcpy(p, &v, 2);
                p += 2;
                --count;
            };
            if (x1 & 1) shadeOne();
            for (; count >= 2; count -= 2, p += 4) {
                std::uint32_t pair;
                std::memcpy(&pair, p, 4);
                pair = (pair >> surfaceInk.shadeShift) & surfaceInk.shadeMaskPair;
                std::memcpy(p, &pair, 4);
            }
            if (count) shadeOne();
            return;
        }
        case 32: {
            std::uint8_t* p = row + 4 * static_cast<std::ptrdiff_t>(x1);
            if (!surfaceInk.shading) {
                fillSurfacePixels(p, count, surfaceInk.pixel, 4);
                return;
            }
            for (; count > 0; --count, p += 4) {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                v = surfaceDarkened(v);
                std::memcpy(p, &v, 4);
            }
            return;
        }
        default:
            GTFO("Invalid bitsPerPixel!");
    }
}

// n pixels from p in one pixel, with the pixel's width known when compiled so that short
// runs cost a few stores.
template <int kBytes>
void putSurfaceSpan(std::uint8_t* p, int n, std::uint32_t pixel) {
    if constexpr (kBytes == 4) {
        if (n <= 8) {
            for (int i = 0; i < n; ++i) std::memcpy(p + 4 * i, &pixel, 4);
            return;
        }
    }
    fillSurfacePixels(p, n, pixel, kBytes);
}

// Runs in local rows, each clipped to the box and written in its own pixel.
template <int kBytes>
void writeSurfaceRuns(const SSurfaceBox& box, std::int64_t originX, std::int64_t originY, int count,
                      const SSurfaceRun* runs) {
    for (const SSurfaceRun* run = runs; run != runs + count; ++run) {
        const std::int64_t y = run->y + originY;
        if (y < box.top || y > box.bottom) continue;
        const std::int64_t left = std::max<std::int64_t>(run->x1 + originX, box.left);
        const std::int64_t right = std::min<std::int64_t>(run->x2 + originX, box.right);
        if (left > right) continue;
        std::uint8_t* row = rowTable[y];
        if (!row) continue;
        putSurfaceSpan<kBytes>(row + kBytes * left, static_cast<int>(right - left + 1), run->pixel);
    }
}

bool surfaceRunDepthOk() {
    if (surfaceDepthKnown()) return true;
    GTFO("Invalid bitsPerPixel!");
    return false;
}

// Outcode bits of the line clipping: 1 below, 2 above, 4 right, 8 left.
int surfaceOutcode(std::int64_t x, std::int64_t y, const SSurfaceBox& box) {
    int code = 0;
    if (y > box.bottom) code |= 1;
    if (y < box.top) code |= 2;
    if (x > box.right) code |= 4;
    if (x < box.left) code |= 8;
    return code;
}

// The surviving segment of a line, in screen pixels; false when nothing is left.
bool clipSurfaceLine(std::int64_t& xa, std::int64_t& ya, std::int64_t& xb, std::int64_t& yb, const SSurfaceBox& box) {
    int codeA = surfaceOutcode(xa, ya, box);
    int codeB = surfaceOutcode(xb, yb, box);
    for (int pass = 0; pass < 100; ++pass) {
        if ((codeA | codeB) == 0) return true;
        if (codeA & codeB) return false;
        const bool first = codeA != 0;
        const int code = first ? codeA : codeB;
        std::int64_t nx, ny;
        if (code & 3) {
            ny = (code & 1) ? box.bottom : box.top;
            const std::int64_t t = ((ny - ya) * 65536) / (yb - ya);
            nx = xa + (((xb - xa) * t) >> 16);
        } else {
            nx = (code & 4) ? box.right : box.left;
            const std::int64_t t = ((nx - xa) * 65536) / (xb - xa);
            ny = ya + (((yb - ya) * t) >> 16);
        }
        if (first) {
            xa = nx;
            ya = ny;
            codeA = surfaceOutcode(xa, ya, box);
        } else {
            xb = nx;
            yb = ny;
            codeB = surfaceOutcode(xb, yb, box);
        }
    }
    GTFO("2d line clipping exceeded max iterations");
    return false;
}

// A polygon's spans, its points offset by the origin, row by row within the box's rows: each
// as span(row, left, right), the ends not yet cut to the box's columns. ready() is asked once
// the edges are known and at least two cross the box's rows. More than 40 such edges is fatal.
template <class Ready, class Span>
void scanSurfacePolygon(const SSurfaceBox& box, std::int64_t originX, std::int64_t originY, int count,
                        const std::int32_t* points, Ready ready, Span span) {
    SSurfacePolyEdge* const table = surfacePolyEdges;
    int edges = 0;
    for (int i = 0; i < count; ++i) {
        const std::int32_t* a = points + 2 * static_cast<std::ptrdiff_t>(i == 0 ? count - 1 : i - 1);
        const std::int32_t* b = points + 2 * static_cast<std::ptrdiff_t>(i);
        std::int64_t xa = static_cast<std::int64_t>(a[0]) + originX, ya = static_cast<std::int64_t>(a[1]) + originY;
        std::int64_t xb = static_cast<std::int64_t>(b[0]) + originX, yb = static_cast<std::int64_t>(b[1]) + originY;
        if (ya == yb) continue;
        if (ya > yb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        // An edge covers its rows from its top to the row above its bottom: one ending on the
        // box's top row covers none of the box's, and one cut at the box's last row still
        // covers that row. So clipping leaves exactly the pixels the whole polygon fills there.
        if (yb <= box.top || ya > box.bottom) continue;
        if (edges == kSurfacePolyEdges) {
            GTFO("CDrawSurface::fillPoly - too many edges!");
            return;
        }
        SSurfacePolyEdge& e = table[edges++];
        e.x = xa * 65536;
        e.step = ((xb - xa) * 65536) / (yb - ya);
        if (ya < box.top) {
            e.x += (box.top - ya) * e.step;
            ya = box.top;
        }
        e.top = static_cast<int>(ya);
        e.bottom = static_cast<int>(std::min<std::int64_t>(yb, static_cast<std::int64_t>(box.bottom) + 1));
    }
    if (edges < 2 || !ready()) return;
    // By top row; edges starting on the same row keep their order.
    for (int pass = edges - 1; pass > 0; --pass)
        for (int i = 0; i < pass; ++i)
            if (table[i].top > table[i + 1].top) std::swap(table[i], table[i + 1]);
    int active[kSurfacePolyEdges];
    int activeCount = 0, next = 0;
    for (int row = table[0].top; activeCount > 0 || next < edges;) {
        while (next < edges && table[next].top <= row) active[activeCount++] = next++;
        // By x, edges at the same x keeping their order (they are nearly sorted from the row
        // before).
        for (int i = 1; i < activeCount; ++i) {
            const int moving = active[i];
            const std::int64_t x = table[moving].x;
            int j = i;
            for (; j > 0 && table[active[j - 1]].x > x; --j) active[j] = active[j - 1];
            active[j] = moving;
        }
        for (int i = 0; i + 1 < activeCount; i += 2) span(row, table[active[i]].x >> 16, table[active[i + 1]].x >> 16);
        ++row;
        int kept = 0;
        for (int i = 0; i < activeCount; ++i) {
            SSurfacePolyEdge& e = table[active[i]];
            if (row < e.bottom) {
                e.x += e.step;
                active[kept++] = active[i];
            }
        }
        activeCount = kept;
    }
}

// Every point of the line from one end to the other, top end first, as put(x, y).
template <class Put>
void walkSurfaceLine(int xa, int ya, int xb, int yb, Put put) {
    if (yb < ya) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    int x = xa, y = ya;
    const int dx = xb - xa, dy = yb - ya;
    const int step = dx < 0 ? -1 : 1;
    const int adx = dx < 0 ? -dx : dx;
    if (adx > dy) {
        int e = 2 * dy - adx;
        for (int i = 0; i <= adx; ++i) {
            put(x, y);
            if (e > 0) {
                ++y;
                e -= adx;
            }
            x += step;
            e += dy;
        }
    } else {
        int e = 2 * adx - dy;
        for (int i = 0; i <= dy; ++i) {
            put(x, y);
            if (e > 0) {
                x += step;
                e -= dy;
            }
            ++y;
            e += adx;
        }
    }
}

// Once a frame the time since the last move gathers; past the period the pattern moves on by
// the periods gathered, and starts over past two dashes.
void advanceSurfaceDashes() {
    const std::int32_t frame = engineFrame.number;
    if (frame == surfaceDashes.lastFrame) return;
    surfaceDashes.lastFrame = frame;
    const std::int32_t step = engineFrame.step;
    surfaceDashes.elapsed += static_cast<float>(step) / 65536.0f;
    if (surfaceDashes.elapsed > surfaceDashes.period) {
        surfaceDashes.phase += surfaceDashes.elapsed / surfaceDashes.period;
        // Also catches a phase no longer finite: it must convert to an int.
        if (!(surfaceDashes.phase <= 2.0f * static_cast<float>(surfaceDashes.length))) surfaceDashes.phase = 0.0f;
        surfaceDashes.elapsed = 0.0f;
    }
}

}  // namespace

CClipWindowScope::CClipWindowScope(int left, int top, int right, int bottom)
    : saved_{clipLeft, clipTop, clipRight, clipBottom, clipWidth, clipHeight},
      projection_{projScaleX, projScaleY, projCenterX, projCenterY} {
    setClipWindow(left, top, right, bottom);
}

CClipWindowScope::~CClipWindowScope() {
    clipLeft = saved_[0];
    clipTop = saved_[1];
    clipRight = saved_[2];
    clipBottom = saved_[3];
    clipWidth = saved_[4];
    clipHeight = saved_[5];
    projScaleX = projection_[0];
    projScaleY = projection_[1];
    projCenterX = projection_[2];
    projCenterY = projection_[3];
}

CDrawSurface::CDrawSurface() { setViewport(0, 0, xSize - 1, ySize - 1, nullptr); }

CDrawSurface::CDrawSurface(int x, int y, int w, int h, const CDrawSurface* parent) { setViewport(x, y, w, h, parent); }

void CDrawSurface::setViewport(int x, int y, int w, int h, const CDrawSurface* parent) {
    width = w;
    height = h;
    originX = x + (parent ? parent->originX : 0);
    originY = y + (parent ? parent->originY : 0);
    clipLeft = originX;
    clipTop = originY;
    clipRight = originX + w - 1;
    clipBottom = originY + h - 1;
    if (parent) {
        clipLeft = std::max(clipLeft, parent->clipLeft);
        clipTop = std::max(clipTop, parent->clipTop);
        clipRight = std::min(clipRight, parent->clipRight);
        clipBottom = std::min(clipBottom, parent->clipBottom);
    }
    clipLeft = std::max(clipLeft, 0);
    clipTop = std::max(clipTop, 0);
    clipRight = std::min(clipRight, xSize - 1);
    clipBottom = std::min(clipBottom, ySize - 1);
}

// ---- the shared colour and font ----

void CDrawSurface::setColor(int red, int green, int blue) {
    if (!surfaceDepthKnown()) {
        GTFO("Invalid bitsPerPixel in CDrawSurface::setColor");
        return;
    }
    // Channels outside 0..255 are held there: the quick map has no entries beyond.
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    surfaceInk.shading = false;
    surfaceInk.index = quickMap[(red / 8) * 1024 + (green / 8) * 32 + blue / 8];
    surfaceInk.pixel = bitsPerPixel == 8 ? surfaceInk.index : surfacePixelOf(red, green, blue);
}

void CDrawSurface::setColor(int index) {
    if (!surfaceDepthKnown()) {
        GTFO("Invalid bitsPerPixel in CDrawSurface::setColor");
        return;
    }
    if (index >= 0) {
        surfaceInk.shading = false;
        surfaceInkFromPalette(index & 0xFF);
        return;
    }
    // -n darkens by n steps; a shift past the pixel's width would darken nothing more.
    const int steps = index < -31 ? 31 : -index;
    const SChannelLayout& c = surfaceChannels();
    auto field = [&](int loss, int shift) { return static_cast<std::uint32_t>((255 >> loss) >> steps) << shift; };
    surfaceInk.shading = true;
    surfaceInk.shadeShift = steps;
    surfaceInk.shadeMask =
        field(c.redLoss, c.redShift) | field(c.greenLoss, c.greenShift) | field(c.blueLoss, c.blueShift);
    surfaceInk.shadeMaskPair = (surfaceInk.shadeMask & 0xFFFF) * 0x10001u;
    surfaceInkFromPalette(0);
}

void CDrawSurface::setBlack() { setColor(0, 0, 0); }
void CDrawSurface::setWhite() { setColor(255, 255, 255); }
void CDrawSurface::setFont(CBitFont* f) { surfaceInk.font = f; }
// A dash of no length has no pattern: the shortest is one pixel.
void CDrawSurface::setDashLength(int pixels) { surfaceDashes.length = std::clamp(pixels, 1, 1 << 24); }
// The period divides the time gathered: one that is not a positive number is refused.
void CDrawSurface::setDashPeriod(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) surfaceDashes.period = seconds;
}
CBitFont* CDrawSurface::font() { return surfaceInk.font; }
std::uint8_t CDrawSurface::colorIndex() { return surfaceInk.index; }
std::uint32_t CDrawSurface::currentPixel() { return surfaceInk.pixel; }
bool CDrawSurface::shading() { return surfaceInk.shading; }

// ---- drawing ----

void CDrawSurface::plot(int x, int y) const {
    const SSurfaceBox box = surfaceWritableBox(*this);
    const std::int64_t sx = static_cast<std::int64_t>(x) + originX, sy = static_cast<std::int64_t>(y) + originY;
    if (sx < box.left || sx > box.right || sy < box.top || sy > box.bottom) return;
    writeSurfacePixel(static_cast<int>(sx), static_cast<int>(sy));
}

void CDrawSurface::plotMask(int x, int y, int width, int height, const std::uint8_t* mask, int stride,
                            int step) const {
    const SSurfaceBox box = surfaceWritableBox(*this);
    if (box.empty() || !mask || width <= 0 || height <= 0 || step <= 0) return;
    const CSurfacePen pen;
    const std::int64_t left = static_cast<std::int64_t>(x) + originX, top = static_cast<std::int64_t>(y) + originY;
    for (int row = 0; row < height; ++row) {
        const std::int64_t sy = top + static_cast<std::int64_t>(row) * step;
        if (sy < box.top || sy > box.bottom) continue;
        const std::uint8_t* line = mask + static_cast<std::ptrdiff_t>(row) * stride;
        const auto put = [&](int column) {
            const std::int64_t sx = left + static_cast<std::int64_t>(column) * step;
            if (sx >= box.left && sx <= box.right) pen.put(static_cast<int>(sx), static_cast<int>(sy));
        };
        int column = 0;
        // Masks are mostly empty: clear bytes are passed over eight at a time, and only the set
        // bytes of a word are visited, left to right.
        for (; column + 8 <= width; column += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, line + column, 8);
            if (!eight) continue;
            if constexpr (std::endian::native == std::endian::little) {
                for (; eight; eight &= ~(std::uint64_t{0xFF} << (std::countr_zero(eight) & ~7)))
                    put(column + std::countr_zero(eight) / 8);
            } else {
                for (int k = 0; k < 8; ++k)
                    if (line[column + k]) put(column + k);
            }
        }
        for (; column < width; ++column)
            if (line[column]) put(column);
    }
}

void CDrawSurface::plotRowBits(int x, int y, int rowCount, const std::uint32_t* rows) const {
    const SSurfaceBox box = surfaceWritableBox(*this);
    if (box.empty() || !rows || rowCount <= 0) return;
    const std::int64_t left = static_cast<std::int64_t>(x) + originX, top = static_cast<std::int64_t>(y) + originY;
    // The box's columns as bits of a row, so a row is clipped by one mask rather than a test a point.
    const std::int64_t firstBit = box.left - left, lastBit = box.right - left;
    if (lastBit < 0 || firstBit > 31) return;
    const std::uint32_t keep = (lastBit >= 31 ? ~0u : (2u << lastBit) - 1u) & (firstBit <= 0 ? ~0u : ~0u << firstBit);
    const int firstRow = static_cast<int>(std::max<std::int64_t>(0, box.top - top));
    const int endRow = static_cast<int>(std::min<std::int64_t>(rowCount, box.bottom - top + 1));
    const bool direct = bitsPerPixel == 32 && !surfaceInk.shading;
    const std::uint32_t pixel = surfaceInk.pixel;
    for (int row = firstRow; row < endRow; ++row) {
        std::uint32_t bits = rows[row] & keep;
        if (!bits) continue;
        const int sy = static_cast<int>(top + row);
        if (!direct) {
            for (; bits; bits &= bits - 1) writeSurfacePixel(static_cast<int>(left + std::countr_zero(bits)), sy);
            continue;
        }
        std::uint8_t* const line = rowTable[sy];
        if (!line) continue;
        for (; bits; bits &= bits - 1)
            std::memcpy(line + 4 * static_cast<std::ptrdiff_t>(left + std::countr_zero(bits)), &pixel, 4);
    }
}

void CDrawSurface::drawLine(int x1, int y1, int x2, int y2) const {
    const SSurfaceBox box = surfaceWritableBox(*this);
    if (box.empty()) return;
    std::int64_t xa = static_cast<std::int64_t>(x1) + originX, ya = static_cast<std::int64_t>(y1) + originY;
    std::int64_t xb = static_cast<std::int64_t>(x2) + originX, yb = static_cast<std::int64_t>(y2) + originY;
    if (!clipSurfaceLine(xa, ya, xb, yb, box)) return;
    if (!surfaceRunDepthOk()) return;
    // Both ends lie inside the box now, so every point between them does too.
    const CSurfacePen pen;
    walkSurfaceLine(static_cast<int>(xa), static_cast<int>(ya), static_cast<int>(xb), static_cast<int>(yb),
                    [&pen](int x, int y) { pen.put(x, y); });
}

void CDrawSurface::drawLineSmooth(int x1, int y1, int x2, int y2) const {
    // Held far off the screen but inside the int range, so the routine's own sums hold.
    auto screen = [](int local, int origin) {
        return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(local) + origin, -(1 << 24), 1 << 24));
    };
    const CClipWindowScope clip(clipLeft, clipTop, clipRight, clipBottom);
    engineWorld().drawSmoothLine(screen(x1, originX), screen(y1, originY), screen(x2, originX), screen(y2, originY),
                                 surfaceInk.index);
}

void CDrawSurface::hLine(int x1, int y, int x2) const { fillRect(x1, y, x2, y); }

void CDrawSurface::vLine(int x, int y1, int y2) const {
    if (y1 > y2) return;
    const SSurfaceBox box = surfaceWritableBox(*this);
    const std::int64_t sx = static_cast<std::int64_t>(x) + originX;
    if (sx < box.left || sx > box.right) return;
    const auto top = static_cast<int>(std::max<std::int64_t>(static_cast<std::int64_t>(y1) + originY, box.top));
    const auto bottom = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(y2) + originY, box.bottom));
    if (top > bottom || !surfaceRunDepthOk()) return;
    const CSurfacePen pen;
    for (int y = top; y <= bottom; ++y) pen.put(static_cast<int>(sx), y);
}

void CDrawSurface::drawRect(int x1, int y1, int x2, int y2) const {
    hLine(x1, y1, x2);
    hLine(x1, y2, x2);
    vLine(x1, y1, y2);
    vLine(x2, y1, y2);
}

void CDrawSurface::drawFrame() const { drawRect(0, 0, width - 1, height - 1); }

void CDrawSurface::fillRect(int x1, int y1, int x2, int y2) const {
    if (x1 > x2 || y1 > y2) return;
    const SSurfaceBox box = surfaceWritableBox(*this);
    auto within = [](std::int64_t v, int low, int high) {
        return static_cast<int>(std::max<std::int64_t>(low, std::min<std::int64_t>(v, high)));
    };
    const std::int64_t left = static_cast<std::int64_t>(x1) + originX, right = static_cast<std::int64_t>(x2) + originX;
    const std::int64_t top = static_cast<std::int64_t>(y1) + originY, bottom = static_cast<std::int64_t>(y2) + originY;
    if (right < box.left || left > box.right || bottom < box.top || top > box.bottom || box.empty()) return;
    if (!surfaceRunDepthOk()) return;
    const int l = within(left, box.left, box.right), r = within(right, box.left, box.right);
    const int t = within(top, box.top, box.bottom), b = within(bottom, box.top, box.bottom);
    if (surfaceInk.shading || !rowTable[t]) {
        for (int y = t; y <= b; ++y) writeSurfaceRun(l, y, r);
        return;
    }
    const std::size_t offset = static_cast<std::size_t>(l) * surfacePixelBytes();
    const std::size_t bytes = static_cast<std::size_t>(r - l + 1) * surfacePixelBytes();
    if (bitsPerPixel == 8) {
        // Whole rows that follow one another in memory are one block, one memset.
        bool block = true;
        for (int y = t + 1; y <= b && block; ++y)
            block = rowTable[y] == rowTable[t] + static_cast<std::size_t>(y - t) * bytes;
        if (block) {
            std::memset(rowTable[t] + offset, surfaceInk.index, bytes * static_cast<std::size_t>(b - t + 1));
            return;
        }
        for (int y = t; y <= b; ++y) writeSurfaceRun(l, y, r);
        return;
    }
    writeSurfaceRun(l, t, r);
    // The other rows copy the first, at the speed of a plain copy.
    for (int y = t + 1; y <= b; ++y)
        if (rowTable[y]) std::memmove(rowTable[y] + offset, rowTable[t] + offset, bytes);
}

void CDrawSurface::fillRuns(int count, const SSurfaceRun* runs) const {
    if (count <= 0 || !runs) return;
    const SSurfaceBox box = surfaceWritableBox(*this);
    if (box.empty() || !surfaceRunDepthOk()) return;
    switch (surfacePixelBytes()) {
        case 4:
            writeSurfaceRuns<4>(box, originX, originY, count, runs);
            break;
        case 2:
            writeSurfaceRuns<2>(box, originX, originY, count, runs);
            break;
        default:
            writeSurfaceRuns<1>(box, originX, originY, count, runs);
            break;
    }
}

void CDrawSurface::clear() const { fillRect(0, 0, width - 1, height - 1); }

void CDrawSurface::drawCircle(int cx, int cy, int radius) const {
    if (radius < 1) return;
    const SSurfaceBox box = surfaceWritableBox(*this);
    const std::int64_t sx = static_cast<std::int64_t>(cx) + originX, sy = static_cast<std::int64_t>(cy) + originY;
    if (sx + radius < box.left || sx - radius > box.right || sy + radius < box.top || sy - radius > box.bottom) return;
    const CSurfacePen pen;
    auto octants = [&](auto point) {
        walkSurfaceCircle(radius, [&](std::int64_t x, std::int64_t y) {
            circlePointsOfStep(sx, sy, x, y, point);
            return true;
        });
    };
    // A circle wholly inside the box needs no test at each point.
    if (sx - radius >= box.left && sx + radius <= box.right && sy - radius >= box.top && sy + radius <= box.bottom) {
        octants([&](std::int64_t px, std::int64_t py) { pen.put(static_cast<int>(px), static_cast<int>(py)); });
        return;
    }
    octants([&](std::int64_t px, std::int64_t py) {
        if (px >= box.left && px <= box.right && py >= box.top && py <= box.bottom)
            pen.put(static_cast<int>(px), static_cast<int>(py));
    });
}

void CDrawSurface::drawPolyline(int count, const std::int32_t* points) const {
    if (count <= 0 || !points) return;
    const std::int32_t* last = points + 2 * static_cast<std::ptrdiff_t>(count - 1);
    drawLine(last[0], last[1], points[0], points[1]);
    for (int i = 1; i < count; ++i) {
        const std::int32_t* p = points + 2 * static_cast<std::ptrdiff_t>(i);
        drawLine(p[-2], p[-1], p[0], p[1]);
    }
}

void CDrawSurface::fillPoly(int count, const std::int32_t* points) const {
    if (count < 3 || !points) return;
    const SSurfaceBox box = surfaceWritableBox(*this);
    if (box.empty()) return;
    // Plain ink is stored straight in the frame's pixel width; shading goes through the
    // general writer. Every row scanned lies inside the box: the edges were cut to it.
    const int plainBytes = surfaceInk.shading ? 0 : surfacePixelBytes();
    const std::uint32_t pixel = plainBytes == 1 ? surfaceInk.index : surfaceInk.pixel;
    scanSurfacePolygon(box, originX, originY, count, points, surfaceRunDepthOk,
                       [&](int row, std::int64_t from, std::int64_t to) {
                           const std::int64_t left = std::max<std::int64_t>(from, box.left);
                           const std::int64_t right = std::min<std::int64_t>(to, box.right);
                           std::uint8_t* const line = rowTable[row];
                           if (left > right || !line) return;
                           const int l = static_cast<int>(left), n = static_cast<int>(right - left + 1);
                           switch (plainBytes) {
                               case 4: putSurfaceSpan<4>(line + 4 * static_cast<std::ptrdiff_t>(l), n, pixel); break;
                               case 2: putSurfaceSpan<2>(line + 2 * static_cast<std::ptrdiff_t>(l), n, pixel); break;
                               case 1: putSurfaceSpan<1>(line + l, n, pixel); break;
                               default: writeSurfaceRun(l, row, static_cast<int>(right)); break;
                           }
                       });
}

void CDrawSurface::polygonRuns(int count, const std::int32_t* points, std::uint32_t pixel,
                               std::vector<SSurfaceRun>& out) {
    if (count < 3 || !points) return;
    constexpr int kFar = 1 << 30;
    const SSurfaceBox everywhere{-kFar, -kFar, kFar, kFar};
    scanSurfacePolygon(everywhere, 0, 0, count, points, [] { return true; },
                       [&](int row, std::int64_t from, std::int64_t to) {
                           if (from <= to) out.push_back({row, static_cast<std::int32_t>(from), static_cast<std::int32_t>(to), pixel});
                       });
}

void CDrawSurface::polylineRuns(int count, const std::int32_t* points, std::uint32_t pixel,
                                std::vector<SSurfaceRun>& out) {
    if (count <= 0 || !points) return;
    const auto line = [&](const std::int32_t* a, const std::int32_t* b) {
        // Neighbours along a row join in one run.
        walkSurfaceLine(a[0], a[1], b[0], b[1], [&](int x, int y) {
            if (!out.empty()) {
                SSurfaceRun& last = out.back();
                if (last.y == y && last.pixel == pixel && x >= last.x1 - 1 && x <= last.x2 + 1) {
                    last.x1 = std::min(last.x1, x);
                    last.x2 = std::max(last.x2, x);
                    return;
                }
            }
            out.push_back({y, x, x, pixel});
        });
    };
    line(points + 2 * static_cast<std::ptrdiff_t>(count - 1), points);
    for (int i = 1; i < count; ++i) line(points + 2 * static_cast<std::ptrdiff_t>(i - 1), points + 2 * static_cast<std::ptrdiff_t>(i));
}

bool CDrawSurface::holds(int count, const std::int32_t* points) const {
    const SSurfaceBox box = surfaceWritableBox(*this);
    for (int i = 0; i < count; ++i) {
        const std::int64_t x = static_cast<std::int64_t>(points[2 * i]) + originX;
        const std::int64_t y = static_cast<std::int64_t>(points[2 * i + 1]) + originY;
        if (x < box.left || x > box.right || y < box.top || y > box.bottom) return false;
    }
    return true;
}

void CDrawSurface::drawDashedRect(int x1, int y1, int x2, int y2) const {
    advanceSurfaceDashes();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const SSurfaceBox box = surfaceWritableBox(*this);
    const std::int64_t period = 2 * static_cast<std::int64_t>(surfaceDashes.length);
    std::int64_t n = static_cast<std::int64_t>(surfaceDashes.phase);
    // One side: count points from `from` by `step` (+1 or -1) along x or y, the other
    // coordinate fixed. Only the points inside the box are visited; the count goes on for all.
    auto side = [&](bool alongX, std::int64_t fixed, std::int64_t from, int step, std::int64_t count) {
        const std::int64_t origin = alongX ? originX : originY;
        const std::int64_t fixedScreen = fixed + (alongX ? originY : originX);
        const std::int64_t low = alongX ? box.left : box.top, high = alongX ? box.right : box.bottom;
        const std::int64_t fixedLow = alongX ? box.top : box.left, fixedHigh = alongX ? box.bottom : box.right;
        const std::int64_t start = from + origin;
        if (count > 0 && fixedScreen >= fixedLow && fixedScreen <= fixedHigh) {
            std::int64_t first = step > 0 ? low - start : start - high;
            std::int64_t last = step > 0 ? high - start : start - low;
            first = std::max<std::int64_t>(first, 0);
            last = std::min<std::int64_t>(last, count - 1);
            const CSurfacePen pen;
            for (std::int64_t k = first; k <= last; ++k) {
                if (((n + k) % period + period) % period >= surfaceDashes.length) continue;
                const auto along = static_cast<int>(start + step * k);
                const auto across = static_cast<int>(fixedScreen);
                if (alongX)
                    pen.put(along, across);
                else
                    pen.put(across, along);
            }
        }
        n += count;
    };
    const std::int64_t wide = static_cast<std::int64_t>(x2) - x1, tall = static_cast<std::int64_t>(y2) - y1;
    side(true, y1, x1, 1, wide);    // top, left to right
    side(false, x2, y1, 1, tall);   // right, downwards
    side(true, y2, x2, -1, wide);   // bottom, right to left
    side(false, x1, y2, -1, tall);  // left, upwards
}

void CDrawSurface::drawDashedFrame() const { drawDashedRect(0, 0, width - 1, height - 1); }

void CDrawSurface::drawBitmap(int x, int y, const CPackedBitmap* bitmap) const {
    if (!bitmap) return;
    bitmap->drawInRect(originX + x, originY + y, clipLeft, clipTop, clipRight, clipBottom);
}

// ---- text ----

void CDrawSurface::drawTextAligned(const char* text, int x1, int x2, int y1, int y2, int type) const {
    if (!text || type < 0 || type > 7) return;
    // Sizes come from templates: sums are taken wide and held far off the screen but well inside
    // the int range, so the text routines' own sums cannot overflow.
    static constexpr long long kFarOff = 1 << 24;
    auto held = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -kFarOff, kFarOff)); };
    const long long bottom = static_cast<long long>(y2) + originY;
    x1 = held(static_cast<long long>(x1) + originX);
    x2 = held(static_cast<long long>(x2) + originX);
    y1 = held(static_cast<long long>(y1) + originY);
    const CClipWindowScope clip(clipLeft, clipTop, clipRight, clipBottom);
    CBitFont* f = surfaceInk.font;
    if (f) {
        const std::uint32_t savedPixel = fontRawTextPixel();
        setFontTextPixel(surfaceInk.pixel);
        const int h = f->lineHeight;
        const int middle = held((y1 + bottom - h + 1) / 2);
        switch (type) {
            case 0:
                f->drawTextLeft(x1, y1, -3, -1, text);
                break;
            case 1:
                f->drawTextRight(x1, y1, -3, -1, text);
                break;
            case 2:
                f->drawTextCenteredAt(x1, y1, -3, -1, text);
                break;
            case 3:
                f->drawTextLeft(x1, y1 - h / 2, -3, -1, text);
                break;
            case 4:
                f->drawTextCenteredAt(x1, y1 - h / 2, -3, -1, text);
                break;
            case 5:
                f->drawTextCentered(x1, x2, y1, -3, -1, text);
                break;
            case 6:
                f->drawTextLeft(x1, middle, -3, -1, text);
                break;
            default:
                f->drawTextCentered(x1, x2, middle, -3, -1, text);
                break;
        }
        setFontTextPixel(savedPixel);
        return;
    }
    // The 2D layer's small font in the current colour index: 11-pixel lines centred as 10.
    const int savedColour = getTextColor();
    setTextColor(surfaceInk.index);
    const int middle = held((y1 + bottom - 10) / 2);
    switch (type) {
        case 0:
            drawString(text, x1, y1);
            break;
        case 1:
            drawStringRight(text, x1, y1);
            break;
        case 2:
            drawStringCentered(text, x1, y1);
            break;
        case 3:
            drawString(text, x1, y1 - 5);
            break;
        case 4:
            drawStringCentered(text, x1, y1 - 5);
            break;
        case 5:
            drawStringCenteredIn(text, x1, x2, y1);
            break;
        case 6:
            drawString(text, x1, middle);
            break;
        default:
            drawStringCenteredIn(text, x1, x2, middle);
            break;
    }
    setTextColor(savedColour);
}

void CDrawSurface::drawText(int x, int y, const char* text) const { drawTextAligned(text, x, x, y, y, 0); }
void CDrawSurface::drawTextLeft(const char* text, int x, int y) const { drawTextAligned(text, x, x, y, y, 0); }
void CDrawSurface::drawTextRight(int x, int y, const char* text) const { drawTextAligned(text, x, x, y, y, 1); }
void CDrawSurface::drawTextCentered(int x, int y, const char* text) const { drawTextAligned(text, x, x, y, y, 2); }
void CDrawSurface::drawTextLeftMiddle(int x, int y, const char* text) const { drawTextAligned(text, x, x, y, y, 3); }
void CDrawSurface::drawTextCenteredXY(int x, int y, const char* text) const { drawTextAligned(text, x, x, y, y, 4); }
void CDrawSurface::drawTextInBox(const char* text) const { drawTextAligned(text, 0, width - 1, 0, height - 1, 7); }

namespace {
// printf-style text into the 4096 bytes the formatting forms draw from, drawn at one point.
void drawSurfaceFormattedText(const CDrawSurface& surface, int x, int y, int type, const char* format, va_list args) {
    char text[4096];
    text[0] = '\0';
    if (format) std::vsnprintf(text, sizeof text, format, args);
    surface.drawTextAligned(text, x, x, y, y, type);
}
}  // namespace

void CDrawSurface::drawTextF(int x, int y, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    drawSurfaceFormattedText(*this, x, y, 0, format, args);
    va_end(args);
}

void CDrawSurface::drawTextRightF(int x, int y, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    drawSurfaceFormattedText(*this, x, y, 1, format, args);
    va_end(args);
}

void CDrawSurface::drawTextCenteredXYF(int x, int y, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    drawSurfaceFormattedText(*this, x, y, 4, format, args);
    va_end(args);
}

int CDrawSurface::textWidth(const char* text) {
    if (!text) return 0;
    if (surfaceInk.font) return surfaceInk.font->textWidth(text);
    return ::textWidth(text) - 1;
}

int CDrawSurface::fontHeight() { return surfaceInk.font ? surfaceInk.font->lineHeight : 11; }

