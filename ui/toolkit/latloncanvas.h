// The lat/lon canvas: a component that keeps a picture of a latitude/longitude box of the
// earth, projected linearly (plate carree) onto its picture rectangle, and a set of graphic
// objects placed by position that it draws into its pixel buffer. The buffer may be smaller
// than the picture; the visible part is a window of the buffer at a scroll position.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/graphicobjects.h"
#include "ui/toolkit/uibitmap.h"
#include "ui/toolkit/uiobject.h"

class CStream;
class CUILatLonCanvas;

// One position (isPoint) or two: a box's north-west and south-east corners, a segment's ends.
struct SUILatLon {
    SUILatLon() = default;
    explicit SUILatLon(const SPosition& position) : position1(position), position2(position) {}
    SUILatLon(const SPosition& northWest, const SPosition& southEast)
        : isPoint(0), position1(northWest), position2(southEast) {}
    virtual ~SUILatLon() = default;
    void set(const SPosition& first, const SPosition& second) {
        position1 = first;
        position2 = second;
        isPoint = 0;
    }

    std::uint8_t isPoint = 1;
    SPosition position1;
    SPosition position2;
};

// Places its owner on a lat/lon canvas; a box given west corner first that crosses
// longitude 0 stays in one piece, and the world's width repeats it across the edges.
class CUILatLon : public SUILatLon, public CUICoordinateSystem {
public:
    using SUILatLon::SUILatLon;
    bool getRect(const CUIGOSurface& surface, const CUIGraphicObject& object, SUIRect& rect,
                 SUIRect& extent) const override;
    bool wrapsHorizontally() const override { return true; }
};

class CUILatLonBox : public GUIBox, public CUILatLon {
public:
    CUILatLonBox(const SPosition& northWest, const SPosition& southEast) : CUILatLon(northWest, southEast) {
        coordinates = this;
    }
};

class CUILatLonLine : public GUILine, public CUILatLon {
public:
    CUILatLonLine(const SPosition& from, const SPosition& to) : CUILatLon(from, to) { coordinates = this; }
    // Its positions are the two ends, not a box's corners: a meridian's ends share a longitude
    // and must not be taken for a box round the world.
    bool getRect(const CUIGOSurface& surface, const CUIGraphicObject& object, SUIRect& rect,
                 SUIRect& extent) const override;
};

// A bitmap spanning a box, or at a point in its own size.
class CUILatLonBitmap : public GUIBitmap, public CUILatLon {
public:
    CUILatLonBitmap() { coordinates = this; }
    CUILatLonBitmap(const SPosition& northWest, const SPosition& southEast) : CUILatLon(northWest, southEast) {
        coordinates = this;
    }
    bool getRect(const CUIGOSurface& surface, const CUIGraphicObject& object, SUIRect& rect,
                 SUIRect& extent) const override;
};

class CUILatLonCanvas : public CComponent, public CZylUIObject, public CUIGOSurface, public SUILatLon {
public:
    explicit CUILatLonCanvas(CContainer* parent);
    CUILatLonCanvas(CStream& stream, CContainer* parent);
    ~CUILatLonCanvas() override;
    std::uint32_t typeTag() const override { return makeTag("llcv"); }

    // ---- the objects, drawn in the order added ----
    void setOwnsObjects(bool owns) { objects_.setOwnsMembers(owns); }
    void addObject(CUIGraphicObject* object) { objects_.add(object); }
    CUIGOSet& objects() { return objects_; }

    // ---- picture and buffer ----
    void sizeImageToComponent() { resizeImage(width, height); }
    // A buffer of that size that is also the whole picture, scrolled to its origin.
    void resizeImage(std::int32_t imageWidth, std::int32_t imageHeight);
    // The picture rectangle the view box is projected onto.
    void setWorldRect(const SUIRect& rect);
    const SUIRect& getWorldRect() const { return portRect_; }
    void setViewBox(const SPosition& northWest, const SPosition& southEast);
    SUILatLon viewBox() const { return SUILatLon(position1, position2); }

    // ---- projection ----
    bool latLonToRect(const SUILatLon& box, SUIRect& rect) const;
    bool rectToLatLon(const SUIRect& rect, SUILatLon& box) const;
    // The whole world in pixels at the current scales.
    bool worldRect(SUIRect& rect) const;
    void positionToPixel(const SPosition& position, std::int32_t& x, std::int32_t& y) const;
    SPosition pixelToPosition(std::int32_t x, std::int32_t y) const;
    // Pixels per arc-second of longitude and latitude, and the offset added to a longitude.
    void scales(double& sx, double& sy, double& offset) const;
    double longitudeSpan() const;

    // ---- visible part ----
    void scrollPosition(std::int32_t& x, std::int32_t& y) const;
    void visibleSize(std::int32_t& w, std::int32_t& h) const { w = width, h = height; }
    // Makes picture point (x, y) the visible part's top-left corner, kept inside the picture;
    // the buffer moves (and is redrawn) only when the view would leave it.
    void scrollTo(std::int32_t x, std::int32_t y, bool redraw);

    // ---- drawing ----
    void drawObject(CUIGraphicObject* object) {
        if (object) object->draw(*this);
    }
    // Full: every object drawn into a cleared buffer again; then shown.
    void repaint(bool full);
    void drawForeground() override;

    // Tells the parent 'canv' with 'CVcl', 'CVdb' or 'CVmv', the point kept in lastMouse.
    void mouseNotice(SMouseNotice& mouse) override;

    bool needsRedraw = true;
    // The pointer's last place in the control, as a click or move left it.
    std::int32_t lastMouseX = -1;
    std::int32_t lastMouseY = -1;

private:
    void redrawBuffer();

    CUIGOSet objects_{true};
    SUIRect portRect_;
    std::int32_t viewLeft_ = 0;  // the view inside the buffer
    std::int32_t viewTop_ = 0;
};
