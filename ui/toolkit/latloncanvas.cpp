#include "ui/toolkit/latloncanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/drawsurface.h"

namespace {

constexpr double kCanvasWorldArcsec = 1296000.0;
constexpr double kCanvasHalfWorldArcsec = 648000.0;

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
    if (!isPoint && west >= position2.longitude) west -= kCanvasWorldArcsec;
    rect.top = llTrunc((canvas->position1.latitude - position1.latitude) * sy);
    rect.left = llTrunc((west + offset) * sx);
    rect.bottom = llTrunc((canvas->position1.latitude - position2.latitude) * sy);
    rect.right = llTrunc((position2.longitude + offset) * sx);
    canvas->worldRect(extent);
    return true;
}

bool CUILatLonBitmap::getRect(const CUIGOSurface& surface, const CUIGraphicObject& object, SUIRect& rect,
                              SUIRect& extent) const {
    if (!CUILatLon::getRect(surface, object, rect, extent)) return false;
    if (rect.right == rect.left && rect.bottom == rect.top) {
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
    return true;
}

void CUIMultiLatLon::clear() {
    for (SBlock* block : blocks_) delete block;
    blocks_.clear();
}

std::int32_t CUIMultiLatLon::count() const {
    if (blocks_.empty()) return 0;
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
            if (growBy_ > 0 && blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.size() + growBy_);
            blocks_.push_back(block);
        } catch (const std::bad_alloc&) {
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

CUILatLonCanvas::CUILatLonCanvas(CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    setOwnsMembers(true);
    setName("LatLonCanvas");
    addTo(parent, makeTag("?llc"));
}

CUILatLonCanvas::CUILatLonCanvas(CStream& stream, CContainer* parent) : CUILatLonCanvas(parent) {
    readFrom(stream, 1);
}

CUILatLonCanvas::~CUILatLonCanvas() { removeAllObjects(ownsMembers()); }

void CUILatLonCanvas::resizeImage(std::int32_t imageWidth, std::int32_t imageHeight) {
    allocatePixels(imageWidth, imageHeight);
    portRect = bounds;
    viewLeft_ = viewTop_ = 0;
    needsRedraw = true;
}

void CUILatLonCanvas::setWorldRect(const SUIRect& rect) {
    portRect = rect;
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
    return west < east ? east - west : east + kCanvasWorldArcsec - west;
}

void CUILatLonCanvas::scales(double& sx, double& sy, double& offset) const {
    const double west = position1.longitude, east = position2.longitude;
    sx = portRect.width() / longitudeSpan();
    sy = portRect.height() / (position1.latitude - position2.latitude);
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
    x = bounds.left + viewLeft_;
    y = bounds.top + viewTop_;
}

void CUILatLonCanvas::scrollTo(std::int32_t x, std::int32_t y, bool redraw) {
    // Limited to the picture: the view's origin runs from its top-left to one view short of
    // its bottom-right.
    x = std::max(std::min(x, portRect.right - width), portRect.left);
    y = std::max(std::min(y, portRect.bottom - height), portRect.top);
    std::int32_t dx = x - bounds.left, dy = y - bounds.top;
    const std::int32_t maxX = std::min(bounds.width(), portRect.width()) - width;
    const std::int32_t maxY = std::min(bounds.height(), portRect.height()) - height;
    if (dx < 0 || dx > maxX || dy < 0 || dy > maxY) {
        std::int32_t nx = x + width / 2 - bounds.width() / 2, ny = y + height / 2 - bounds.height() / 2;
        ny = std::max(std::min(ny, portRect.bottom - bounds.height()), portRect.top);
        nx = std::max(std::min(nx, portRect.right - bounds.width()), portRect.left);
        if (nx != bounds.left || ny != bounds.top) {
            bounds = {ny, nx, ny + bounds.height(), nx + bounds.width()};
            needsRedraw = true;
        }
        dx = x - bounds.left;
        dy = y - bounds.top;
    }
    viewLeft_ = std::max(dx, 0);
    viewTop_ = std::max(dy, 0);
    if (redraw && needsRedraw) redrawBuffer();
}

void CUILatLonCanvas::redrawBuffer() {
    if (pixels) std::memset(pixels, 0, static_cast<std::size_t>(rowBytes) * bufferHeight());
    drawObjects(*this);
    needsRedraw = false;
}

void CUILatLonCanvas::repaint(bool full) {
    if (full || needsRedraw) redrawBuffer();
    redraw();
}

void CUILatLonCanvas::drawForeground() {
    // Runs of one colour become one line of the frame.
    const std::int32_t rows = std::min(height, bounds.height() - viewTop_);
    const std::int32_t cols = std::min(width, bounds.width() - viewLeft_);
    for (std::int32_t y = 0; y < rows; ++y) {
        const std::uint16_t* row = static_cast<const std::uint16_t*>(pixels) + static_cast<std::size_t>(y + viewTop_) * (rowBytes / 2) + viewLeft_;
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
