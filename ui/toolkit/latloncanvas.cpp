#include "ui/toolkit/latloncanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/drawsurface.h"
#include "ui/toolkit/notices.h"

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

bool CUILatLonLine::getRect(const CUIGOSurface& surface, const CUIGraphicObject&, SUIRect& rect,
                            SUIRect& extent) const {
    const auto* canvas = dynamic_cast<const CUILatLonCanvas*>(&surface);
    if (!canvas) return false;
    // From the first end (left, top) to the second (right, bottom), as GUILine draws it.
    canvas->latLonToRect(*this, rect);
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

CUILatLonCanvas::CUILatLonCanvas(CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    setName("LatLonCanvas");
    addTo(parent, makeTag("?llc"));
}

CUILatLonCanvas::CUILatLonCanvas(CStream& stream, CContainer* parent) : CUILatLonCanvas(parent) {
    readFrom(stream, 1);
}

CUILatLonCanvas::~CUILatLonCanvas() { objects_.removeAll(); }

void CUILatLonCanvas::resizeImage(std::int32_t imageWidth, std::int32_t imageHeight) {
    allocatePixels(imageWidth, imageHeight);
    portRect_ = bounds;
    viewLeft_ = viewTop_ = 0;
    needsRedraw = true;
}

void CUILatLonCanvas::setWorldRect(const SUIRect& rect) {
    portRect_ = rect;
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
    sx = portRect_.width() / longitudeSpan();
    sy = portRect_.height() / (position1.latitude - position2.latitude);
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
    const double k = longitudeSpan() / portRect_.width();
    const double h = (position1.latitude - position2.latitude) / portRect_.height();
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
    x = std::max(std::min(x, portRect_.right - width), portRect_.left);
    y = std::max(std::min(y, portRect_.bottom - height), portRect_.top);
    std::int32_t dx = x - bounds.left, dy = y - bounds.top;
    const std::int32_t maxX = std::min(bounds.width(), portRect_.width()) - width;
    const std::int32_t maxY = std::min(bounds.height(), portRect_.height()) - height;
    if (dx < 0 || dx > maxX || dy < 0 || dy > maxY) {
        std::int32_t nx = x + width / 2 - bounds.width() / 2, ny = y + height / 2 - bounds.height() / 2;
        ny = std::max(std::min(ny, portRect_.bottom - bounds.height()), portRect_.top);
        nx = std::max(std::min(nx, portRect_.right - bounds.width()), portRect_.left);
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
    std::fill(pixels.begin(), pixels.end(), std::uint16_t{0});
    objects_.drawMembers(*this);
    needsRedraw = false;
}

void CUILatLonCanvas::repaint(bool full) {
    if (full || needsRedraw) redrawBuffer();
    redraw();
}

void CUILatLonCanvas::mouseNotice(SMouseNotice& mouse) {
    CComponent::mouseNotice(mouse);
    if (!mouse.isFor(this)) return;
    // The point lies in the parent's coordinates.
    lastMouseX = mouse.x - x;
    lastMouseY = mouse.y - y;
    if (mouse.isClick()) notice(this, makeTag("canv"), static_cast<std::intptr_t>(makeTag("CVcl")));
    else if (mouse.isDoubleClick()) notice(this, makeTag("canv"), static_cast<std::intptr_t>(makeTag("CVdb")));
    else if (mouse.isMove()) notice(this, makeTag("canv"), static_cast<std::intptr_t>(makeTag("CVmv")));
}

void CUILatLonCanvas::drawForeground() {
    // Runs of one colour become one line of the frame.
    const std::int32_t rows = std::min(height, bounds.height() - viewTop_);
    const std::int32_t cols = std::min(width, bounds.width() - viewLeft_);
    for (std::int32_t y = 0; y < rows; ++y) {
        const std::uint16_t* row = pixels.data() + static_cast<std::size_t>(y + viewTop_) * bounds.width() + viewLeft_;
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
