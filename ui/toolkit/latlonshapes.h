// The lat/lon shapes that need more than one position or a size rule: ellipses kept within a
// least and a greatest size, polygons whose edges run between stored positions, and repeaters
// that draw one prototype at every entry of their own lat/lon list.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "support/dslist.h"
#include "ui/toolkit/graphicobjects.h"
#include "ui/toolkit/latloncanvas.h"

// An ellipse in a lat/lon box; with the limits on, its size stays within them around its centre.
class CUILatLonEllipse : public GUIEllipse, public CUILatLon {
public:
    CUILatLonEllipse() { coordinates = this; }
    explicit CUILatLonEllipse(const SPosition& position) : CUILatLon(position) { coordinates = this; }
    CUILatLonEllipse(const SPosition& northWest, const SPosition& southEast) : CUILatLon(northWest, southEast) {
        coordinates = this;
    }
    void adjustRect(const CUISurface& surface, SUIRect& rect, const SUIRect& extent) override;

    bool useMinimum = false;
    bool useMaximum = false;
    std::int32_t minimumSize = 0;  // pixels
    std::int32_t maximumSize = 0;  // pixels
};

// A closed ring through its stored positions; edge i runs from position i to the next, the last
// back to the first. Edges are projected end to end, never unwrapped as boxes are.
class CUILatLonPolygon : public GUIPolygon, public CUIMultiCoordinateSystem, public CUILatLon {
public:
    // Copies the polygon owns.
    class CPositionList : public DSTypedList<SPosition> {
        using DSTypedList::DSTypedList;
    };

    CUILatLonPolygon();
    CUILatLonPolygon(const CUILatLonPolygon&) = delete;
    CUILatLonPolygon& operator=(const CUILatLonPolygon&) = delete;

    void clear() override;
    // Positions, which is also the number of edges.
    std::int32_t count() const override;
    void setGrowBy(std::int32_t step) override;
    // Null outside 0 .. count - 1.
    const CUICoordinateSystem* systemAt(std::int32_t index, const CUIGraphicObject* asking) override;
    virtual void addEdge(const SPosition& first, const SPosition& second);
    // A copy that cannot be had adds nothing.
    virtual void addPosition(const SPosition& position);

    CPositionList positions;
};

// One prototype drawn at every entry of its own lat/lon list. After a hit the list's shared
// system, which the prototype is left on, holds the entry that was hit.
class CUILatLonRepeater : public GUIRepeater, public CUIMultiLatLon {
public:
    CUILatLonRepeater() { source = this; }
    using GUIRepeater::hitTest;
};
