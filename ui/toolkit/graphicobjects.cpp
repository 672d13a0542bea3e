/*
 * Places shapes on a surface, draws them and answers hits. For plain shapes both jobs go through
 * wrappedRects, which asks the coordinate system for a rectangle, lets the shape adjust it and
 * adds the copies that re-enter a wrapping picture, so a shape is hit where it is drawn. Polygons
 * and repeaters cover many places by swapping a coordinates pointer for each one, and must put it
 * back afterwards, except where a repeater leaves it to show which place was hit.
 */
#include "ui/toolkit/graphicobjects.h"

#include <algorithm>
#include <utility>

namespace {

SUIRect goShifted(const SUIRect& r, std::int32_t dx, std::int32_t dy) {
    return {r.top + dy, r.left + dx, r.bottom + dy, r.right + dx};
}

}  // namespace

bool CUIGraphicObject::placedRect(const CUISurface& surface, SUIRect& rect, SUIRect& extent) {
    rect = extent = SUIRect{};
    if (!coordinates || !coordinates->getRect(surface, *this, rect, extent)) return false;
    adjustRect(surface, rect, extent);
    return true;
}

int CUIGraphicObject::wrappedRects(const CUISurface& surface, SUIRect (&rects)[4]) {
    if (!visible || !coordinates) return 0;
    const bool h = coordinates->wrapsHorizontally(surface, *this);
    const bool v = coordinates->wrapsVertically(surface, *this);
    SUIRect r, e;
    if (!coordinates->getRect(surface, *this, r, e)) return 0;
    SUIRect r0 = r;  // as placed, before the adjustment: the diagonal copy starts from it
    adjustRect(surface, r, e);
    int n = 0;
    rects[n++] = r;
    const std::int32_t height = e.bottom - e.top, width = e.right - e.left;
    std::int32_t dx = 0, dy = 0;
    // With an extent of 0 to 100, a rect from 90 to 110 is drawn again at -10 to 10. Both ends are
    // compared because a line's rect may run backwards. A zero extent gives a zero shift and so no
    // copy.
    if (v) {
        if (e.bottom < r.bottom || e.bottom < r.top)
            dy = -height;
        else if (r.top < e.top || r.bottom < e.top)
            dy = height;
        if (dy) rects[n++] = goShifted(r, 0, dy);
    }
    if (h) {
        if (e.right < r.right || e.right < r.left)
            dx = -width;
        else if (r.left < e.left || r.right < e.left)
            dx = width;
        if (dx) rects[n++] = goShifted(r, dx, 0);
    }
    if (dx && dy) rects[n++] = goShifted(r0, dx, dy);
    return n;
}

void CUIGraphicObject::draw(CUISurface& surface) {
    SUIRect rects[4];
    const int n = wrappedRects(surface, rects);
    for (int i = 0; i < n; ++i) drawShape(surface, rects[i]);
}

// Copies are tried in drawing order: a 0 moves on to the next, and the first other answer ends the
// search.
int CUIGraphicObject::hitTest(const CUISurface& surface, std::int32_t x, std::int32_t y) {
    SUIRect rects[4];
    const int n = wrappedRects(surface, rects);
    for (int i = 0; i < n; ++i)
        if (rects[i].holds(x, y))
            if (const int answer = hitTestShape(surface, rects[i], {x, y})) return answer;
    return 0;
}

void GUISet::draw(CUISurface& surface) {
    if (visible) drawObjects(surface);
}

int GUISet::hitTest(const CUISurface& surface, std::int32_t x, std::int32_t y) {
    return visible ? CUIGOSet::hitTest(surface, SUIPoint{x, y}) : 0;
}

void GUISurface::copyBits(CUISurface& destination, const SUIRect& rect) {
    if (visible) CUISurface::copyBits(destination, rect);
}

void GUILine::drawShape(CUISurface& surface, const SUIRect& rect) {
    surface.drawLine({rect.left, rect.top}, {rect.right, rect.bottom}, colour, copyMode, lineWidth);
}

void GUILine::adjustRect(const CUISurface&, SUIRect& r, const SUIRect& e) {
    // With an extent of 0 to 100, a line from 90 to 10 with crossRight becomes 90 to 110. It now
    // passes the edge, so wrappedRects can add the copy from -10 to 10 on the other side.
    if (crossRight && r.right < r.left) r.right += e.right - e.left;
    if (crossLeft && r.left < r.right) r.right -= e.right - e.left;
    if (crossDown && r.bottom < r.top) r.bottom += e.bottom - e.top;
    if (crossUp && r.top < r.bottom) r.bottom -= e.bottom - e.top;
}

void GUIBox::drawShape(CUISurface& surface, const SUIRect& rect) {
    if (filled) surface.fillRect(rect, fill, fillCopy);
    if (frame) surface.frameRect(rect, outline, frameCopy, 1);
}

void GUIEllipse::drawShape(CUISurface& surface, const SUIRect& rect) {
    if (filled) surface.fillOval(rect, fill, fillCopy);
    if (frame) surface.frameOval(rect, outline, frameCopy);
}

void GUIPolygon::draw(CUISurface& surface) {
    if (!visible || !edges) return;
    const CUICoordinateSystem* kept = coordinates;
    const std::int32_t n = edges->count();
    for (std::int32_t i = 0; i < n; ++i) {
        // The base draw places the object by coordinates, so each edge gets the usual wrapping. A
        // null system draws nothing and the loop goes on.
        coordinates = edges->systemAt(i, this);
        CUIGraphicObject::draw(surface);
    }
    coordinates = kept;
}

void GUIPolygon::drawShape(CUISurface& surface, const SUIRect& rect) {
    if (drawEdges) surface.drawLine({rect.left, rect.top}, {rect.right, rect.bottom}, edgeColour, edgeCopy, edgeWidth);
}

// Counts the edges that a level ray going right from the point meets; an odd count means inside.
// In a square from 0 to 10, the point (5, 5) meets only the right edge, so the answer is 2.
int GUIPolygon::hitTest(const CUISurface& surface, std::int32_t px, std::int32_t py) {
    if (!visible || !edges) return 0;
    const CUICoordinateSystem* kept = coordinates;
    int crossings = 0;
    for (std::int32_t n = edges->count() - 1; n >= 0; --n) {
        const CUICoordinateSystem* system = edges->systemAt(n, this);
        if (!system) continue;
        coordinates = system;
        SUIRect r, e;
        if (!system->getRect(surface, *this, r, e)) {
            coordinates = kept;
            return 0;
        }
        const double x0 = r.left, y0 = r.top, x1 = r.right, y1 = r.bottom, x = px, y = py;
        if (y < std::min(y0, y1) || y > std::max(y0, y1)) continue;
        // An edge level with the point never counts; a vertical one needs no crossing point.
        if (y0 == y1) continue;
        // The x at which the edge reaches the point's row: from (0, 0) to (10, 10) with y = 4 it
        // is 4, so a point at x = 2 lies left of the edge and the edge counts.
        const double xi = x1 == x0 ? x0 : (y - (y0 - (y1 - y0) / (x1 - x0) * x0)) / ((y1 - y0) / (x1 - x0));
        if (x0 < x) {
            if (x1 >= x && x <= xi) ++crossings;
        } else if (x1 < x) {
            if (x <= xi) ++crossings;
        } else {
            ++crossings;
        }
    }
    coordinates = kept;
    return crossings % 2 ? 2 : 0;
}

void GUIRepeater::setPrototype(CUIGraphicObject* shape, bool owns) {
    // Setting the same shape again must not delete it; then only the ownership changes.
    if (ownsPrototype && prototype != shape) delete prototype;
    prototype = shape;
    ownsPrototype = owns;
}

void GUIRepeater::releasePrototype() {
    if (ownsPrototype) delete prototype;
    prototype = nullptr;
}

void GUIRepeater::draw(CUISurface& surface) {
    if (source) drawRange(surface, 0, source->count() - 1);
}

void GUIRepeater::drawRange(CUISurface& surface, std::int32_t first, std::int32_t last) {
    if (!visible || !prototype || !source) return;
    last = std::min(last, source->count() - 1);
    const CUICoordinateSystem* kept = prototype->coordinates;
    for (std::int32_t i = std::max(first, 0); i <= last; ++i) {
        prototype->coordinates = source->systemAt(i, prototype);
        prototype->draw(surface);
        // Tested after the draw, so a prototype that ignores its coordinates, such as a GUISet, is
        // still drawn once before the loop ends.
        if (!prototype->coordinates) break;
    }
    prototype->coordinates = kept;
}

int GUIRepeater::hitTest(const CUISurface& surface, std::int32_t x, std::int32_t y) {
    if (!visible || !prototype || !source) return 0;
    const CUICoordinateSystem* kept = prototype->coordinates;
    const CUICoordinateSystem* weak = nullptr;
    // Runs backwards because later places are drawn over earlier ones.
    for (std::int32_t n = source->count() - 1; n >= 0; --n) {
        const CUICoordinateSystem* system = source->systemAt(n, prototype);
        if (!system) break;
        prototype->coordinates = system;
        const int answer = prototype->hitTest(surface, x, y);
        if (answer == 2) return 2;
        // The search goes on, as a lower place may still answer 2. The pointer is kept across
        // further systemAt calls, so it names the right place only if the source returns a
        // distinct system for each.
        if (answer == 1) weak = system;
    }
    prototype->coordinates = weak ? weak : kept;
    return weak ? 1 : 0;
}
