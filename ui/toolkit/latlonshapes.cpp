/*
 * Fits ellipse rectangles to pixel limits and presents a polygon's stored positions as a ring of
 * two-ended edges. A polygon is its own edge source and its own coordinate system. systemAt
 * refills the one pair of positions that an edge is read from, so a call overwrites the edge
 * before it.
 */
#include "ui/toolkit/latlonshapes.h"

#include <new>

void CUILatLonEllipse::adjustRect(const CUISurface&, SUIRect& rect, const SUIRect&) {
    // Widened to 64 bits: projected rectangles of far-off shapes reach the ends of int32.
    const std::int64_t w = std::int64_t{rect.right} - rect.left, h = std::int64_t{rect.bottom} - rect.top;
    auto grow = [](std::int32_t& low, std::int32_t& high, std::int64_t by) {
        low = static_cast<std::int32_t>(low - by);
        high = static_cast<std::int32_t>(high + by);
    };
    if (useMinimum) {
        if (w < minimumSize) grow(rect.left, rect.right, (minimumSize - w) / 2);
        if (h < minimumSize) grow(rect.top, rect.bottom, (minimumSize - h) / 2);
    }
    // Weighs the sizes measured before any growing: 4 with a minimum of 20 and a maximum of 10
    // ends at 20.
    if (useMaximum) {
        if (w > maximumSize) grow(rect.left, rect.right, -((w - maximumSize) / 2));
        if (h > maximumSize) grow(rect.top, rect.bottom, -((h - maximumSize) / 2));
    }
}

CUILatLonPolygon::CUILatLonPolygon() : GUIPolygon(nullptr) {
    edges = this;
    coordinates = this;
}

void CUILatLonPolygon::clear() {
    while (SPosition* position = positions.removeAt(positions.count())) delete position;
}

std::int32_t CUILatLonPolygon::count() const { return static_cast<std::int32_t>(positions.count()); }

void CUILatLonPolygon::setGrowBy(std::int32_t step) {
    positions.array()->setGrowStep(static_cast<std::int16_t>(step));
}

const CUICoordinateSystem* CUILatLonPolygon::systemAt(std::int32_t index, const CUIGraphicObject*) {
    const std::int32_t n = count();
    if (index < 0 || index >= n) return nullptr;
    const auto first = static_cast<std::uint32_t>(index) + 1;
    // The list counts from 1: with three positions, index 2 reads entries 3 and 1, which closes
    // the ring.
    position1 = *positions.at(first);
    position2 = *positions.at(first < static_cast<std::uint32_t>(n) ? first + 1 : 1);
    isPoint = 1;
    return static_cast<const CUILatLon*>(this);
}

void CUILatLonPolygon::addEdge(const SPosition& first, const SPosition& second) {
    addPosition(first);
    addPosition(second);
}

void CUILatLonPolygon::addPosition(const SPosition& position) {
    auto* copy = new (std::nothrow) SPosition(position);
    if (!copy) return;
    // A copy the list did not take has no other owner, so it is freed here.
    if (!positions.append(copy)) delete copy;
}
