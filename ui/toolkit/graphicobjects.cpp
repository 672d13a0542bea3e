#include "ui/toolkit/graphicobjects.h"

#include <algorithm>
#include <cstdlib>

#include "ui/toolkit/uibitmap.h"

namespace {

std::uint16_t goPixelOf(const SUIColor& colour) {
    return static_cast<std::uint16_t>(((colour.red >> 11) << 10) | ((colour.green >> 11) << 5) | (colour.blue >> 11));
}

}  // namespace

void CUIGOSurface::allocatePixels(std::int32_t width, std::int32_t height, std::int32_t left, std::int32_t top) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    bounds = {top, left, top + height, left + width};
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
}

std::uint16_t CUIGOSurface::pixelAt(std::int32_t x, std::int32_t y) const {
    if (!bounds.contains(x, y)) return 0;
    return pixels[static_cast<std::size_t>(y - bounds.top) * bounds.width() + (x - bounds.left)];
}

void CUIGOSurface::blendPixel(std::int32_t x, std::int32_t y, std::uint16_t pixel, std::uint16_t transparency) {
    if (!bounds.contains(x, y)) return;
    std::uint16_t& out = pixels[static_cast<std::size_t>(y - bounds.top) * bounds.width() + (x - bounds.left)];
    if (transparency == 0) {
        out = pixel;
        return;
    }
    const std::uint32_t keep = transparency, take = 0xFFFFu - transparency;
    std::uint16_t mixed = 0;
    for (int shift : {10, 5, 0}) {
        const std::uint32_t src = (pixel >> shift) & 31u, dst = (out >> shift) & 31u;
        mixed |= static_cast<std::uint16_t>(((src * take + dst * keep) / 0xFFFFu) << shift);
    }
    out = mixed;
}

void CUIGOSurface::fillRect(const SUIRect& rect, const SUIColor& colour) {
    if (colour.alpha == 0xFFFF) return;
    const std::int32_t top = std::max(rect.top, bounds.top), bottom = std::min(rect.bottom, bounds.bottom);
    const std::int32_t left = std::max(rect.left, bounds.left), right = std::min(rect.right, bounds.right);
    const std::uint16_t pixel = goPixelOf(colour);
    for (std::int32_t y = top; y < bottom; ++y)
        for (std::int32_t x = left; x < right; ++x) blendPixel(x, y, pixel, colour.alpha);
}

void CUIGOSurface::frameRect(const SUIRect& rect, const SUIColor& colour) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    fillRect({rect.top, rect.left, rect.top + 1, rect.right}, colour);
    if (rect.height() > 1) fillRect({rect.bottom - 1, rect.left, rect.bottom, rect.right}, colour);
    fillRect({rect.top + 1, rect.left, rect.bottom - 1, rect.left + 1}, colour);
    if (rect.width() > 1) fillRect({rect.top + 1, rect.right - 1, rect.bottom - 1, rect.right}, colour);
}

void CUIGOSurface::drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const SUIColor& colour) {
    // Bresenham; points far outside the buffer are still walked, so long lines stay exact.
    const std::uint16_t pixel = goPixelOf(colour);
    const std::int64_t dx = std::llabs(std::int64_t{x2} - x1), dy = -std::llabs(std::int64_t{y2} - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    std::int64_t err = dx + dy;
    for (std::int64_t x = x1, y = y1;;) {
        blendPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), pixel, colour.alpha);
        if (x == x2 && y == y2) break;
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

void CUIGOSurface::drawBitmap(const GUIBitmap& bitmap, const SUIRect& rect) {
    if (bitmap.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return;
    const std::int32_t top = std::max(rect.top, bounds.top), bottom = std::min(rect.bottom, bounds.bottom);
    const std::int32_t left = std::max(rect.left, bounds.left), right = std::min(rect.right, bounds.right);
    for (std::int32_t y = top; y < bottom; ++y) {
        const auto sy = static_cast<std::int32_t>(std::int64_t{y - rect.top} * bitmap.height / rect.height());
        for (std::int32_t x = left; x < right; ++x) {
            const auto sx = static_cast<std::int32_t>(std::int64_t{x - rect.left} * bitmap.width / rect.width());
            blendPixel(x, y, bitmap.pixelAt(sx, sy), 0);
        }
    }
}

bool CUIGraphicObject::placedRect(const CUIGOSurface& surface, SUIRect& rect, SUIRect& extent) const {
    if (!coordinates || !coordinates->getRect(surface, *this, rect, extent)) return false;
    adjustRect(rect);
    return true;
}

void CUIGraphicObject::draw(CUIGOSurface& surface) {
    SUIRect rect, extent;
    if (!visible || !placedRect(surface, rect, extent)) return;
    drawInRect(surface, rect);
    if (!coordinates->wrapsHorizontally() || extent.width() <= 0) return;
    // A shape across an edge of a world-wide picture shows again at the other edge.
    const std::int32_t w = extent.width();
    if (rect.left < extent.left) drawInRect(surface, {rect.top, rect.left + w, rect.bottom, rect.right + w});
    if (rect.right > extent.right) drawInRect(surface, {rect.top, rect.left - w, rect.bottom, rect.right - w});
}

int CUIGraphicObject::hitTest(const CUIGOSurface& surface, std::int32_t x, std::int32_t y) {
    SUIRect rect, extent;
    if (!placedRect(surface, rect, extent)) return 0;
    if (rect.contains(x, y)) return 1;
    if (!coordinates->wrapsHorizontally() || extent.width() <= 0) return 0;
    const std::int32_t w = extent.width();
    return rect.contains(x + w, y) || rect.contains(x - w, y) ? 1 : 0;
}

void CUIGOSet::add(CUIGraphicObject* object) {
    if (object) members_.push_back(object);
}

void CUIGOSet::remove(CUIGraphicObject* object) { std::erase(members_, object); }

void CUIGOSet::removeAll() {
    std::vector<CUIGraphicObject*> gone;
    gone.swap(members_);
    if (ownsMembers_)
        for (CUIGraphicObject* object : gone) delete object;
}

void CUIGOSet::drawMembers(CUIGOSurface& surface) {
    for (CUIGraphicObject* object : members_)
        if (object->visible) object->draw(surface);
}

CUIGraphicObject* CUIGOSet::hitTestMembers(const CUIGOSurface& surface, std::int32_t x, std::int32_t y) {
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        if ((*it)->visible && (*it)->hitTest(surface, x, y)) return *it;
    return nullptr;
}

void GUIBox::drawInRect(CUIGOSurface& surface, const SUIRect& rect) {
    surface.fillRect({rect.top + 1, rect.left + 1, rect.bottom - 1, rect.right - 1}, fill);
    surface.frameRect(rect, outline);
}

void GUILine::drawInRect(CUIGOSurface& surface, const SUIRect& rect) {
    surface.drawLine(rect.left, rect.top, rect.right, rect.bottom, colour);
}
