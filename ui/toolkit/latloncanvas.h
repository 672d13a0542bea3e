// The lat/lon canvas: a component that keeps a picture of a latitude/longitude box of the
// earth, projected linearly (plate carree) onto its picture rectangle, and a set of graphic
// objects placed by position that it draws into its pixel buffer. The buffer may be smaller
// than the picture; the visible part is a window of the buffer at a scroll position.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/position.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/imagecanvas.h"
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
    SUILatLon(double latitude1, double longitude1, double latitude2, double longitude2) : isPoint(0) {
        position1.latitude = latitude1;
        position1.longitude = longitude1;
        position2.latitude = latitude2;
        position2.longitude = longitude2;
    }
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
    bool wrapsHorizontally(const CUISurface&, const CUIGraphicObject&) const override { return true; }
};

// Numbered lat/lon entries kept in blocks of 100; systemAt refills one shared CUILatLon, so
// a system obtained earlier shows the entry of the latest call.
class CUIMultiLatLon : public CUIMultiCoordinateSystem, public CUILatLon {
public:
    static constexpr std::int32_t kBlockEntries = 100;
    struct SBlock {
        std::int32_t count = 0;
        SUILatLon entries[kBlockEntries];
    };

    CUIMultiLatLon() = default;
    ~CUIMultiLatLon() override { clear(); }
    CUIMultiLatLon(const CUIMultiLatLon&) = delete;
    CUIMultiLatLon& operator=(const CUIMultiLatLon&) = delete;

    void clear() override;
    std::int32_t count() const override;
    void setGrowBy(std::int32_t step) override { growBy_ = static_cast<std::int16_t>(step); }
    // Null below 0 or beyond the last block; entries of the last block past its count are empty.
    const CUICoordinateSystem* systemAt(std::int32_t index, const CUIGraphicObject* asking) override;
    // A block that cannot be had adds no entry.
    virtual void addPair(const SPosition& first, const SPosition& second);
    virtual void addPoint(const SPosition& position);
    std::size_t blockCount() const { return blocks_.size(); }

private:
    SUILatLon* append();

    std::vector<SBlock*> blocks_;
    std::int16_t growBy_ = 0;
};

class CUILatLonBox : public GUIBox, public CUILatLon {
public:
    CUILatLonBox(const SPosition& northWest, const SPosition& southEast) : CUILatLon(northWest, southEast) {
        coordinates = this;
        frame = true;
    }
};

// A segment between two positions, or, with vector set, a line from its first position of
// vectorLength pixels at vectorAngle (radians from the x axis toward y: clockwise on screen).
class CUILatLonLine : public GUILine, public CUILatLon {
public:
    CUILatLonLine() { coordinates = this; }
    CUILatLonLine(const SPosition& from, const SPosition& to) : CUILatLon(from, to) { coordinates = this; }
    // A meridian's ends share a longitude: it is projected end to end, not taken for a segment
    // round the whole world.
    bool getRect(const CUIGOSurface& surface, const CUIGraphicObject& object, SUIRect& rect,
                 SUIRect& extent) const override;
    void adjustRect(const CUISurface& surface, SUIRect& rect, const SUIRect& extent) override;

    bool vector = false;
    std::int32_t vectorLength = 0;
    float vectorAngle = 0;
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

// The picture is the canvas's portRect; its corners are position1 (north-west) and position2.
class CUILatLonCanvas : public CUIImageCanvas, public SUILatLon {
public:
    explicit CUILatLonCanvas(CContainer* parent);
    CUILatLonCanvas(CStream& stream, CContainer* parent);
    ~CUILatLonCanvas() override;
    std::uint32_t typeTag() const override { return makeTag("llcv"); }

    // ---- the objects, drawn in the order added (the canvas owns them) ----
    void setOwnsObjects(bool owns) { setOwnsMembers(owns); }
    CUIGOSet& objects() { return *this; }

    // ---- picture and buffer ----
    void sizeImageToComponent() { resizeImage(width, height); }
    // A buffer of that size that is also the whole picture, scrolled to its origin.
    void resizeImage(std::int32_t imageWidth, std::int32_t imageHeight);
    // The picture rectangle the view box is projected onto.
    void setWorldRect(const SUIRect& rect);
    const SUIRect& getWorldRect() const { return portRect; }
    void setViewBox(const SPosition& northWest, const SPosition& southEast);
    SUILatLon viewBox() const { return SUILatLon(position1, position2); }

    // ---- projection ----
    virtual bool latLonToRect(const SUILatLon& box, SUIRect& rect) const;
    virtual bool rectToLatLon(const SUIRect& rect, SUILatLon& box) const;
    // The whole world in pixels at the current scales.
    virtual bool worldRect(SUIRect& rect) const;
    void positionToPixel(const SPosition& position, std::int32_t& x, std::int32_t& y) const;
    SPosition pixelToPosition(std::int32_t x, std::int32_t y) const;
    // Pixels per arc-second of longitude and latitude, and the offset added to a longitude.
    void scales(double& sx, double& sy, double& offset) const;
    double longitudeSpan() const;

    // ---- visible part ----
    void scrollPosition(std::int32_t& x, std::int32_t& y) const;
    void visibleSize(std::int32_t& w, std::int32_t& h) const { w = visibleWidth(), h = visibleHeight(); }

    // ---- drawing ----
    // A cleared buffer with every object drawn again.
    void redrawBuffer(bool redraw) override;
    // Full: every object drawn into a cleared buffer again; then shown.
    void repaint(bool full);
    // At 16 and 32 bits the view is copied as the image canvas copies it; at other depths
    // it is drawn in runs of the display's nearest colours.
    void draw() override;

protected:
    // A picture is kept whatever the display: '1555' where the frame has neither 16 nor 32 bits.
    int bufferBits() const override;

private:
    void drawRuns();
};
