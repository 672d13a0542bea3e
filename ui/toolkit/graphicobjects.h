// Graphic objects: retained shapes that ask a coordinate system for their rectangle on the
// surface they are drawn into, and are drawn again where they re-enter a wrapping picture
// from its opposite edge. Sets, nested sets, surfaces, lines, boxes, ellipses, polygons and
// repeaters of one prototype over many places.
#pragma once

#include <cstdint>

#include "ui/toolkit/uisurface.h"

class CUIGraphicObject;

// Places a graphic object on a surface: its rectangle there, and the extent of one wrap period
// (in the same coordinates) when the picture wraps.
class CUICoordinateSystem {
public:
    virtual ~CUICoordinateSystem() = default;
    // False when the object cannot be placed on that surface (it is then neither drawn nor hit).
    virtual bool getRect(const CUISurface& surface, const CUIGraphicObject& object, SUIRect& rect,
                         SUIRect& extent) const = 0;
    virtual bool wrapsHorizontally(const CUISurface&, const CUIGraphicObject&) const { return false; }
    virtual bool wrapsVertically(const CUISurface&, const CUIGraphicObject&) const { return false; }
};

// A fixed pixel rectangle; the extent is left as it was.
class PUICoordinateSystem : public CUICoordinateSystem {
public:
    bool getRect(const CUISurface&, const CUIGraphicObject&, SUIRect& out, SUIRect&) const override {
        out = rect;
        return true;
    }
    SUIRect rect;
};

// Numbered coordinate systems (a polygon's edges, a repeater's places).
class CUIMultiCoordinateSystem {
public:
    virtual ~CUIMultiCoordinateSystem() = default;
    virtual void clear() = 0;
    virtual std::int32_t count() const = 0;
    virtual void setGrowBy(std::int32_t) {}
    // 0-based; null when there is none.
    virtual const CUICoordinateSystem* systemAt(std::int32_t index, const CUIGraphicObject* asking) = 0;
};

class CUIGraphicObject {
public:
    explicit CUIGraphicObject(const CUICoordinateSystem* system = nullptr) : coordinates(system) {}
    virtual ~CUIGraphicObject() = default;
    // The object's own drawing inside its rectangle.
    virtual void drawShape(CUISurface& surface, const SUIRect& rect) { drawInRect(surface, rect); }
    // At its rectangle, and again where it re-enters a wrapping picture.
    virtual void draw(CUISurface& surface);
    // Asked only for a point inside the rectangle (edges included): 0 miss, 1 near, 2 hit.
    virtual int hitTestShape(const CUISurface&, const SUIRect&, const SUIPoint&) { return 2; }
    virtual int hitTest(const CUISurface& surface, std::int32_t x, std::int32_t y);
    int hitTest(const CUISurface& surface, const SUIPoint& point) { return hitTest(surface, point.x, point.y); }
    // Lets a shape correct its placed rectangle.
    virtual void adjustRect(const CUISurface&, SUIRect&, const SUIRect&) {}
    // The older name of drawShape, which the map layers' shapes override.
    virtual void drawInRect(CUISurface&, const SUIRect&) {}

    // The rectangle as drawn first: placed and adjusted.
    bool placedRect(const CUISurface& surface, SUIRect& rect, SUIRect& extent);

    bool visible = true;
    const CUICoordinateSystem* coordinates = nullptr;  // not owned

private:
    // The rectangle and its wrapped copies, in drawing order; false when it cannot be placed.
    int wrappedRects(const CUISurface& surface, SUIRect (&rects)[4]);
};

// A graphic object that is a set of graphic objects.
class GUISet : public CUIGraphicObject, public CUIGOSet {
public:
    explicit GUISet(bool ownsMembers = false) : CUIGOSet(ownsMembers) {}
    void draw(CUISurface& surface) override;
    int hitTest(const CUISurface& surface, std::int32_t x, std::int32_t y) override;
    int hitTestShape(const CUISurface&, const SUIRect&, const SUIPoint&) override { return 2; }
    using CUIGOSet::hitTest;
};

// A surface drawn into other surfaces, scaled to its rectangle.
class GUISurface : public CUISurface, public CUIGraphicObject {
public:
    explicit GUISurface(const CUICoordinateSystem* system = nullptr) : CUIGraphicObject(system) {}
    // Through the older name, so that shapes built on a bitmap can still draw themselves.
    void drawInRect(CUISurface& surface, const SUIRect& rect) override { copyBits(surface, rect); }
    void copyBits(CUISurface& destination, const SUIRect& rect) override;
    int hitTestShape(const CUISurface&, const SUIRect&, const SUIPoint&) override { return 2; }
    using CUIGraphicObject::hitTest;
};

// A line from the rectangle's (left, top) to its (right, bottom), the end point left out.
class GUILine : public CUIGraphicObject {
public:
    explicit GUILine(const CUICoordinateSystem* system = nullptr) : CUIGraphicObject(system) {}
    void drawShape(CUISurface& surface, const SUIRect& rect) override;
    int hitTestShape(const CUISurface&, const SUIRect&, const SUIPoint&) override { return 1; }
    // Sends the line across the wrap edge the way its flags ask.
    void adjustRect(const CUISurface& surface, SUIRect& rect, const SUIRect& extent) override;

    bool crossUp = false;
    bool crossDown = false;
    bool crossLeft = false;
    bool crossRight = false;
    bool copyMode = false;
    std::int16_t lineWidth = 1;
    SUIColor colour;
};

// A rectangle filled with one colour and framed with another.
class GUIBox : public CUIGraphicObject {
public:
    explicit GUIBox(const CUICoordinateSystem* system = nullptr) : CUIGraphicObject(system) {}
    GUIBox(const CUICoordinateSystem* system, const SUIColor& frameColour, const SUIColor& fillColour, bool framed,
           bool filledIn, bool copyFrame = false, bool copyFill = false)
        : CUIGraphicObject(system), frame(framed), frameCopy(copyFrame), outline(frameColour), filled(filledIn),
          fillCopy(copyFill), fill(fillColour) {}
    void drawShape(CUISurface& surface, const SUIRect& rect) override;
    int hitTestShape(const CUISurface&, const SUIRect&, const SUIPoint&) override { return 2; }

    bool frame = false;
    bool frameCopy = false;
    SUIColor outline;  // the frame's colour
    bool filled = true;
    bool fillCopy = false;
    SUIColor fill;  // the fill's colour
};

// The circle of a rectangle's width, filled and framed as a box is.
class GUIEllipse : public GUIBox {
public:
    using GUIBox::GUIBox;
    void drawShape(CUISurface& surface, const SUIRect& rect) override;
};

// A closed ring of edges from a numbered source; hit by the even-odd rule.
class GUIPolygon : public CUIGraphicObject {
public:
    explicit GUIPolygon(CUIMultiCoordinateSystem* edgeSource = nullptr) : edges(edgeSource) {}
    void draw(CUISurface& surface) override;
    void drawShape(CUISurface& surface, const SUIRect& rect) override;
    int hitTest(const CUISurface& surface, std::int32_t x, std::int32_t y) override;
    int hitTestShape(const CUISurface&, const SUIRect&, const SUIPoint&) override { return 0; }
    using CUIGraphicObject::hitTest;

    CUIMultiCoordinateSystem* edges;
    SUIColor edgeColour;
    bool drawEdges = true;
    bool edgeCopy = false;
    std::int16_t edgeWidth = 1;
};

// One prototype drawn at every place of a source.
class GUIRepeater : public CUIGraphicObject {
public:
    GUIRepeater(CUIMultiCoordinateSystem* places = nullptr, CUIGraphicObject* shape = nullptr, bool owns = false)
        : ownsPrototype(owns), prototype(shape), source(places) {}
    ~GUIRepeater() override { releasePrototype(); }
    GUIRepeater(const GUIRepeater&) = delete;
    GUIRepeater& operator=(const GUIRepeater&) = delete;

    void draw(CUISurface& surface) override;
    // A 2 leaves the prototype at the place hit; a 1 at the lowest place that answered 1.
    int hitTest(const CUISurface& surface, std::int32_t x, std::int32_t y) override;
    using CUIGraphicObject::hitTest;

    virtual void setPrototype(CUIGraphicObject* shape, bool owns);
    virtual void setSource(CUIMultiCoordinateSystem* places) { source = places; }
    virtual void releasePrototype();
    virtual CUIGraphicObject* getPrototype() const { return prototype; }
    // Places first .. last (both included, last lowered to the source's last).
    virtual void drawRange(CUISurface& surface, std::int32_t first, std::int32_t last);
    virtual void setSourceGrowBy(std::int32_t step) {
        if (source) source->setGrowBy(step);
    }

    bool ownsPrototype;
    CUIGraphicObject* prototype;
    CUIMultiCoordinateSystem* source;
};
