/*
 * Projects latitudes and longitudes in arc-seconds linearly onto a picture rectangle, and places,
 * draws and shows objects by that projection. CUILatLonCanvas::scales turns the view box and
 * portRect into two scales and an offset, and the getRect overrides, both directions of the
 * projection and the world rectangle build on it. Changing the view, picture or buffer only sets
 * needsRedraw; repaint then refills the pixel buffer and shows it. CUIMultiLatLon hands out stored
 * positions one at a time through a single shared object.
 */
#include "ui/toolkit/latloncanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "ui/toolkit/notices.h"

namespace {

constexpr double kCanvasWorldArcsec = 1296000.0;
constexpr double kCanvasHalfWorldArcsec = 648000.0;

// Drops the fraction toward zero, so -0.9 and 0.9 both give 0. NaN becomes 0 and values beyond 32
// bits stop at the limits, because casting either straight to an integer is undefined.
std::int32_t llTrunc(double value) {
    if (!(value == value)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Five bits widened to eight, so full intensity stays full.
int llChannel(unsigned bits) {
    bits &= 31u;
    return static_cast<int>((bits << 3) | (bits >> 2));
}

}  // namespace

bool CUILatLon::getRect(const CUIGOSurface& surface, const CUIGraphicObject&, SUIRect& rect, SUIRect& extent) const {
    const auto* canvas = dynamic_cast<const CUILatLonCanvas*>(&surface);
    if (!canvas) return false;
    double sx = 0, sy = 0, offset = 0;
    canvas->scales(sx, sy, offset);
    double west = position1.longitude;
    // A west edge at or past the east edge moves one world left, so 1290000 to 3600 starts at
    // -6000. Equal longitudes therefore span a whole world; a point is exempt and keeps zero
    // width.
    if (!isPoint && west >= position2.longitude) west -= kCanvasWorldArcsec;
    rect.top = llTrunc((canvas->position1.latitude - position1.latitude) * sy);
    rect.left = llTrunc((west + offset) * sx);
    rect.bottom = llTrunc((canvas->position1.latitude - position2.latitude) * sy);
    rect.right = llTrunc((position2.longitude + offset) * sx);
    canvas->worldRect(extent);
    return true;
}

bool CUILatLonLine::getRect(const CUIGOSurface& surface, const CUIGraphicObject& object, SUIRect& rect,
                            SUIRect& extent) const {
    // A two-ended line with exactly equal longitudes skips the base class, whose shift would make
    // it a world wide; latLonToRect makes no such shift.
    if (isPoint || position1.longitude.value != position2.longitude.value)
        return CUILatLon::getRect(surface, object, rect, extent);
    const auto* canvas = dynamic_cast<const CUILatLonCanvas*>(&surface);
    if (!canvas) return false;
    canvas->latLonToRect(*this, rect);
    canvas->worldRect(extent);
    return true;
}

bool CUILatLonBitmap::getRect(const CUIGOSurface& surface, const CUIGraphicObject& object, SUIRect& rect,
                              SUIRect& extent) const {
    if (!CUILatLon::getRect(surface, object, rect, extent)) return false;
    // A point projects to an empty rectangle and so takes the bitmap's own size. A box whose
    // corners truncate to the same pixel does too.
    if (rect.right == rect.left && rect.bottom == rect.top) {
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
    return true;
}

void CUILatLonLine::adjustRect(const CUISurface& surface, SUIRect& rect, const SUIRect& extent) {
    GUILine::adjustRect(surface, rect, extent);
    if (!vector) return;
    // The far end is measured from the corner the base class left in rect, so the base call has to
    // come first.
    rect.bottom = llTrunc(rect.top + vectorLength * std::sin(static_cast<double>(vectorAngle)));
    rect.right = llTrunc(rect.left + vectorLength * std::cos(static_cast<double>(vectorAngle)));
}

void CUIMultiLatLon::clear() {
    for (SBlock* block : blocks_) delete block;
    blocks_.clear();
}

std::int32_t CUIMultiLatLon::count() const {
    if (blocks_.empty()) return 0;
    // append opens a new block only when the last is full, so the blocks before it hold 100 each:
    // three blocks with 50 in the last make 2 * 100 + 50 = 250.
    return static_cast<std::int32_t>(blocks_.size() - 1) * kBlockEntries + blocks_.back()->count;
}

const CUICoordinateSystem* CUIMultiLatLon::systemAt(std::int32_t index, const CUIGraphicObject*) {
    if (index < 0 || static_cast<std::size_t>(index / kBlockEntries) >= blocks_.size()) return nullptr;
    const SUILatLon& entry = blocks_[static_cast<std::size_t>(index / kBlockEntries)]->entries[index % kBlockEntries];
    isPoint = entry.isPoint;
    position1 = entry.position1;
    position2 = entry.position2;
    return this;
}

SUILatLon* CUIMultiLatLon::append() {
    if (blocks_.empty() || blocks_.back()->count == kBlockEntries) {
        auto* block = new (std::nothrow) SBlock;
        if (!block) return nullptr;
        try {
            // growBy_ counts blocks, not entries, and applies once the vector is full; at 0 or
            // less the vector grows by its own rule.
            if (growBy_ > 0 && blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.size() + growBy_);
            blocks_.push_back(block);
        } catch (const std::bad_alloc&) {
            // reserve or push_back failed, so the vector never took the block and it must be freed
            // here.
            delete block;
            return nullptr;
        }
    }
    SBlock& last = *blocks_.back();
    return &last.entries[last.count++];
}

void CUIMultiLatLon::addPair(const SPosition& first, const SPosition& second) {
    if (SUILatLon* entry = append()) entry->set(first, second);
}

void CUIMultiLatLon::addPoint(const SPosition& position) {
    if (SUILatLon* entry = append()) {
        entry->position1 = entry->position2 = position;
        entry->isPoint = 1;
    }
}

CUILatLonCanvas::CUILatLonCanvas(CContainer* parent) : CUIImageCanvas(parent) {
    setName("LatLonCanvas");
    position1 = position2 = SPosition{};
    isPoint = 1;
}

CUILatLonCanvas::CUILatLonCanvas(CStream& stream, CContainer* parent) : CUILatLonCanvas(parent) {
    readFrom(stream, 1);
}

CUILatLonCanvas::~CUILatLonCanvas() { removeAllObjects(ownsMembers()); }

int CUILatLonCanvas::bufferBits() const { return bitsPerPixel == 32 ? 32 : 16; }

void CUILatLonCanvas::resizeImage(std::int32_t imageWidth, std::int32_t imageHeight) {
    // SUIRect runs top, left, bottom, right, so height comes before width.
    const SUIRect picture{0, 0, std::max(imageHeight, 0), std::max(imageWidth, 0)};
    createBuffer(picture);
    setPortRect(picture);
    needsRedraw = true;
}

void CUILatLonCanvas::setWorldRect(const SUIRect& rect) {
    setPortRect(rect);
    needsRedraw = true;
}

void CUILatLonCanvas::setViewBox(const SPosition& northWest, const SPosition& southEast) {
    position1 = northWest;
    position2 = southEast;
    isPoint = 0;
    needsRedraw = true;
}

double CUILatLonCanvas::longitudeSpan() const {
    const double west = position1.longitude, east = position2.longitude;
    // A view whose west is not below its east crosses longitude 0: 1290000 to 6000 spans 12000.
    // Equal edges give the full 1296000, not zero.
    return west < east ? east - west : east + kCanvasWorldArcsec - west;
}

void CUILatLonCanvas::scales(double& sx, double& sy, double& offset) const {
    const double west = position1.longitude, east = position2.longitude;
    sx = portRect.width() / longitudeSpan();
    sy = portRect.height() / (position1.latitude - position2.latitude);
    // In a view across longitude 0 the offset is the distance from the west edge up to 0. From
    // 1290000 it is 6000, so longitude 100 maps to 6100 but 1295000 to 1301000. Nothing is wrapped
    // here: such pixels lie one world too far right, and repeating shapes by the world's width
    // brings them into view.
    if (west < east)
        offset = -west;
    else
        offset = kCanvasWorldArcsec - west >= kCanvasWorldArcsec ? 0.0 : kCanvasWorldArcsec - west;
}

bool CUILatLonCanvas::latLonToRect(const SUILatLon& box, SUIRect& rect) const {
    double sx = 0, sy = 0, offset = 0;
    scales(sx, sy, offset);
    rect.top = llTrunc((position1.latitude - box.position1.latitude) * sy);
    rect.left = llTrunc((box.position1.longitude + offset) * sx);
    rect.bottom = llTrunc((position1.latitude - box.position2.latitude) * sy);
    rect.right = llTrunc((box.position2.longitude + offset) * sx);
    return true;
}

bool CUILatLonCanvas::rectToLatLon(const SUIRect& rect, SUILatLon& box) const {
    double sx = 0, sy = 0, offset = 0;
    scales(sx, sy, offset);
    // k and h are arc-seconds per pixel, the inverse of sx and sy. For a view from 1290000 to 6000
    // on 120 pixels, x 61 gives 100 * 61 - 6000 = 100.
    const double k = longitudeSpan() / portRect.width();
    const double h = (position1.latitude - position2.latitude) / portRect.height();
    box.position1.latitude = position1.latitude - h * rect.top;
    box.position2.latitude = position1.latitude - h * rect.bottom;
    box.position1.longitude = wrapLongitudeArcsec(k * rect.left - offset);
    box.position2.longitude = wrapLongitudeArcsec(k * rect.right - offset);
    box.isPoint = 0;
    return true;
}

bool CUILatLonCanvas::worldRect(SUIRect& rect) const {
    double sx = 0, sy = 0, offset = 0;
    scales(sx, sy, offset);
    rect = {0, 0, llTrunc(kCanvasHalfWorldArcsec * sy), llTrunc(kCanvasWorldArcsec * sx)};
    return true;
}

void CUILatLonCanvas::positionToPixel(const SPosition& position, std::int32_t& x, std::int32_t& y) const {
    SUIRect rect;
    latLonToRect(SUILatLon(position), rect);
    x = rect.left;
    y = rect.top;
}

SPosition CUILatLonCanvas::pixelToPosition(std::int32_t x, std::int32_t y) const {
    SUILatLon box;
    rectToLatLon({y, x, y, x}, box);
    return box.position1;
}

void CUILatLonCanvas::scrollPosition(std::int32_t& x, std::int32_t& y) const {
    SUIPoint origin;
    viewOrigin(origin);
    x = origin.x;
    y = origin.y;
}

void CUILatLonCanvas::redrawBuffer(bool redraw) {
    // needsRedraw is left as it was on this return, so a pending redraw is tried again by a later
    // repaint.
    if (!redraw || !pixels) return;
    std::memset(pixels, 0, static_cast<std::size_t>(rowBytes) * bufferHeight());
    drawOwnObjects();
    needsRedraw = false;
}

void CUILatLonCanvas::repaint(bool full) {
    if (full || needsRedraw) redrawBuffer(true);
    redraw();
}

void CUILatLonCanvas::draw() {
    if (bitsPerPixel == 16 || bitsPerPixel == 32) return CUIImageCanvas::draw();
    CClipToSurface clip(*this);
    if (!clip.empty) drawRuns();
}

void CUILatLonCanvas::drawRuns() {
    // The pixels are read below as 16-bit 1555 values, so another format can't go on, and a
    // negative view origin would index before the buffer.
    if (!pixels || pixelFormat != kPixelFormat1555 || view.top < 0 || view.left < 0) return;
    // Runs of one colour become one line of the frame.
    const std::int32_t rows = std::min(visibleHeight(), bufferHeight() - view.top);
    const std::int32_t cols = std::min(visibleWidth(), bufferWidth() - view.left);
    for (std::int32_t y = 0; y < rows; ++y) {
        const std::uint16_t* row = static_cast<const std::uint16_t*>(pixels) + static_cast<std::size_t>(y + view.top) * (rowBytes / 2) + view.left;
        for (std::int32_t x = 0; x < cols;) {
            std::int32_t end = x + 1;
            while (end < cols && row[end] == row[x]) ++end;
            const std::uint16_t p = row[x];
            CDrawSurface::setColor(llChannel(p >> 10), llChannel(p >> 5), llChannel(p));
            hLine(x, y, end - 1);
            x = end;
        }
    }
}
