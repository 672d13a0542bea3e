// The moving map: a glass surface that draws, around a centre and over a range in nautical
// miles, the airports, VORs and NDBs the navigation data manager holds, the user's plan or GPS
// leg, roses around VORs, the traffic and their labels, with one object highlighted under the
// mouse. The vector map window, the GPS page and the weather radar each own one and set it up
// by setters and by writing its flag word. It draws straight into the frame and keeps no
// picture of its own; the map is a plain latitude/longitude grid (no cosine correction).
#pragma once

#include <cstdint>

#include "cockpit/glass/glasssurface.h"
#include "core/math/position.h"
#include "core/subsystems/radarmap.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "ui/toolkit/uibitmap.h"

class CAirport;
class CBitFont;
class CNavaid;
class CPackedBitmapSet;
class CVehicle;
class CWorldObject;

// A UI bitmap cached by the name it was loaded from.
class PUIBitmap : public GUIBitmap {
public:
    explicit PUIBitmap(const char* fileName);
    StringSB name;
};

class CNavaidSurfaceIconList : public DSTypedList<PUIBitmap> {
public:
    CNavaidSurfaceIconList() : DSTypedList(true) {}
};
class CNavaidSurfaceIconIter : public DSTypedIter<PUIBitmap> {
public:
    using DSTypedIter::DSTypedIter;
};

class CNavaidVectorSurface : public CGlassSurface, public CRadarNavaidMap {
public:
    enum Flags : std::uint32_t {
        kHover = 0x1,
        kAirports = 0x2,
        kAirportNames = 0x4,
        kAirportIds = 0x8,
        kVors = 0x10,
        kVorNames = 0x20,
        kVorIds = 0x40,
        kVorFrequencies = 0x80,
        kNdbs = 0x100,
        kNdbNames = 0x200,
        kNdbIds = 0x400,
        kLabels = 0x800,
        kRoses = 0x1000,
        kOwnPosition = 0x2000,
        kSingleColor = 0x4000,
        kDots = 0x8000,
        kRoute = 0x10000,
        kIcons = 0x20000,
        kRoseFading = 0x40000,
        kTraffic = 0x80000,
    };
    enum HoverKind : std::int32_t { kHoverNone = -1, kHoverAirport = 0, kHoverVor = 1, kHoverNdb = 2 };

    CNavaidVectorSurface();
    ~CNavaidVectorSurface() override;
    CNavaidVectorSurface(const CNavaidVectorSurface&) = delete;
    CNavaidVectorSurface& operator=(const CNavaidVectorSurface&) = delete;

    // Loads the four shared traffic sets the first time any surface is activated.
    void activate() override;
    void draw() override;

    void drawAt(int x, int y, int width, int height, const CDrawSurface* parent);
    void setCenter(const SPosition& position) { copyPosition(centre_, position); }
    void setRangeNm(float nm) { range_ = nm * 6076.0f; }
    void setRangePixels(float pixels) { rangePixels_ = pixels; }
    void setCentred() { placement_ = 0; }
    void setCentreAtBottom() { placement_ = 2; }
    void setPlacement(std::int32_t mode) { placement_ = mode; }
    void setRotation(float radians) { rotation_ = radians; }
    void setMonoColor(int red, int green, int blue);
    void setLabelFont(CBitFont* font) { labelFont_ = font; }
    void setHighlightFont(CBitFont* font) { highlightFont_ = font; }
    void setPanOffset(int x, int y) {
        panX_ = x;
        panY_ = y;
    }
    void setMinZoomStep(int step) { minZoomStep_ = step; }
    void setMaxZoomStep(int step) { maxZoomStep_ = step; }
    void zoomIn();
    void zoomOut();
    void setZoomFraction(float fraction);
    float zoomFraction() const;
    void growRose();
    void shrinkRose();

    // The weather radar's overlay: airports, VORs and NDBs in one colour, heading up.
    void resetRadarMap(int red, int green, int blue) override;
    void drawRadarMap(const SPosition& centre, double heading, double rangeNm, double rangePixels, int left, int top,
                      int width, int height) override;

    // Surface pixel coordinates of a position, by the corners of the last draw (or of
    // `computeCorners`).
    void project(const SPosition& position, int& x, int& y) const;
    // The corners and extents for the surface's present size, as a draw computes them.
    void computeCorners();

    float zoom() const { return zoom_; }
    std::int32_t zoomStep() const { return zoomStep_; }
    float roseRadiusFeet() const { return roseRadius_; }
    float roseRadiusPixels() const { return roseRadiusPixels_; }
    const SPosition& northWest() const { return northWest_; }
    const SPosition& southEast() const { return southEast_; }
    float latitudeExtent() const { return latitudeExtent_; }
    float longitudeExtent() const { return longitudeExtent_; }
    CAirport* hoveredAirport() const { return hoveredAirport_; }
    CNavaid* hoveredNavaid() const { return hoveredNavaid_; }
    CWorldObject* hoveredTraffic() const { return hoveredTraffic_; }
    std::int32_t hoverKind() const { return hoverKind_; }
    const CNavaidSurfaceIconList& iconList(int which) const { return icons_[which]; }

    // The label texts the flag word asks for.
    void airportLabel(const CAirport& airport, char (&out)[128]) const;
    void vorLabel(const CNavaid& navaid, char (&out)[128]) const;
    void ndbLabel(const CNavaid& navaid, char (&out)[128]) const;

    // The traffic frame of a heading (radians) among `frames` frames.
    static int headingFrame(double heading, int frames);
    // The shared traffic sets: large, large own, small, small own.
    static CPackedBitmapSet& trafficSet(int which);

    std::uint32_t flags = 0;

private:
    struct SLabelBox {
        int left, top, right, bottom;
    };

    void recomputeZoom();
    void drawRoute();
    void drawLeg(const SPosition& from, const SPosition& to) const;
    void drawNavaids(std::uint32_t typeBit, int pass);
    void drawAirports(int pass);
    void drawOneAirport(CAirport& airport, int pass);
    void drawOneNavaid(CNavaid& navaid, bool vor, int pass);
    void drawAirportSymbol(CAirport& airport, int x, int y, const SLabelBox& box, const char* label);
    void drawRunways(CAirport& airport);
    void drawTaxiways(CAirport& airport);
    void drawAirportLabel(const CAirport& airport, int x, int y, const SLabelBox& box, const char* label);
    void drawCornerLabel(int x, int y, int dx, int dy, const char* label, int r, int g, int b) const;
    void drawCompassPlate(CNavaid& navaid, int x, int y);
    void drawSelectionBox(const SLabelBox& box) const;
    void drawTraffic();
    void drawOwnPosition() const;
    void drawReturnArrow() const;
    void iconOffsets(const char* iconName, int list, int& dx, int& dy) const;
    SLabelBox cornerBox(int x, int y, int dx, int dy, int textWidth, int textHeight, bool hasText) const;
    SLabelBox plainAirportBox(const CAirport& airport, int textWidth, int textHeight, bool hasText) const;
    bool boxOutside(const SLabelBox& box) const;
    bool mouseInBox(const SLabelBox& box) const;
    void useColor(int r, int g, int b) const;
    void useFaded(const SColorFade& fade) const;
    const char* airportIconName(const CAirport& airport) const;
    static const char* navaidIconName(const CNavaid& navaid);

public:
    // The icon cache: loaded once by name (an entry is kept even when the file does not load).
    void loadIcon(const char* name, int list);
    void drawIcon(int x, int y, const char* name, int list) const;
    const PUIBitmap* findIcon(const char* name, int list) const;

private:
    std::int32_t placement_ = 0;
    float latitudeExtent_ = 0.0f;
    float longitudeExtent_ = 0.0f;
    SPosition northWest_, southEast_, centre_;
    float zoom_ = 1.0f;
    std::int32_t zoomStep_ = 0;
    std::int32_t minZoomStep_ = 112;
    std::int32_t maxZoomStep_ = -144;
    float rangePixels_ = 240.0f;
    float range_ = 911400.0f;
    CAirport* hoveredAirport_ = nullptr;
    CNavaid* hoveredNavaid_ = nullptr;
    CWorldObject* hoveredTraffic_ = nullptr;
    double mouseLatitude_ = 0.0;
    SLongitude mouseLongitude_;
    CBitFont* labelFont_ = nullptr;
    CBitFont* highlightFont_ = nullptr;
    std::int32_t mouseX_ = 0, mouseY_ = 0;
    std::int32_t hoverFound_ = 0;
    std::int32_t hoverKind_ = kHoverNone;
    float roseRadius_ = 12152.0f;
    float roseRadiusPixels_ = 0.0f;
    float rotation_ = 0.0f;
    int monoRed_ = 255, monoGreen_ = 255, monoBlue_ = 255;
    int airportColor_[3] = {255, 255, 0};
    int vorColor_[3] = {0, 255, 0};
    int ndbColor_[3] = {255, 0, 0};
    std::int32_t pass_ = 1;
    std::int32_t panX_ = 0, panY_ = 0;
    SColorFade roseFade_, runwayFade_, taxiwayFade_;
    CNavaidSurfaceIconList icons_[3];
    // The projected centre of this draw, for the label corners.
    int centreX_ = 0, centreY_ = 0;
};
