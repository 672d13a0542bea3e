/*
 * Draws in software on 16-bit 1555 or 32-bit ARGB pixel buffers, and keeps an ordered set of
 * graphic objects that it draws and hit-tests. Colours have 16-bit channels and their alpha counts
 * transparency: 0 covers, 0xFFFF shows only what lies beneath. Pixels, lines and outlines end in
 * plotPixel, which clips, blends and packs; fillRect, fillOval and copyBits clip up front and can
 * write whole rows directly. Drawing coordinates become buffer positions by subtracting the bounds
 * origin, and rectangles list top, left, bottom, right. Buffers are attached through adopt and
 * released through destroyPixels, and both throw while a GetPixels object holds the lock.
 */
#include "ui/toolkit/uisurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "ui/toolkit/graphicobjects.h"

namespace {

constexpr float kUiInverse65535 = 1.5259021893143654e-5f;
// A buffer larger than this many pixels is refused like a failed allocation.
constexpr std::int64_t kUiSurfaceMaxPixels = std::int64_t{1} << 26;

// A float outside the target range has no defined integer cast, so both ends are cut off first.
// Writing the first test as a negated comparison also sends NaN to 0.
std::uint16_t uiTruncChannel(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 65535.0f) return 0xFFFF;
    return static_cast<std::uint16_t>(value);
}

// NaN becomes 0 and huge values stop at the 32-bit limits, so a far-off coordinate stays far off
// and is rejected later by the pixel clipping.
std::int32_t uiClampTrunc(double value) {
    if (!(value == value)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

// Alpha is scaled with the other channels, so a factor below 1 also makes the colour cover more:
// alpha 0x8000 at 0.5 becomes 0x4000. A factor of 2 on 0x9000 stops at 0xFFFF, and a negative
// factor gives 0.
SUIColor scaledColor(const SUIColor& colour, float factor) {
    auto scale = [factor](std::uint16_t channel) { return uiTruncChannel(static_cast<float>(channel) * factor); };
    return {scale(colour.alpha), scale(colour.red), scale(colour.green), scale(colour.blue)};
}

// Keeps the top five bits of each colour channel and only the top bit of alpha, so alpha 0x7FFF is
// stored as 0. Red 0xFFFF becomes 0x1F and lands in bits 10 to 14 as 0x7C00.
std::uint16_t uiPixel1555(const SUIColor& c) {
    return static_cast<std::uint16_t>((c.alpha & 0x8000u) | ((c.red >> 11) << 10) | ((c.green >> 11) << 5) | (c.blue >> 11));
}

std::uint32_t uiPixelARGB(const SUIColor& c) {
    return (std::uint32_t(c.alpha >> 8) << 24) | (std::uint32_t(c.red >> 8) << 16) | (std::uint32_t(c.green >> 8) << 8) |
           std::uint32_t(c.blue >> 8);
}

// The low eleven bits come back as zero, so a full 0x1F reads as 0xF800 rather than 0xFFFF.
// Packing the result again gives the same pixel, but a colour stored and read back loses its low
// bits.
SUIColor uiColorOf1555(std::uint16_t v) {
    return {static_cast<std::uint16_t>(v & 0x8000u), static_cast<std::uint16_t>(((v >> 10) & 0x1Fu) << 11),
            static_cast<std::uint16_t>(((v >> 5) & 0x1Fu) << 11), static_cast<std::uint16_t>((v & 0x1Fu) << 11)};
}

// A byte of 0xFF comes back as 0xFF00, so an alpha read from a buffer does not reach 0xFFFF and
// does not take the shortcut for a clear lower colour in uiBlendColors.
SUIColor uiColorOfARGB(std::uint32_t v) {
    return {static_cast<std::uint16_t>(((v >> 24) & 0xFFu) << 8), static_cast<std::uint16_t>(((v >> 16) & 0xFFu) << 8),
            static_cast<std::uint16_t>(((v >> 8) & 0xFFu) << 8), static_cast<std::uint16_t>((v & 0xFFu) << 8)};
}

// Lays a over b, with a's alpha as the share of b that shows through. With a.alpha 0x4000, t is
// about 0.25, so red 40000 over red 20000 gives just under 35000. Alpha is mixed by the same
// weights. The early returns hand back the exact colour at the extremes, with no float rounding.
SUIColor uiBlendColors(const SUIColor& a, const SUIColor& b) {
    if (a.alpha == 0) return a;
    if (a.alpha == 0xFFFF) return b;
    if (b.alpha == 0xFFFF) return a;
    const float u = 1.0f - static_cast<float>(a.alpha) * kUiInverse65535;
    const float t = 1.0f - u;
    auto mix = [u, t](std::uint16_t over, std::uint16_t under) {
        return uiTruncChannel(static_cast<float>(over) * u + static_cast<float>(under) * t);
    };
    return {mix(a.alpha, b.alpha), mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

// ---- the object set ----

CUIGOSet::~CUIGOSet() { removeAllObjects(ownsObjects_); }

// A negative step counts as 0, which leaves growth to the vector's own policy.
void CUIGOSet::setGrowBy(std::int32_t step) { growBy_ = std::max(step, 0); }

void CUIGOSet::addObject(CUIGraphicObject* object) {
    if (!object) return;
    // Reserves only when the storage is full: with a step of 16, a full set of 32 pointers gets
    // room for at least 48.
    if (growBy_ > 0 && objects_.size() == objects_.capacity()) objects_.reserve(objects_.size() + growBy_);
    objects_.push_back(object);
}

// Each entry equal to the pointer is dropped, so an object added twice leaves in one call. The
// delete comes last, once the set no longer refers to the object.
void CUIGOSet::removeObject(CUIGraphicObject* object, bool deleteIt) {
    std::erase(objects_, object);
    if (deleteIt) delete object;
}

void CUIGOSet::removeAllObjects(bool deleteThem) {
    std::vector<CUIGraphicObject*> gone;
    // The list is emptied before any object is deleted, so a destructor that reaches back into
    // this set finds it empty instead of meeting half-deleted neighbours.
    gone.swap(objects_);
    if (deleteThem)
        for (CUIGraphicObject* object : gone) delete object;
}

// Indexes start at 1: 1 is the object added first and objectCount() the last. Index 0 and anything
// else out of range give null.
CUIGraphicObject* CUIGOSet::objectAt(std::int32_t index) const {
    return index >= 1 && index <= objectCount() ? objects_[static_cast<std::size_t>(index - 1)] : nullptr;
}

// Objects are drawn in the order they were added, so later ones land on top of earlier ones.
void CUIGOSet::drawObjects(CUISurface& target) {
    for (CUIGraphicObject* object : objects_) object->draw(target);
}

// Walks from the last added object back, so the topmost is asked first. An answer of 2 wins at
// once, even over an earlier 1; otherwise the topmost object that answered 1 is taken. If the top
// object answers 1 and the one below it 2, the lower one is returned. When nothing is hit the
// result is 0 and out keeps its old value.
int CUIGOSet::findObjectAt(const CUISurface& surface, const SUIPoint& point, CUIGraphicObject*& out) {
    CUIGraphicObject* weak = nullptr;
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        const int answer = (*it)->hitTest(surface, point.x, point.y);
        if (answer == 2) {
            out = *it;
            return 2;
        }
        if (answer == 1 && !weak) weak = *it;
    }
    if (!weak) return 0;
    out = weak;
    return 1;
}

int CUIGOSet::hitTest(const CUISurface& surface, const SUIPoint& point) {
    CUIGraphicObject* found = nullptr;
    return findObjectAt(surface, point, found);
}

CUIGraphicObject* CUIGOSet::hitTestMembers(const CUISurface& surface, std::int32_t x, std::int32_t y) {
    CUIGraphicObject* found = nullptr;
    return findObjectAt(surface, {x, y}, found) ? found : nullptr;
}

// ---- the surface ----

CUISurface::GetPixels::GetPixels(CUISurface* surface, std::uint32_t format) : surface_(surface), pixels_(nullptr) {
    // Both checks come before the count is raised. A constructor that throws gets no destructor
    // call, so a refused request leaves lockCount as it was.
    if (!surface) throw "Surface is NULL";
    if (surface->pixelFormat != format) throw "CUISurface::GetPixels - Invalid Type";
    pixels_ = surface->pixels;
    ++surface->lockCount;
}

// Gives back the one lock the constructor took. The surface must therefore outlive this object.
CUISurface::GetPixels::~GetPixels() { --surface_->lockCount; }

CUISurface::~CUISurface() {
    // A surface destroyed while locked still frees what it owns.
    lockCount = 0;
    // With the count still above zero this call would throw, and an exception leaving a destructor
    // ends the program.
    destroyPixels();
}

// Forgets the buffer without freeing it, so an owned buffer must be deleted first, as
// destroyPixels does. clipRect and transparentColor are not reset and carry over to the next
// buffer.
void CUISurface::init() {
    if (lockCount) throw "CUISurface::DestroyPixels - surface is locked";
    pixelFormat = 0;
    rowBytes = 0;
    bounds = portRect = SUIRect{};
    ownsPixels = false;
    useTransparentColor = false;
    pixels = nullptr;
}

void CUISurface::destroyPixels() {
    if (lockCount) throw "CUISurface::DestroyPixels - surface is locked";
    if (ownsPixels) delete[] static_cast<std::uint8_t*>(pixels);
    init();
}

// The old buffer goes first, so a null buffer simply leaves the surface empty, and the new buffer
// must not be the one the surface already owns. With owns set, the memory must come from new
// std::uint8_t[], because destroyPixels releases it with the matching delete[].
void CUISurface::adopt(void* buffer, std::uint32_t format, std::int32_t width, std::int32_t height,
                       std::uint32_t bytesPerRow, bool owns) {
    if (lockCount) throw "CUISurface::SetPixels - Surface is locked!";
    destroyPixels();
    if (!buffer) return;
    pixels = buffer;
    pixelFormat = format;
    rowBytes = bytesPerRow;
    ownsPixels = owns;
    bounds = portRect = {0, 0, height, width};
}

void CUISurface::setPixels1555(void* buffer, std::int32_t width, std::int32_t height, std::uint32_t bytesPerRow, bool owns) {
    adopt(buffer, kPixelFormat1555, width, height, bytesPerRow, owns);
}

void CUISurface::setPixelsARGB(void* buffer, std::int32_t width, std::int32_t height, std::uint32_t bytesPerRow, bool owns) {
    adopt(buffer, kPixelFormatARGB, width, height, bytesPerRow, owns);
}

namespace {

std::uint8_t* uiAllocatePixels(std::int32_t width, std::int32_t height, int bytesPerPixel) {
    // The product is formed in 64 bits because 65536 by 65536 would not fit in 32. A size of 8192
    // by 8192 is exactly the limit and still passes.
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > kUiSurfaceMaxPixels) return nullptr;
    return new (std::nothrow) std::uint8_t[static_cast<std::size_t>(width) * height * bytesPerPixel];
}

}  // namespace

bool CUISurface::createPixelsARGB(std::int32_t width, std::int32_t height, bool owns) {
    // Checked before allocating: adopt would throw as well, but by then the new buffer would have
    // no owner and would leak.
    if (lockCount) throw "CUISurface::SetPixels - Surface is locked!";
    std::uint8_t* buffer = uiAllocatePixels(width, height, 4);
    // A failed allocation returns before anything is replaced, so the surface keeps its previous
    // buffer.
    if (!buffer) return false;
    std::memset(buffer, 0, static_cast<std::size_t>(width) * height * 4);
    setPixelsARGB(buffer, width, height, static_cast<std::uint32_t>(width) * 4, owns);
    return true;
}

// Unlike the ARGB variant, this leaves the new pixels uninitialised. A caller that does not
// overwrite them all has to clear them, as allocatePixels does.
bool CUISurface::createPixels1555(std::int32_t width, std::int32_t height, bool owns) {
    if (lockCount) throw "CUISurface::SetPixels - Surface is locked!";
    std::uint8_t* buffer = uiAllocatePixels(width, height, 2);
    if (!buffer) return false;
    setPixels1555(buffer, width, height, static_cast<std::uint32_t>(width) * 2, owns);
    return true;
}

void CUISurface::allocatePixels(std::int32_t width, std::int32_t height, std::int32_t left, std::int32_t top) {
    if (!createPixels1555(width, height, true)) {
        destroyPixels();
        // On failure the old buffer is gone too, and bounds becomes an empty rectangle at the
        // requested origin, so bounds tells the caller that nothing was allocated.
        bounds = {top, left, top, left};
        return;
    }
    std::memset(pixels, 0, static_cast<std::size_t>(rowBytes) * height);
    // Only bounds moves to the requested origin; portRect still starts at 0,0. With left 50,
    // drawing at x 50 reaches the first buffer column.
    bounds = {top, left, top + height, left + width};
}

bool CUISurface::pointOutside(const SUIPoint& p) const {
    const std::int32_t x = p.x - bounds.left, y = p.y - bounds.top;
    if (!clipRect.isEmpty() && !clipRect.holds(x, y)) return true;
    return x < 0 || y < 0 || x >= bufferWidth() || y >= bufferHeight();
}

bool CUISurface::rectOutside(const SUIRect& r) const {
    const std::int64_t top = std::int64_t{r.top} - bounds.top, bottom = std::int64_t{r.bottom} - bounds.top;
    const std::int64_t left = std::int64_t{r.left} - bounds.left, right = std::int64_t{r.right} - bounds.left;
    if (!clipRect.isEmpty()) {
        const auto inside = [this](std::int64_t x, std::int64_t y) {
            return x >= clipRect.left && x <= clipRect.right && y >= clipRect.top && y <= clipRect.bottom;
        };
        // With a clip set, both the top left and the bottom right corner must lie in it. A
        // rectangle that is only partly inside counts as outside.
        if (!inside(left, top) || !inside(right, bottom)) return true;
    }
    const std::int64_t w = bufferWidth(), h = bufferHeight();
    // On each axis one edge must reach past the start and one must lie before the end. For a width
    // of 100, left -10 and right 20 pass, and so do -10 and 200, which span the whole buffer.
    return !((left >= 0 || right >= 0) && (top >= 0 || bottom >= 0) && (left < w || right < w) && (top < h || bottom < h));
}

bool CUISurface::writable(std::int32_t x, std::int32_t y) const {
    if (!pixels) return false;
    if (!clipRect.isEmpty() && !clipRect.holds(x, y)) return false;
    // Subtracting in 64 bits keeps extreme coordinates from overflowing and wrapping into the
    // valid range.
    const std::int64_t column = std::int64_t{x} - bounds.left, row = std::int64_t{y} - bounds.top;
    return column >= 0 && row >= 0 && column < bufferWidth() && row < bufferHeight();
}

// With copy set the colour replaces the pixel, alpha included; otherwise it is blended with the
// pixel already there. Points that are not writable and unknown formats are ignored, so callers
// may pass coordinates beyond the buffer.
void CUISurface::plotPixel(std::int32_t x, std::int32_t y, const SUIColor& colour, bool copy) {
    if (!writable(x, y)) return;
    const std::size_t row = static_cast<std::size_t>(y - bounds.top), column = static_cast<std::size_t>(x - bounds.left);
    if (pixelFormat == kPixelFormatARGB) {
        // rowBytes is turned into a step in pixels, so it has to be a multiple of the pixel size.
        // It may exceed the visible width when rows are padded.
        std::uint32_t& out = static_cast<std::uint32_t*>(pixels)[row * (rowBytes / 4) + column];
        out = uiPixelARGB(copy ? colour : uiBlendColors(colour, uiColorOfARGB(out)));
    } else if (pixelFormat == kPixelFormat1555) {
        std::uint16_t& out = static_cast<std::uint16_t*>(pixels)[row * (rowBytes / 2) + column];
        out = uiPixel1555(copy ? colour : uiBlendColors(colour, uiColorOf1555(out)));
    }
}

void CUISurface::blendPixel(const SUIPoint& point, const SUIColor& colour) { plotPixel(point.x, point.y, colour, false); }

void CUISurface::setPixel(const SUIPoint& point, const SUIColor& colour) { plotPixel(point.x, point.y, colour, true); }

// Reading ignores clipRect, which limits only drawing. A point outside bounds gives the clear
// colour instead of an error.
SUIColor CUISurface::colorAt(const SUIPoint& p) const {
    if (!pixels || !bounds.contains(p.x, p.y)) return kUIColorClear;
    const std::size_t row = static_cast<std::size_t>(p.y - bounds.top), column = static_cast<std::size_t>(p.x - bounds.left);
    if (pixelFormat == kPixelFormatARGB) return uiColorOfARGB(static_cast<const std::uint32_t*>(pixels)[row * (rowBytes / 4) + column]);
    return uiColorOf1555(static_cast<const std::uint16_t*>(pixels)[row * (rowBytes / 2) + column]);
}

// ARGB pixels are reduced to 1555 and lose their low bits. The 0 returned for a point outside is
// also the value of an opaque black pixel, so it cannot serve as an error mark.
std::uint16_t CUISurface::pixelAt(std::int32_t x, std::int32_t y) const {
    if (!pixels || !bounds.contains(x, y)) return 0;
    if (pixelFormat == kPixelFormatARGB) return uiPixel1555(colorAt({x, y}));
    if (pixelFormat != kPixelFormat1555) return 0;
    return static_cast<const std::uint16_t*>(pixels)[static_cast<std::size_t>(y - bounds.top) * (rowBytes / 2) +
                                                      static_cast<std::size_t>(x - bounds.left)];
}

// Cuts the line to the buffer, first by columns and then by rows, and walks the rest in steps of
// one pixel length. The clip rectangle is left to plotPixel. Cutting first keeps the walk short
// even when the ends are far away.
void CUISurface::drawLine(const SUIPoint& from, const SUIPoint& to, const SUIColor& colour, bool copy, std::int16_t width) {
    if (!pixels) return;
    std::int64_t x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
    const std::int64_t bl = bounds.left, br = bounds.right, bt = bounds.top, bb = bounds.bottom;
    if (!((bl <= x0 || bl <= x1) && (x0 <= br || x1 <= br) && (bt <= y0 || bt <= y1) && (y0 <= bb || y1 <= bb))) return;
    if (x1 < x0) std::swap(x0, x1), std::swap(y0, y1);
    {
        const double s = x1 == x0 ? 0.0 : static_cast<double>(y1 - y0) / static_cast<double>(x1 - x0);
        // The row is shifted before the column is overwritten, because the shift needs the old
        // column. With columns 0 to 99, a line from (-10,0) to (190,100) has slope 0.5: the start
        // becomes (0,5), and the end moves back by 91 columns and 45 rows to (99,55).
        if (x0 < bl) y0 += uiClampTrunc(s * static_cast<double>(bl - x0)), x0 = bl;
        if (x1 >= br) y1 -= uiClampTrunc(s * static_cast<double>(x1 - br + 1)), x1 = br - 1;
    }
    // Both ends above or below the buffer: the line misses it (and its extension would run long).
    if ((y0 < bt && y1 < bt) || (y0 >= bb && y1 >= bb)) return;
    // The ends are reordered top to bottom for the row cut, so from here dy is not negative while
    // dx may be.
    if (y1 < y0) std::swap(x0, x1), std::swap(y0, y1);
    {
        const double u = y1 == y0 ? 0.0 : static_cast<double>(x1 - x0) / static_cast<double>(y1 - y0);
        if (y0 < bt) x0 += uiClampTrunc(u * static_cast<double>(bt - y0)), y0 = bt;
        if (y1 >= bb) x1 -= uiClampTrunc(u * static_cast<double>(y1 - bb + 1)), y1 = bb - 1;
    }
    if ((x0 < bl && x1 < bl) || (x0 >= br && x1 >= br)) return;
    const double dx = static_cast<double>(x1 - x0), dy = static_cast<double>(y1 - y0);
    double length = std::sqrt(dx * dx + dy * dy);
    // A line whose ends coincide draws nothing, and this also avoids dividing by zero below.
    if (!(length > 0.0)) return;
    const double sx = dx / length, sy = dy / length;
    double x = static_cast<double>(x0), y = static_cast<double>(y0);
    const int half = width / 2;
    // The far end is not drawn: from (0,0) to (3,0) the length is 3 and columns 0, 1 and 2 are
    // plotted. After the reordering the far end is the lower one, or the right one on a level
    // line, whichever way the caller gave them.
    for (; length > 0.0; length -= 1.0, x += sx, y += sy) {
        const std::int32_t px = uiClampTrunc(x), py = uiClampTrunc(y);
        if (width == 1) {
            plotPixel(px, py, colour, copy);
        } else if (width == 2) {
            plotPixel(px, py, colour, copy);
            if (dy < dx)
                plotPixel(px, py + 1, colour, copy);
            else
                plotPixel(px + 1, py, colour, copy);
        } else {
            // The offsets run from -half to half - 1, so a width of 4 covers -2 to 1. A width of
            // zero or less plots nothing.
            for (int i = -half; i < half; ++i) {
                if (dx <= dy)
                    plotPixel(uiClampTrunc(x + i), py, colour, copy);
                else
                    plotPixel(px, uiClampTrunc(y + i), colour, copy);
            }
        }
    }
}

// The edges run along r.right and r.bottom themselves, whereas fillRect stops one pixel before
// them. For a right edge of 10 the frame stands in column 10 and the fill ends in column 9.
void CUISurface::frameRect(const SUIRect& r, const SUIColor& colour, bool copy, std::int16_t width) {
    drawLine({r.left, r.top}, {r.right, r.top}, colour, copy, width);
    drawLine({r.right, r.top}, {r.right, r.bottom}, colour, copy, width);
    drawLine({r.right, r.bottom}, {r.left, r.bottom}, colour, copy, width);
    drawLine({r.left, r.bottom}, {r.left, r.top}, colour, copy, width);
}

// Draws a circle: the radius is half the width, and the height only places the centre. An inverted
// or very narrow rectangle gives no positive radius and draws nothing.
void CUISurface::frameOval(const SUIRect& r, const SUIColor& colour, bool copy) {
    if (!pixels) return;
    const std::int64_t radius = (std::int64_t{r.right} - r.left) / 2;
    const std::int64_t cx = r.left + radius, cy = r.top + (std::int64_t{r.bottom} - r.top) / 2;
    // Beyond this a circle cannot touch any buffer.
    if (radius > (std::int64_t{1} << 31)) return;
    for (std::int64_t i = 0; i < radius; ++i) {
        // Each step finds one point and mirrors it into the other octants. With radius 5, i = 3
        // gives j = 4, hence offsets such as (3,-4) and (4,-3). The radius limit above keeps the
        // square within 64 bits.
        const auto j = static_cast<std::int64_t>(std::sqrt(static_cast<double>(radius * radius - i * i)));
        const std::int64_t points[8][2] = {{cx + i, cy - j}, {cx + j, cy - i}, {cx - i, cy - j}, {cx - j, cy - i},
                                           {cx - i, cy + j}, {cx - j, cy + i}, {cx + i, cy + j}, {cx + j, cy + i}};
        for (const auto& p : points) {
            if (p[0] < INT32_MIN || p[0] > INT32_MAX || p[1] < INT32_MIN || p[1] > INT32_MAX) continue;
            plotPixel(static_cast<std::int32_t>(p[0]), static_cast<std::int32_t>(p[1]), colour, copy);
        }
    }
}

void CUISurface::fillRect(const SUIRect& rect, const SUIColor& colour, bool copy) {
    if (!pixels) return;
    std::int32_t top = std::max(rect.top, bounds.top), bottom = std::min(rect.bottom, bounds.bottom);
    std::int32_t left = std::max(rect.left, bounds.left), right = std::min(rect.right, bounds.right);
    if (!clipRect.isEmpty()) {
        // The clip holds its right and bottom edges.
        top = std::max(top, clipRect.top);
        left = std::max(left, clipRect.left);
        // Adding 1 turns the included edge into an excluded one, like the other limits here. It is
        // done in 64 bits because an edge at the largest 32-bit value would overflow.
        bottom = static_cast<std::int32_t>(std::min<std::int64_t>(bottom, std::int64_t{clipRect.bottom} + 1));
        right = static_cast<std::int32_t>(std::min<std::int64_t>(right, std::int64_t{clipRect.right} + 1));
    }
    if (top >= bottom || left >= right) return;
    if (!copy && colour.alpha == 0xFFFF) return;
    const std::size_t columns = static_cast<std::size_t>(right - left);
    // Blending a colour with alpha 0 returns that colour unchanged, so such a fill can store
    // packed pixels row by row without reading the buffer.
    const bool opaque = copy || colour.alpha == 0;
    for (std::int32_t y = top; y < bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - bounds.top), first = static_cast<std::size_t>(left - bounds.left);
        if (opaque && pixelFormat == kPixelFormatARGB) {
            std::fill_n(static_cast<std::uint32_t*>(pixels) + row * (rowBytes / 4) + first, columns, uiPixelARGB(colour));
        } else if (opaque && pixelFormat == kPixelFormat1555) {
            std::fill_n(static_cast<std::uint16_t*>(pixels) + row * (rowBytes / 2) + first, columns, uiPixel1555(colour));
        } else {
            for (std::int32_t x = left; x < right; ++x) plotPixel(x, y, colour, false);
        }
    }
}

void CUISurface::fillOval(const SUIRect& rect, const SUIColor& colour, bool copy) {
    if (!pixels || rectOutside(rect)) return;
    const std::int64_t radius = (std::int64_t{rect.right} - rect.left) / 2;
    const std::int64_t r2 = radius * radius, cx = rect.left + radius;
    const auto span = [r2](std::int64_t i) -> std::int64_t {
        // Rows beyond the radius (a rectangle taller than wide) have no span.
        const std::int64_t d = r2 - i * i;
        return d < 0 ? -1 : static_cast<std::int64_t>(std::sqrt(static_cast<double>(d)));
    };
    // i is the row's distance from the centre and must advance with y on every pass, skipped rows
    // included. A 10 by 10 rectangle at 0,0 has radius 5 and centre column 5; row 1 has i = -4 and
    // j = 3, so columns 2 to 7 are filled.
    std::int64_t i = -((std::int64_t{rect.bottom} - rect.top) / 2);
    if (copy) {
        for (std::int64_t y = rect.top; y < rect.bottom; ++y, ++i) {
            const std::int64_t j = span(i);
            if (j < 0 || y < bounds.top || y >= bounds.bottom) continue;
            const std::int64_t from = std::max(cx - j, std::int64_t{bounds.left}), to = std::min(cx + j, std::int64_t{bounds.right});
            for (std::int64_t x = from; x < to; ++x) plotPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), colour, true);
        }
        return;
    }
    // Straight into the buffer: drawing rows and columns less the bounds origin, within the clip
    // (edges included) and the buffer.
    GetPixels access(this, pixelFormat == kPixelFormatARGB ? kPixelFormatARGB : kPixelFormat1555);
    std::int64_t minX = 0, maxX = bufferWidth(), minY = 0, maxY = bufferHeight();
    if (!clipRect.isEmpty()) {
        minX = std::max<std::int64_t>(minX, std::int64_t{clipRect.left} - bounds.left);
        maxX = std::min<std::int64_t>(maxX, std::int64_t{clipRect.right} - bounds.left + 1);
        minY = std::max<std::int64_t>(minY, std::int64_t{clipRect.top} - bounds.top);
        maxY = std::min<std::int64_t>(maxY, std::int64_t{clipRect.bottom} - bounds.top + 1);
    }
    const std::uint32_t argb = uiPixelARGB(colour);
    const std::uint16_t packed = uiPixel1555(colour);
    for (std::int64_t y = rect.top; y < rect.bottom; ++y, ++i) {
        const std::int64_t row = y - bounds.top;
        const std::int64_t j = span(i);
        if (j < 0 || row < minY || row >= maxY) continue;
        const std::int64_t from = std::max(cx - j - bounds.left, minX), to = std::min(cx + j - bounds.left, maxX);
        if (from >= to) continue;
        const auto count = static_cast<std::size_t>(to - from);
        if (pixelFormat == kPixelFormatARGB)
            std::fill_n(static_cast<std::uint32_t*>(access.pixels()) + row * (rowBytes / 4) + from, count, argb);
        else
            std::fill_n(static_cast<std::uint16_t*>(access.pixels()) + row * (rowBytes / 2) + from, count, packed);
    }
}

// Stretches the picture to r, taking the scale from the size of portRect, then trims the target to
// the destination's clip and buffer. Unkeyed copies between equal formats can scale; the others go
// pixel by pixel at their own size.
void CUISurface::copyBits(CUISurface& destination, const SUIRect& r) {
    if (!pixels || !destination.pixels) return;
    const double sourceWidth = portRect.width(), sourceHeight = portRect.height();
    if (!(sourceWidth > 0.0) || !(sourceHeight > 0.0)) return;
    double scaleX = (static_cast<double>(r.right) - r.left) / sourceWidth;
    double scaleY = (static_cast<double>(r.bottom) - r.top) / sourceHeight;
    // A target with no width or height keeps the natural size on that axis, so a caller can give
    // just a position.
    if (scaleX == 0.0) scaleX = 1.0;
    if (scaleY == 0.0) scaleY = 1.0;
    // A mirrored rectangle copies nothing.
    if (scaleX < 0.0 || scaleY < 0.0) return;
    std::int64_t left = r.left, top = r.top;
    // The cap at 2 to the power 32 keeps the conversion to an integer defined, and the later
    // trimming cuts the edge down to the buffer.
    std::int64_t right = left + static_cast<std::int64_t>(std::min(sourceWidth * scaleX, 4294967296.0));
    std::int64_t bottom = top + static_cast<std::int64_t>(std::min(sourceHeight * scaleY, 4294967296.0));
    std::int64_t startColumn = 0, startRow = 0;
    const SUIRect& clip = destination.clipRect;
    if (!clip.isEmpty()) {
        if (left < clip.left) startColumn += clip.left - left, left = clip.left;
        if (top < clip.top) startRow += clip.top - top, top = clip.top;
        right = std::min<std::int64_t>(right, std::int64_t{clip.right} + 1);
        bottom = std::min<std::int64_t>(bottom, std::int64_t{clip.bottom} + 1);
    }
    // From here the edges are columns and rows of the destination buffer rather than drawing
    // coordinates.
    left -= destination.bounds.left, right -= destination.bounds.left;
    top -= destination.bounds.top, bottom -= destination.bounds.top;
    // What hangs off the left is measured in target pixels, so it is divided by the scale to get
    // source columns: 20 hidden pixels at scale 2 skip 10 columns.
    if (left < 0) startColumn += static_cast<std::int64_t>(static_cast<double>(-left) / scaleX), left = 0;
    if (top < 0) startRow += static_cast<std::int64_t>(static_cast<double>(-top) / scaleY), top = 0;
    right = std::min<std::int64_t>(right, destination.bufferWidth());
    bottom = std::min<std::int64_t>(bottom, destination.bufferHeight());
    if (left >= right || top >= bottom) return;

    const std::uint32_t from = pixelFormat, to = destination.pixelFormat;
    const bool known = (from == kPixelFormatARGB || from == kPixelFormat1555) && (to == kPixelFormatARGB || to == kPixelFormat1555);
    if (!known) return;
    // Reducing ARGB to 1555 is refused with an exception, while unknown formats return quietly.
    // Both tests follow the trimming, so a copy that falls wholly outside does not throw.
    if (from == kPixelFormatARGB && to == kPixelFormat1555) throw "CUISurface::GetPixels - Invalid Type";
    // Reads stay inside this buffer, whatever its picture rectangle says.
    const std::int64_t sourceColumns = bufferWidth(), sourceRows = bufferHeight();
    const auto* src8 = static_cast<const std::uint8_t*>(pixels);
    auto* dst8 = static_cast<std::uint8_t*>(destination.pixels);
    const std::size_t srcBpp = from == kPixelFormatARGB ? 4 : 2, dstBpp = to == kPixelFormatARGB ? 4 : 2;
    const auto sourceColour = [&](std::int64_t column, std::int64_t row) {
        const std::uint8_t* p = src8 + static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(column) * srcBpp;
        if (from == kPixelFormatARGB) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return uiColorOfARGB(v);
        }
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return uiColorOf1555(v);
    };

    if (from == to && !useTransparentColor) {
        if (scaleX == 1.0 && scaleY == 1.0) {
            // Can be zero or negative when the skipped columns pass the end of the source, hence
            // the check before it becomes a size.
            const std::int64_t columns = std::min(right - left, sourceColumns - startColumn);
            if (columns <= 0) return;
            for (std::int64_t k = 0; top + k < bottom && startRow + k < sourceRows; ++k)
                std::memmove(dst8 + static_cast<std::size_t>(top + k) * destination.rowBytes + static_cast<std::size_t>(left) * dstBpp,
                             src8 + static_cast<std::size_t>(startRow + k) * rowBytes + static_cast<std::size_t>(startColumn) * srcBpp,
                             static_cast<std::size_t>(columns) * dstBpp);
            return;
        }
        // Each target pixel takes the source pixel its position truncates to. Scale 2 gives a step
        // of 0.5 and source columns 0, 0, 1, 1; scale 0.5 gives a step of 2 and columns 0, 2, 4.
        // The column list is worked out once and reused for every row.
        const double stepX = 1.0 / scaleX, stepY = 1.0 / scaleY;
        std::vector<std::int64_t> columnOf;
        columnOf.reserve(static_cast<std::size_t>(right - left));
        double fx = 0.0;
        for (std::int64_t c = left; c < right; ++c, fx += stepX) {
            const std::int64_t column = startColumn + static_cast<std::int64_t>(fx);
            if (column >= sourceColumns) break;
            columnOf.push_back(column);
        }
        double fy = 0.0;
        for (std::int64_t k = top; k < bottom; ++k, fy += stepY) {
            const std::int64_t row = startRow + static_cast<std::int64_t>(fy);
            if (row >= sourceRows) break;
            const std::uint8_t* srcRow = src8 + static_cast<std::size_t>(row) * rowBytes;
            std::uint8_t* dstRow = dst8 + static_cast<std::size_t>(k) * destination.rowBytes + static_cast<std::size_t>(left) * dstBpp;
            if (dstBpp == 4) {
                auto* out = reinterpret_cast<std::uint32_t*>(dstRow);
                const auto* in = reinterpret_cast<const std::uint32_t*>(srcRow);
                for (std::size_t c = 0; c < columnOf.size(); ++c) out[c] = in[columnOf[c]];
            } else {
                auto* out = reinterpret_cast<std::uint16_t*>(dstRow);
                const auto* in = reinterpret_cast<const std::uint16_t*>(srcRow);
                for (std::size_t c = 0; c < columnOf.size(); ++c) out[c] = in[columnOf[c]];
            }
        }
        return;
    }
    // One to one, whatever the scale: keyed copies and the 1555 to ARGB conversion.
    for (std::int64_t k = 0; top + k < bottom && startRow + k < sourceRows; ++k) {
        for (std::int64_t c = 0; left + c < right && startColumn + c < sourceColumns; ++c) {
            const SUIColor colour = sourceColour(startColumn + c, startRow + k);
            // The key is compared with the decoded colour, in which a full 1555 channel is 0xF800
            // and a full ARGB byte 0xFF00.
            if (useTransparentColor && colour == transparentColor) continue;
            std::uint8_t* out = dst8 + static_cast<std::size_t>(top + k) * destination.rowBytes + static_cast<std::size_t>(left + c) * dstBpp;
            if (dstBpp == 4) {
                std::uint32_t v;
                if (from == kPixelFormat1555) {
                    std::uint16_t s;
                    std::memcpy(&s, src8 + static_cast<std::size_t>(startRow + k) * rowBytes + static_cast<std::size_t>(startColumn + c) * 2, 2);
                    // Shifts the five-bit channels straight to the top of their bytes: 0x7FFF
                    // becomes 0x00F8F8F8, and a set alpha bit becomes 0x80. This equals decoding
                    // the pixel and packing it with uiPixelARGB.
                    v = (s & 0x8000u ? 0x80000000u : 0u) | (std::uint32_t((s >> 10) & 0x1Fu) << 19) |
                        (std::uint32_t((s >> 5) & 0x1Fu) << 11) | (std::uint32_t(s & 0x1Fu) << 3);
                } else {
                    v = uiPixelARGB(colour);
                }
                std::memcpy(out, &v, 4);
            } else {
                const std::uint16_t v = uiPixel1555(colour);
                std::memcpy(out, &v, 2);
            }
        }
    }
}

// The target has the size of the buffer while copyBits scales by portRect, so the copy is one to
// one only as long as portRect has the buffer's size, as adopt sets it.
void CUISurface::copyBitsAt(CUISurface& destination, const SUIPoint& point) {
    if (!pixels) return;
    copyBits(destination, {point.y, point.x, point.y + bufferHeight(), point.x + bufferWidth()});
}
