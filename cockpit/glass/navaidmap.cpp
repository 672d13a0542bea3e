/*
 * Draws a moving map of radio aids, airports, flight legs and vehicles onto a glass surface, and
 * finds what lies under the mouse. draw() first fixes the map corners from centre, range, zoom and
 * pan, because project() turns positions into pixels only through them. It then runs passes over
 * the navigation cache: symbols, labels, and last the hovered item again so that it lies on top.
 * Label and icon boxes serve clipping, hovering and the selection frame alike. Zoom steps decide
 * how much detail appears, with fades softening the change, and the traffic bitmaps are shared
 * between surfaces.
 */
#include "cockpit/glass/navaidmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/airport/taxiway.h"
#include "core/math/angles.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navaid.h"
#include "ui/gps/kln89gps.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/packedbitmap.h"
#include "support/filelookup.h"

namespace {

constexpr double kMapPi = 3.1415926535898;
constexpr float kMapZoomBase = 1.05f;
// Equals 1 / 1.05, so one step down undoes one step up apart from rounding.
constexpr float kMapZoomInverse = 0.9523809523809523f;

// Large, large own, small, small own: shared by every surface for the whole run.
CPackedBitmapSet mapTrafficSets[4];
// The order must match mapTrafficSets: drawTraffic picks index 0 or 1 for the current object and 2
// or 3 for other vehicles, the odd one being the user's own.
const char* const kMapTrafficFiles[4] = {"mapicon.pbg", "mapiconx.pbg", "mapsmall.pbg", "mapsmalx.pbg"};

// Rounds toward zero for both signs, so 2.9 gives 2 and -0.7 gives 0.
int mapTruncate(double value) { return static_cast<int>(value); }

// The airport identifier the map shows: ICAO, else FAA, else empty.
const StringSB& mapAirportIdentifier(const CAirport& airport) {
    return airport.icaoId.length() > 0 ? airport.icaoId : airport.facilityId;
}

// Gives null for an object of another kind as well as for a null pointer, so one test at the
// caller covers both.
CVehicle* mapVehicleOf(CWorldObject* object) { return dynamic_cast<CVehicle*>(object); }

}  // namespace

// The name is kept because findIcon compares it to recognise an icon already loaded. A null file
// name is stored as an empty string.
PUIBitmap::PUIBitmap(const char* fileName) : name(fileName ? fileName : "") { load(fileName); }

// Only the rose and runway fades get their colour here; drawTaxiways sets the grey of the third
// one itself.
CNavaidVectorSurface::CNavaidVectorSurface() {
    roseFade_.setDuration(2.0f);
    roseFade_.setColor(0, 255, 0);
    runwayFade_.setDuration(2.0f);
    runwayFade_.setColor(255, 255, 0);
    taxiwayFade_.setDuration(2.0f);
}

// The icon lists own the bitmaps that loadIcon allocated, so each is deleted before its list is
// emptied. List positions run from 1 to count().
CNavaidVectorSurface::~CNavaidVectorSurface() {
    for (auto& list : icons_) {
        for (std::uint32_t i = 1; i <= list.count(); ++i) delete list.at(i);
        list.removeAll();
    }
}

// The mask keeps the index within the four sets for any argument: 5 gives set 1 and -1 gives set
// 3.
CPackedBitmapSet& CNavaidVectorSurface::trafficSet(int which) { return mapTrafficSets[which & 3]; }

void CNavaidVectorSurface::activate() {
    CGlassSurface::activate();
    for (int i = 0; i < 4; ++i) {
        // The sets outlive a single surface, so a second surface, or a second activation of this
        // one, finds them filled and does not load them again.
        if (mapTrafficSets[i].count > 0) continue;
        // A set that is not there stays without frames: no traffic symbols, labels still.
        if (getFileSize("art", kMapTrafficFiles[i]) <= 0) continue;
        mapTrafficSets[i].load(kMapTrafficFiles[i], 1, 1);
    }
}

void CNavaidVectorSurface::drawAt(int x, int y, int width, int height, const CDrawSurface* parent) {
    // The viewport has to be set first, since draw() derives the scale, the mouse offset and the
    // clipping tests from the surface's size and origin.
    surface.setViewport(x, y, width, height, parent);
    draw();
}

// Takes effect only while kSingleColor is set, and only for what is painted through useColor.
void CNavaidVectorSurface::setMonoColor(int red, int green, int blue) {
    monoRed_ = red;
    monoGreen_ = green;
    monoBlue_ = blue;
}

// ---- zoom and roses ----

void CNavaidVectorSurface::recomputeZoom() {
    // The factor is rebuilt from 1 for each change instead of being multiplied onward, so rounding
    // does not pile up over many zoom calls. Step 2 gives 1.05 * 1.05 = 1.1025, step -1 gives
    // about 0.952, and step 0 leaves exactly 1.
    float z = 1.0f;
    if (zoomStep_ > 0)
        for (int i = 0; i < zoomStep_; ++i) z *= kMapZoomBase;
    else
        for (int i = 0; i < -zoomStep_; ++i) z *= kMapZoomInverse;
    zoom_ = z;
}

void CNavaidVectorSurface::zoomIn() {
    // zoomStep_ is the master value and zoom_ follows from it, so a change to the step has to be
    // followed by recomputeZoom().
    zoomStep_ = std::min(zoomStep_ + 1, maxZoomStep_);
    recomputeZoom();
}

void CNavaidVectorSurface::zoomOut() {
    zoomStep_ = std::max(zoomStep_ - 1, minZoomStep_);
    recomputeZoom();
}

void CNavaidVectorSurface::setZoomFraction(float fraction) {
    // The result is truncated to a whole step: with limits 0 and 60, a fraction of 0.51 gives 30.6
    // and so step 30. The fraction is not clamped here, so a value outside 0 to 1 leaves the
    // limits that zoomIn and zoomOut keep.
    zoomStep_ = static_cast<std::int32_t>(static_cast<float>(minZoomStep_) +
                                          static_cast<float>(maxZoomStep_ - minZoomStep_) * fraction);
    recomputeZoom();
}

float CNavaidVectorSurface::zoomFraction() const {
    return static_cast<float>(zoomStep_) / static_cast<float>(maxZoomStep_ - minZoomStep_);
}

// One step is a tenth of the lower limit 6076, and the upper limit is five times that limit, so
// about 40 steps lead from the smallest rose to the largest.
void CNavaidVectorSurface::growRose() { roseRadius_ = std::min(roseRadius_ + 607.6f, 30380.0f); }
void CNavaidVectorSurface::shrinkRose() { roseRadius_ = std::max(roseRadius_ - 607.6f, 6076.0f); }

// ---- projection ----

void CNavaidVectorSurface::computeCorners() {
    const double w = surface.width, h = surface.height;
    // Map units covered by one pixel. A longer range raises it and a larger zoom lowers it, so
    // doubling zoom_ halves the area shown. Both axes use this one scale.
    const double perPixel = static_cast<double>(range_) * 60.0 / 6076.0 / rangePixels_ / zoom_;
    const double halfX = w * 0.5 * perPixel;
    const double halfY = h * 0.5 * perPixel;
    const double lat = centre_.latitude, lon = centre_.longitude.value;
    // Any other placement keeps the last corners, pan included: the pan moves them only
    // when they are made afresh, or each draw would move them again.
    if (placement_ == 0 || placement_ == 2) {
        // Placement 0 puts the centre in the middle, while placement 2 puts it on the lower edge
        // and shows the whole height above it. With a height of 200 pixels at 0.5 units each,
        // halfY is 50: placement 0 spans lat - 50 to lat + 50, placement 2 spans lat to lat + 100.
        northWest_.latitude = wrapLongitude(lat + (placement_ == 2 ? 2.0 * halfY : halfY));
        southEast_.latitude = wrapLongitude(placement_ == 2 ? lat : lat - halfY);
        northWest_.longitude = lon - halfX;
        southEast_.longitude = lon + halfX;
        // Pan is held in pixels and converted with the same scale, so 20 pixels at 0.5 units move
        // both corners by 10 units. Moving both by the same amount leaves the extents, and so the
        // scale, unchanged.
        if (panY_ && h > 0) {
            const double dy = panY_ / h * 2.0 * halfY;
            northWest_.latitude += dy;
            southEast_.latitude += dy;
        }
        if (panX_ && w > 0) {
            const double dx = panX_ / w * 2.0 * halfX;
            northWest_.longitude = northWest_.longitude.value + dx;
            southEast_.longitude = southEast_.longitude.value + dx;
        }
    }
    // The extents are worked out for every placement, as project() divides by them even when the
    // corners were kept from before.
    latitudeExtent_ = static_cast<float>(wrapLongitude(northWest_.latitude - southEast_.latitude));
    longitudeExtent_ =
        static_cast<float>(wrapLongitudeArcsecPositive(southEast_.longitude.value - northWest_.longitude.value));
}

// Maps a position linearly between the two corners, then turns the result about the projected
// centre. Points off the map are not clipped: they give negative or oversized pixels, which
// callers test with boxOutside or leave to the drawing. Needs the corners and extents from
// computeCorners.
void CNavaidVectorSurface::project(const SPosition& p, int& x, int& y) const {
    const auto flat = [this](const SPosition& q, int& px, int& py) {
        // The difference is wrapped before scaling, so a map lying across the 180 degree meridian
        // still places points on both sides correctly. A point a quarter of the extent from the
        // left edge of a 400 pixel surface lands at x = 100. A zero extent yields 0 instead of a
        // division by zero.
        px = longitudeExtent_ != 0.0f ? mapTruncate(wrapLongitude(q.longitude.value - northWest_.longitude.value) /
                                                    longitudeExtent_ * surface.width)
                                      : 0;
        py = latitudeExtent_ != 0.0f
                 ? mapTruncate(static_cast<float>(northWest_.latitude - q.latitude) / latitudeExtent_ * surface.height)
                 : 0;
    };
    flat(p, x, y);
    if (rotation_ == 0.0f) return;
    int cx, cy;
    flat(centre_, cx, cy);
    // The angle is in radians and is negated, so the ground turns against rotation_. With a
    // rotation of a quarter turn, a point 10 pixels to the right of the centre ends up about 10
    // pixels above it, as y grows downward.
    const double t = -rotation_;
    const double dx = x - cx, dy = y - cy;
    x = mapTruncate(dx * std::cos(t) - dy * std::sin(t)) + cx;
    y = mapTruncate(dx * std::sin(t) + dy * std::cos(t)) + cy;
}

// ---- colours ----

void CNavaidVectorSurface::useColor(int r, int g, int b) const {
    // In single-colour mode the requested colour is dropped in favour of the one from
    // setMonoColor. Code that calls CDrawSurface::setColor directly, such as the label text and
    // the route, keeps its own colours in that mode.
    if (flags & kSingleColor)
        CDrawSurface::setColor(monoRed_, monoGreen_, monoBlue_);
    else
        CDrawSurface::setColor(r, g, b);
}

void CNavaidVectorSurface::useFaded(const SColorFade& fade) const { useColor(fade.red(), fade.green(), fade.blue()); }

// ---- labels ----

void CNavaidVectorSurface::airportLabel(const CAirport& airport, char (&out)[128]) const {
    // The text stays empty when labels are off or when neither names nor identifiers are asked
    // for, and callers take an empty first character to mean that there is no label. Longer text
    // is cut to fit the 128 bytes.
    out[0] = 0;
    if (!(flags & kLabels)) return;
    const char* id = mapAirportIdentifier(airport).text();
    const bool names = flags & kAirportNames, ids = flags & kAirportIds;
    if (names && ids)
        std::snprintf(out, sizeof out, "%s (%s)", airport.name.text(), id);
    else if (names)
        std::snprintf(out, sizeof out, "%s", airport.name.text());
    else if (ids)
        std::snprintf(out, sizeof out, "%s", id);
}

void CNavaidVectorSurface::vorLabel(const CNavaid& navaid, char (&out)[128]) const {
    out[0] = 0;
    if (!(flags & kLabels)) return;
    std::size_t used = 0;
    // snprintf returns the length the text would have had, not what was stored, so used can pass
    // the end of the buffer. A name of 130 characters makes used 130; room() then gives 0 and the
    // later parts are skipped instead of being written past the end.
    const auto room = [&] { return used < sizeof out ? sizeof out - used : 0; };
    if (flags & kVorNames) used += std::snprintf(out, sizeof out, "%s", navaid.name.text());
    if ((flags & kVorIds) && room()) {
        if (flags & kVorNames)
            used += std::snprintf(out + used, room(), " (%s)", navaid.identifier.text());
        else
            used += std::snprintf(out + used, room(), "%s", navaid.identifier.text());
    }
    if ((flags & kVorFrequencies) && room()) {
        // The space separates the frequency from text before it; when only frequencies are asked
        // for, the label starts with the number.
        if ((flags & (kVorNames | kVorIds)) && room()) used += std::snprintf(out + used, room(), " ");
        if (room()) std::snprintf(out + used, room(), "%.2f", navaid.frequency.toMHz());
    }
}

void CNavaidVectorSurface::ndbLabel(const CNavaid& navaid, char (&out)[128]) const {
    out[0] = 0;
    if (!(flags & kLabels)) return;
    std::size_t used = 0;
    if (flags & kNdbNames) used += std::snprintf(out, sizeof out, "%s", navaid.name.text());
    // The identifier goes in brackets only when a name precedes it. The check on used guards
    // against a name that has already filled the buffer.
    if ((flags & kNdbIds) && used < sizeof out)
        std::snprintf(out + used, sizeof out - used, (flags & kNdbNames) ? " (%s)" : "%s", navaid.identifier.text());
}

// Gives the area taken by a symbol and its label, with the label lying outward from the map
// centre. With the centre at 200,150 and a symbol at 100,80, dx = dy = 3, a text 40 wide and 12
// high gives left 54, top 62, right 106, bottom 86. The choice of quadrant must agree with
// drawCornerLabel, or hovering and clipping would use a place where the text is not drawn.
CNavaidVectorSurface::SLabelBox CNavaidVectorSurface::cornerBox(int x, int y, int dx, int dy, int t, int f,
                                                                bool hasText) const {
    const int ex = dx + 3, ey = dy + 3;
    if (!hasText) return {x - ex, y - ey, x + ex, y + ey};
    if (x <= centreX_ && y <= centreY_) return {x - ex - t, y - ey - f, x + ex, y + ey};
    if (x >= centreX_ && y <= centreY_) return {x - ex, y - ey - f, x + ex + t, y + ey};
    if (x <= centreX_ && y > centreY_) return {x - ex - t, y - ey, x + ex, y + ey + f};
    return {x - ex, y - ey, x + ex + t, y + ey + f};
}

// Box for an airport drawn with its real outline: its own corners, widened where the text needs
// more room, plus space above for the label. drawAirportLabel relies on that space when it writes
// just below the top edge.
CNavaidVectorSurface::SLabelBox CNavaidVectorSurface::plainAirportBox(const CAirport& airport, int t, int f,
                                                                      bool hasText) const {
    const int textWidth = hasText ? t : 6;
    const int textHeight = hasText ? f : 0;
    // A surface without size would divide by zero below, so 1 stands in for it.
    const double w = surface.width > 0 ? surface.width : 1, h = surface.height > 0 ? surface.height : 1;
    // Half the text width plus margin, turned from pixels into longitude. A text of 40 gives (40 +
    // 6) / 2 = 23 pixels; on a surface 400 wide with an extent of 800 that is 46 units to each
    // side.
    const double half = static_cast<double>((textWidth + 6) / 2) / w * longitudeExtent_;
    const double lon = airport.position().longitude.value;
    // Offsets from the airport, so the smaller and larger never straddle the date line.
    const double west = std::min(wrapLongitude(airport.northWest.longitude.value - lon), -half);
    const double east = std::max(wrapLongitude(airport.southEast.longitude.value - lon), half);
    SPosition topLeft, bottomRight;
    topLeft.latitude = airport.northWest.latitude + (textHeight + 6) / h * latitudeExtent_;
    topLeft.longitude = lon + west;
    bottomRight.latitude = airport.southEast.latitude - 3.0 / h * latitudeExtent_;
    bottomRight.longitude = lon + east;
    SLabelBox box;
    project(topLeft, box.left, box.top);
    project(bottomRight, box.right, box.bottom);
    return box;
}

bool CNavaidVectorSurface::boxOutside(const SLabelBox& b) const {
    // A box that just touches an edge still counts as visible, so only those wholly beyond it are
    // dropped.
    return b.right < 0 || b.left > surface.width || b.bottom < 0 || b.top > surface.height;
}

bool CNavaidVectorSurface::mouseInBox(const SLabelBox& b) const {
    // Boxes may hang over the edge of the surface, so the mouse must also be within the surface
    // itself; otherwise a pointer outside the map could hover an item near its border.
    const bool inside = mouseX_ >= 0 && mouseY_ >= 0 && mouseX_ < surface.width && mouseY_ < surface.height;
    return inside && mouseX_ >= b.left && mouseX_ <= b.right && mouseY_ >= b.top && mouseY_ <= b.bottom;
}

// Writes the label diagonally away from the symbol, on the side facing away from the map centre.
// Here right means that the text ends at its anchor, which is used for symbols left of the centre.
void CNavaidVectorSurface::drawCornerLabel(int x, int y, int dx, int dy, const char* label, int r, int g, int b) const {
    const int f = CDrawSurface::fontHeight();
    int top;
    bool right;
    if (x <= centreX_ && y <= centreY_) {
        right = true;
        top = y - dy - f;
    } else if (x >= centreX_ && y <= centreY_) {
        right = false;
        top = y - dy - f;
    } else if (x > centreX_ && y >= centreY_) {
        right = false;
        top = y + dy;
    } else {
        right = true;
        top = y + dy;
    }
    const int at = right ? x - dx : x + dx;
    // The first layer is a black copy one pixel right and down, the second the coloured text over
    // it, which keeps labels readable on any background. Note that the two text calls take their
    // arguments in a different order.
    for (int layer = 0; layer < 2; ++layer) {
        const int shift = layer == 0 ? 1 : 0;
        if (layer == 0)
            CDrawSurface::setColor(0, 0, 0);
        else
            CDrawSurface::setColor(r, g, b);
        if (right)
            surface.drawTextRight(at + shift, top + shift, label);
        else
            surface.drawTextLeft(label, at + shift, top + shift);
    }
}

// ---- icons ----

const PUIBitmap* CNavaidVectorSurface::findIcon(const char* name, int list) const {
    // Compares names exactly, case included, within the one list given. The list still owns the
    // icon that is returned.
    const CNavaidSurfaceIconList& icons = icons_[list];
    for (std::uint32_t i = 1; i <= icons.count(); ++i)
        if (std::strcmp(icons.at(i)->name.text(), name) == 0) return icons.at(i);
    return nullptr;
}

void CNavaidVectorSurface::loadIcon(const char* name, int list) {
    if (findIcon(name, list)) return;
    // The bitmap is appended whatever came of loading its file, so each name is tried once per
    // list and not again in every draw. Ownership passes to the list.
    icons_[list].append(new PUIBitmap(name));
}

void CNavaidVectorSurface::drawIcon(int x, int y, const char* name, int list) const {
    const PUIBitmap* icon = findIcon(name, list);
    // An icon that was never loaded or has another pixel format is skipped without a trace, as the
    // code below unpacks 5 bits per colour.
    if (!icon || icon->format != kPixelFormat1555) return;
    const int left = x - icon->width / 2, top = y - icon->height / 2;
    for (int row = 0; row < icon->height; ++row)
        for (int column = 0; column < icon->width; ++column) {
            const std::uint16_t p = icon->pixelAt(column, row);
            if (((p >> 5) & 31) == 0) continue;  // no green: the key colour and black
            // Scales a 5-bit level to 8 bits as c / 32 * 255, truncated: 31 becomes 247 and 16
            // becomes 127, so full white is not reached.
            const auto level = [](int c) { return static_cast<int>(c * 2048 / 65536.0 * 255.0); };
            CDrawSurface::setColor(level((p >> 10) & 31), level((p >> 5) & 31), level(p & 31));
            surface.plot(left + column, top + row);
        }
}

// Distance from the symbol's middle to its label: half the icon plus 3, or just 3 for a dot or an
// unusable icon. An icon 16 pixels wide gives 11. The icon has to be in its list already, which is
// why callers run loadIcon first.
void CNavaidVectorSurface::iconOffsets(const char* iconName, int list, int& dx, int& dy) const {
    dx = dy = 3;
    if (!(flags & kIcons) || !iconName) return;
    const PUIBitmap* icon = findIcon(iconName, list);
    if (!icon || icon->format != kPixelFormat1555) return;
    dx = icon->width / 2 + 3;
    dy = icon->height / 2 + 3;
}

const char* CNavaidVectorSurface::airportIconName(const CAirport& airport) const {
    const int hard = (airport.airportType >= 3 && airport.airportType <= 5) ? 1 : 0;
    // Packs three properties into one row number: category 2 with the flag set and an airport type
    // of 4 gives 2 + 6 + 12 = 20. Rows stay distinct only while iconCategory lies between 0 and 5.
    const int row = airport.iconCategory + 6 * static_cast<int>(airport.iconFlag & 1u) + 12 * hard;
    return CFPWaypoint::airportIconName(row, false, false, false);
}

const char* CNavaidVectorSurface::navaidIconName(const CNavaid& navaid) {
    return CFPWaypoint::navaidIconName(CFPWaypoint::navaidIconClass(navaid.type), false, false, false);
}

// ---- the picture ----

void CNavaidVectorSurface::draw() {
    CGlassSurface::draw();
    // Everything below that projects or measures depends on these corners, so they are renewed
    // before the mouse position and the centre.
    computeCorners();
    if (situation) {
        mouseX_ = situation->mouseX - surface.originX;
        mouseY_ = situation->mouseY - surface.originY;
    }
    if (surface.width > 0 && surface.height > 0) {
        // Reverses the unrotated part of project() to give the position under the mouse. rotation_
        // is not taken into account, and a surface without size keeps the earlier values.
        mouseLongitude_ = northWest_.longitude.value + static_cast<double>(mouseX_) / surface.width * longitudeExtent_;
        mouseLatitude_ = northWest_.latitude - static_cast<double>(mouseY_) / surface.height * latitudeExtent_;
    }
    // The hover result is found afresh in each draw, so no pointer to an airport, navaid or
    // vehicle from the last frame is relied on here.
    hoveredAirport_ = nullptr;
    hoveredNavaid_ = nullptr;
    hoveredTraffic_ = nullptr;
    hoverFound_ = 0;
    hoverKind_ = kHoverNone;
    pass_ = 1;
    // cornerBox and drawCornerLabel compare against this point to choose a label's side, so it
    // must be set before any item is drawn.
    project(centre_, centreX_, centreY_);
    setDrawFont(labelFont_);

    // Order matters twice: later items cover earlier ones, and the first box containing the mouse
    // wins the hover. A VOR therefore takes it before an NDB, and both before an airport, while
    // the route lies beneath them all.
    if (flags & kRoute) drawRoute();
    if (flags & kVors) drawNavaids(1u, 1);
    if (flags & kNdbs) drawNavaids(8u, 1);
    if (flags & kAirports) drawAirports(1);
    // Labels come in a pass of their own, after all symbols, so that no symbol covers the text of
    // a neighbour.
    if (flags & kLabels) {
        if (flags & kAirports) drawAirports(3);
        if (flags & kVors) drawNavaids(1u, 3);
        if (flags & kNdbs) drawNavaids(8u, 3);
    }
    if (hoverFound_) {
        // The hovered item was held back in passes 1 and 3 and is drawn now, above the rest. The
        // larger pass number in pass_ tells drawAirportSymbol to paint it, and the font is changed
        // first so that its box is measured with the highlighted text.
        pass_ = 2;
        setDrawFont(highlightFont_);
        if (hoverKind_ == kHoverAirport && hoveredAirport_) {
            drawOneAirport(*hoveredAirport_, 2);
            if (flags & kLabels) drawOneAirport(*hoveredAirport_, 4);
        } else if (hoveredNavaid_) {
            const bool vor = hoverKind_ == kHoverVor;
            drawOneNavaid(*hoveredNavaid_, vor, 2);
            if (flags & kLabels) drawOneNavaid(*hoveredNavaid_, vor, 4);
        }
        setDrawFont(labelFont_);
        pass_ = 1;
    }
    // The own-position mark takes precedence: with both flags set, no traffic is drawn and
    // hoveredTraffic_ stays null.
    if (flags & kOwnPosition)
        drawOwnPosition();
    else if (flags & kTraffic)
        drawTraffic();
    // Once the pan exceeds half the surface, an arrow shows the way back. On a surface 400 pixels
    // wide it appears when the sideways pan passes 200 in either direction.
    if (std::abs(panX_) > surface.width / 2 || std::abs(panY_) > surface.height / 2) drawReturnArrow();
}

// ---- plan and GPS leg ----

void CNavaidVectorSurface::drawLeg(const SPosition& from, const SPosition& to) const {
    // The line uses whatever colour the caller has set, after which the colour is changed to white
    // for the end squares. A caller drawing several legs must therefore set its colour again
    // before each one.
    int x1, y1, x2, y2;
    project(from, x1, y1);
    project(to, x2, y2);
    surface.drawLine(x1, y1, x2, y2);
    CDrawSurface::setColor(255, 255, 255);
    const int s = (flags & kSingleColor) ? 1 : 2;
    surface.fillRect(x1 - s, y1 - s, x1 + s, y1 + s);
    surface.fillRect(x2 - s, y2 - s, x2 + s, y2 + s);
}

void CNavaidVectorSurface::drawRoute() {
    CVehicle* vehicle = situation ? mapVehicleOf(situation->getUserVehicle()) : nullptr;
    if (!vehicle) return;
    // A GPS radio decides what is shown: direct-to mode draws its active leg alone, plan mode
    // draws the flight plan, and any other mode draws nothing. Without such a radio the flight
    // plan is drawn.
    auto* gps = dynamic_cast<CKLN89GPSRadio*>(findRadioByKind(vehicle, 32u, 1));
    if (gps) {
        if (gps->navigationMode == CKLN89GPSRadio::kDirectTo) {
            const CSegment* leg = gps->activeLeg();
            if (!leg) return;
            CDrawSurface::setColor(255, 255, 255);
            drawLeg(leg->nearEnd, leg->farEnd);
            return;
        }
        if (gps->navigationMode != CKLN89GPSRadio::kFollowPlan) return;
    }
    const CFlightPlan* plan = vehicleFlightPlan(*vehicle);
    if (!plan || plan->waypoints.count() < 2) return;
    const CFPWaypoint* current = plan->getCurrentWaypoint();
    const CFPWaypoint* next = current;  // the plan's cursor: the same waypoint here
    bool reached = false;
    for (std::uint32_t k = 2; k <= plan->waypoints.count(); ++k) {
        const CFPWaypoint* from = plan->waypoints.at(k - 1);
        const CFPWaypoint* to = plan->waypoints.at(k);
        if (from == next) reached = true;
        // Legs turn white from the one that starts at the current waypoint and are grey before it.
        // For a plan A, B, C, D with B current, A to B is grey while B to C and C to D are white.
        // If no leg starts at the current waypoint, all stay grey.
        if (from == current || reached)
            CDrawSurface::setColor(255, 255, 255);
        else
            CDrawSurface::setColor(128, 128, 128);
        drawLeg(from->position, to->position);
    }
}

// ---- navaids ----

void CNavaidVectorSurface::drawNavaids(std::uint32_t typeBit, int pass) {
    if (!gDBCache) return;
    const CNavaidList& list = gDBCache->navaids;
    const bool vor = typeBit == 1u;
    for (std::uint32_t i = 1; i <= list.count(); ++i) {
        CNavaid* navaid = list.at(i);
        // The type is tested as a bit mask, so a navaid carrying several bits can be drawn by more
        // than one call.
        if (navaid->type & typeBit) drawOneNavaid(*navaid, vor, pass);
    }
}

// pass 1 symbols, 2 the hovered symbol again, 3 labels, 4 the hovered label.
void CNavaidVectorSurface::drawOneNavaid(CNavaid& navaid, bool vor, int pass) {
    int x, y;
    project(navaid.position, x, y);
    if (vor && pass == 1 && (flags & kRoses)) {
        const int r = static_cast<int>(roseRadiusPixels_);
        // The 12 extra pixels leave room beyond the ring, and a rose is drawn even if its navaid
        // lies off the surface, as long as some of it can reach in. The radius is the one that
        // drawCompassPlate stored for the plate before this.
        if (x - r - 12 <= surface.width && y - r - 12 <= surface.height && x + r + 12 >= 0 && y + r + 12 >= 0)
            drawCompassPlate(navaid, x, y);
    }
    char label[128];
    if (vor)
        vorLabel(navaid, label);
    else
        ndbLabel(navaid, label);
    const int list = vor ? 1 : 2;
    const char* iconName = (flags & kIcons) ? navaidIconName(navaid) : nullptr;
    // Has to come before iconOffsets, which can only measure an icon that is already in the list.
    if (iconName && *iconName) loadIcon(iconName, list);
    int dx, dy;
    iconOffsets(iconName, list, dx, dy);
    const bool hasText = label[0] != 0;
    const SLabelBox box = cornerBox(x, y, dx, dy, hasText ? CDrawSurface::textWidth(label) : 0,
                                    hasText ? CDrawSurface::fontHeight() : 0, hasText);
    if (boxOutside(box)) return;
    const bool hovered = &navaid == hoveredNavaid_;
    if (pass == 3 || pass == 4) {
        // Pass 3 takes every label except the hovered one, and pass 4 takes only that one, so the
        // hovered label is not drawn twice in different fonts.
        if (hovered != (pass == 4) || !hasText) return;
        const int* c = vor ? vorColor_ : ndbColor_;
        if (flags & kIcons)
            drawCornerLabel(x, y, dx, dy, label, 255, 255, 255);
        else
            drawCornerLabel(x, y, dx, dy, label, c[0], c[1], c[2]);
        return;
    }
    if (pass == 1 && (flags & kHover) && !hoverFound_ && mouseInBox(box)) {
        hoveredNavaid_ = &navaid;
        hoverFound_ = 1;
        hoverKind_ = vor ? kHoverVor : kHoverNdb;
    }
    // Tested again because the lines above may just have made this navaid the hovered one; the
    // earlier result would be out of date.
    const bool isHovered = &navaid == hoveredNavaid_;
    if (isHovered && pass == 1) return;
    if (isHovered && pass == 2) drawSelectionBox(box);
    if (flags & kIcons) {
        if (iconName && *iconName) drawIcon(x, y, iconName, list);
        return;
    }
    const int* c = vor ? vorColor_ : ndbColor_;
    useColor(c[0], c[1], c[2]);
    surface.drawRect(x - 1, y - 1, x + 1, y + 1);
}

void CNavaidVectorSurface::drawCompassPlate(CNavaid& navaid, int x, int y) {
    // Converts the rose radius from map distance to pixels at the current zoom: radius 6076 with
    // range 60760, zoom 2 and 200 range pixels gives 6076 / 30380 * 200 = 40.
    float r = roseRadius_ / (range_ / zoom_) * rangePixels_;
    roseRadiusPixels_ = r;
    if (flags & kRoseFading) {
        // With fading on, roses belong to zoom step 42 and above; below that they are still drawn
        // until the fade reaches zero. Without fading they show at every zoom but do not shrink
        // below 30 pixels.
        if (zoomStep_ >= 42)
            roseFade_.fadeIn();
        else {
            roseFade_.fadeOut();
            if (roseFade_.level() <= 0.0f) return;
        }
    } else {
        if (r < 30.0f) r = 30.0f;
        roseFade_.fadeIn();
    }
    const float level = roseFade_.level();
    const float v = glassHeadingOf(navaid);
    // Turns a clockwise heading from north into the counterclockwise angle from the x axis that
    // cos and sin expect: heading 90 gives 0, which points right. The sine is subtracted from y
    // because screen rows count downward.
    const double a = kMapPi / 2.0 - v * kMapPi / 180.0;
    useFaded(roseFade_);
    surface.drawLine(x, y, x + mapTruncate((r - 1) * std::cos(a)), y - mapTruncate((r - 1) * std::sin(a)));
    drawCompassRose(x, y, static_cast<int>(r), v, true, true);

    double radial = 0.0, bearing = 0.0;
    if (CVehicle* current = mapVehicleOf(gCurrentObject)) {
        const double variation = v * kMapPi / 180.0;
        // The course runs from the navaid to the current vehicle, less the rose's own heading, so
        // the number matches the turned rose. The bearing is the opposite direction, back to the
        // navaid.
        radial = wrapTwoPi(navaid.position.courseTo(current->position()) - variation);
        bearing = wrapTwoPi(radial + kMapPi);
    }
    // Draws a number in a framed black box, centred 10 pixels beyond the ring at the given angle.
    // The text grey follows the fade level, as do the outline colours passed in.
    const auto box = [&](int value, double angle, int outR, int outG, int outB) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        const int s = static_cast<int>(r) + 10;
        const int bx = x + mapTruncate(s * std::cos(angle));
        const int by = y + mapTruncate(-s * std::sin(angle));
        const int w = CDrawSurface::textWidth(text) + 10, h = CDrawSurface::fontHeight() + 4;
        const int left = bx - w / 2, top = by - h / 2;
        useColor(0, 0, 0);
        surface.fillRect(left, top, left + w - 1, top + h - 1);
        useColor(outR, outG, outB);
        surface.drawRect(left, top, left + w - 1, top + h - 1);
        const int grey = static_cast<int>(255 * level);
        useColor(grey, grey, grey);
        surface.drawTextCenteredXY(bx, by, text);
    };
    const double variation = v * kMapPi / 180.0;
    // Adding 1 before truncating makes a direction of 0 read 1 and one of 359.5 read 360, so no
    // box shows 0. A radial of 44.6 degrees reads 45, and its bearing of 224.6 reads 225.
    const int radialText = static_cast<int>(radial * 180.0 / kMapPi + 1.0);
    const int bearingText = static_cast<int>(wrap360f(static_cast<float>(radial * 180.0 / kMapPi - 180.0)) + 1.0f);
    // The variation taken off for the printed number is put back here: 90 degrees minus the radial
    // minus the variation is the plain course again, so the red box lies toward the vehicle and
    // the blue one on the far side.
    box(radialText, kMapPi / 2.0 - radial - variation, static_cast<int>(255 * level), 0, 0);
    box(bearingText, kMapPi / 2.0 - bearing - variation, 0, 0, static_cast<int>(255 * level));
}

// ---- airports ----

void CNavaidVectorSurface::drawAirports(int pass) {
    if (!gDBCache) return;
    const CAirportList& list = gDBCache->airports;
    for (std::uint32_t i = 1; i <= list.count(); ++i) drawOneAirport(*list.at(i), pass);
}

void CNavaidVectorSurface::drawOneAirport(CAirport& airport, int pass) {
    if (mapAirportIdentifier(airport).length() == 0) return;
    // Below zoom step 29 airports become dots. The bit is set in flags itself, so the symbol and
    // label code called further on follows the same mode.
    if ((flags & kDots) || zoomStep_ < 29) flags |= kDots;
    char label[128];
    airportLabel(airport, label);
    const bool hasText = label[0] != 0;
    int x, y;
    project(airport.position(), x, y);
    const char* iconName = (flags & kIcons) ? airportIconName(airport) : nullptr;
    if (iconName && *iconName) loadIcon(iconName, 0);
    int dx, dy;
    iconOffsets(iconName, 0, dx, dy);
    const bool plain = !(flags & (kIcons | kDots));
    const int t = hasText ? CDrawSurface::textWidth(label) : 0;
    const int f = hasText ? CDrawSurface::fontHeight() : 0;
    SLabelBox box;
    if (plain)
        box = plainAirportBox(airport, t, f, hasText);
    else {
        // Without text the symbol's own reach stands in for the text size. For a dot with dx = 3
        // this gives 6, so with labels off the box reaches 6 pixels to every side.
        const int bt = hasText ? t : dx + 3, bf = hasText ? f : dy + 3;
        // With labels on the box lies diagonally away even without a text.
        if (flags & kLabels)
            box = cornerBox(x, y, dx, dy, bt, bf, true);
        else
            box = {x - bt, y - bf, x + bt, y + bf};
    }
    if (boxOutside(box)) return;
    const bool hovered = &airport == hoveredAirport_;
    if (pass == 3 || pass == 4) {
        // As with navaids, pass 3 leaves out the hovered airport and pass 4 draws only that one.
        if (hovered != (pass == 4)) return;
        drawAirportLabel(airport, x, y, box, label);
        return;
    }
    if (pass == 1 && (flags & kHover) && !hoverFound_ && mouseInBox(box)) {
        hoveredAirport_ = &airport;
        hoverFound_ = 1;
        hoverKind_ = kHoverAirport;
    }
    drawAirportSymbol(airport, x, y, box, label);
}

void CNavaidVectorSurface::drawAirportLabel(const CAirport& airport, int x, int y, const SLabelBox& box,
                                            const char* label) {
    if (!label[0]) return;
    const bool icons = flags & kIcons;
    const int r = icons ? 255 : airportColor_[0], g = icons ? 255 : airportColor_[1],
              b = icons ? 255 : airportColor_[2];
    // In outline mode the label is centred just under the top edge of the box, in the space
    // plainAirportBox kept free for it. With icons or dots it goes diagonally beside the symbol.
    if (!(flags & (kIcons | kDots))) {
        const int at = (box.left + box.right) / 2, top = box.top + 2;
        CDrawSurface::setColor(0, 0, 0);
        surface.drawTextCentered(at + 1, top + 1, label);
        CDrawSurface::setColor(r, g, b);
        surface.drawTextCentered(at, top, label);
        return;
    }
    int dx, dy;
    iconOffsets(icons ? airportIconName(airport) : nullptr, 0, dx, dy);
    drawCornerLabel(x, y, dx, dy, label, r, g, b);
}

void CNavaidVectorSurface::drawAirportSymbol(CAirport& airport, int x, int y, const SLabelBox& box, const char*) {
    if (&airport == hoveredAirport_) {
        // In the first pass the hovered airport is left out, since draw() paints it again
        // afterwards with pass_ at 2, selection box included.
        if (pass_ == 1) return;
        drawSelectionBox(box);
    }
    if (flags & kIcons) {
        const char* name = airportIconName(airport);
        if (name && *name) drawIcon(x, y, name, 0);
        return;
    }
    if (flags & kDots) {
        useColor(airportColor_[0], airportColor_[1], airportColor_[2]);
        surface.fillRect(x - 1, y - 1, x + 1, y + 1);
        return;
    }
    // Runways follow the taxiways so that they cover them where the two cross.
    drawTaxiways(airport);
    drawRunways(airport);
}

void CNavaidVectorSurface::drawTaxiways(CAirport& airport) {
    if (zoomStep_ > 50)
        taxiwayFade_.fadeIn();
    else
        taxiwayFade_.fadeOut();
    const float level = taxiwayFade_.level();
    // Taxiways begin to show above zoom step 50 and vanish once the fade is empty. Leaving here
    // also spares the graph search for each airport while nothing would be visible.
    if (level <= 0.0f || !gDBCache) return;
    // Only what loaded with the airport: a draw never reads a file.
    const CTaxiwayGraph* graph = gDBCache->findTaxiwayGraph(airport.key);
    if (!graph) return;
    taxiwayFade_.setColor(96, 96, 96);
    useColor(static_cast<int>(96 * level), static_cast<int>(96 * level), static_cast<int>(96 * level));
    const SPosition& origin = airport.position();
    for (std::uint32_t i = 1; i <= graph->edges.count(); ++i) {
        const CTaxiwayEdge* edge = graph->edges.at(i);
        // An edge missing either end has no line to draw and is passed over.
        if (!edge->nodeA || !edge->nodeB) continue;
        int x1, y1, x2, y2;
        // Node locations are offsets from the airport's position, so each is added to it before
        // projecting; the height is left at 0.
        project(addVector(origin, SVector{edge->nodeA->location.x, 0.0, edge->nodeA->location.z}), x1, y1);
        project(addVector(origin, SVector{edge->nodeB->location.x, 0.0, edge->nodeB->location.z}), x2, y2);
        std::int32_t corners[8];
        // The width is scaled like the distances: 100 units with range 2000, zoom 4 and 200 range
        // pixels gives 100 / 500 * 200 = 40 pixels.
        makeThickLine(x1, y1, x2, y2, static_cast<int>(edge->width / (range_ / zoom_) * rangePixels_), corners);
        surface.fillPoly(4, corners);
    }
}

void CNavaidVectorSurface::drawRunways(CAirport& airport) {
    if (flags & kDots)
        runwayFade_.fadeOut();
    else
        runwayFade_.fadeIn();
    const float level = runwayFade_.level();
    if (level <= 0.0f) return;
    for (std::uint32_t i = 1; i <= airport.runways.count(); ++i) {
        const CRunway* runway = airport.runways.at(i);
        int x1, y1, x2, y2;
        project(runway->base.pos, x1, y1);
        project(runway->recip.pos, x2, y2);
        std::int32_t corners[8];
        makeThickLine(x1, y1, x2, y2, static_cast<int>(runway->width / (range_ / zoom_) * rangePixels_), corners);
        // Set again for each runway, because the end numbers drawn below leave the colour white.
        useFaded(runwayFade_);
        surface.fillPoly(4, corners);
        if (zoomStep_ < 55) continue;
        // The direction runs from the far end to the base end in screen pixels, so 20 pixels along
        // it lies beyond the base, and the half turn added for the other end lies beyond that one.
        // A base at 100,50 and a far end at 60,50 put the numbers at 120,50 and 40,50.
        const double a = std::atan2(static_cast<double>(y1 - y2), static_cast<double>(x1 - x2));
        const int tx1 = x1 + mapTruncate(20.0 * std::cos(a)), ty1 = y1 + mapTruncate(20.0 * std::sin(a));
        const int tx2 = x2 + mapTruncate(20.0 * std::cos(a + kMapPi)),
                  ty2 = y2 + mapTruncate(20.0 * std::sin(a + kMapPi));
        useColor(0, 0, 0);
        surface.drawTextCenteredXY(tx1 + 1, ty1 + 1, runway->base.id.text());
        surface.drawTextCenteredXY(tx2 + 1, ty2 + 1, runway->recip.id.text());
        useColor(255, 255, 255);
        surface.drawTextCenteredXY(tx1, ty1, runway->base.id.text());
        surface.drawTextCenteredXY(tx2, ty2, runway->recip.id.text());
    }
}

// ---- highlight, traffic and marks ----

void CNavaidVectorSurface::drawSelectionBox(const SLabelBox& b) const {
    // A surface cut from the map at the box, so the drawing below counts from the box's own
    // corner.
    const CDrawSurface box(b.left, b.top, b.right - b.left, b.bottom - b.top, &surface);
    // Shades every second pixel, shifted by one on odd rows, so the map shows through in a
    // checkerboard. The area limit bounds the number of plots: a box of 200 by 200 is already left
    // unshaded.
    if (box.width * box.height < 40000) {
        CDrawSurface::setColor(0, 0, 0);
        for (int y = 0; y < box.height; ++y)
            for (int x = y & 1; x < box.width; x += 2) box.plot(x, y);
    }
    CDrawSurface::setColor(64, 64, 64);
    box.drawFrame();
    CDrawSurface::setColor(255, 0, 0);
    CDrawSurface::setDashLength(5);
    // The red dashes go over the solid grey frame, so the grey shows in the gaps.
    CDrawSurface::setDashPeriod(0.05f);
    box.drawDashedFrame();
}

int CNavaidVectorSurface::headingFrame(double heading, int frames) {
    if (frames <= 0) return 0;
    // Divides the full circle evenly among the frames, with the heading in radians: 3.2 with 36
    // frames gives 18.3 and so frame 18. The remainder below brings a result equal to the frame
    // count back to frame 0.
    const int i = static_cast<int>(std::fabs(wrapTwoPi(heading) / (2.0 * kMapPi) * frames));
    return i % frames;
}

void CNavaidVectorSurface::drawTraffic() {
    if (!situation || !situation->airVehicles) return;
    CWorldObject* user = situation->getUserVehicle();
    const CWorldObjectList& list = *situation->airVehicles;
    for (std::uint32_t i = 1; i <= list.count(); ++i) {
        CVehicle* vehicle = mapVehicleOf(list.at(i));
        if (!vehicle) continue;
        const bool own = vehicle == user;
        // The current object gets a large symbol and other vehicles a small one, each with its own
        // version for the user's vehicle.
        const CPackedBitmapSet& set =
            vehicle == gCurrentObject ? mapTrafficSets[own ? 1 : 0] : mapTrafficSets[own ? 3 : 2];
        int x, y;
        project(vehicle->position(), x, y);
        const int fw = set.commonWidth, fh = set.commonHeight;
        // The first vehicle in the list whose symbol holds the mouse wins. This test does not look
        // at kHover, unlike those for navaids and airports.
        if (!hoveredTraffic_ && mouseX_ >= 0 && mouseY_ >= 0 && mouseX_ < surface.width && mouseY_ < surface.height &&
            mouseX_ >= x - fw / 2 && mouseX_ <= x + fw / 2 && mouseY_ >= y - fh / 2 && mouseY_ <= y + fh / 2)
            hoveredTraffic_ = vehicle;
        setDrawFont(vehicle == hoveredTraffic_ ? highlightFont_ : labelFont_);
        // An empty set has no frame to index, so only the name is drawn then. The frame is placed
        // in the coordinates of the surface's origin and clip limits, hence the origin added to x
        // and y.
        if (set.count > 0) {
            const CPackedBitmap& frame = set.frames[headingFrame(vehicle->getAngularPosition().y, set.count)];
            frame.drawInRect(surface.originX + x - fw / 2, surface.originY + y - fh / 2, surface.clipLeft,
                             surface.clipTop, surface.clipRight, surface.clipBottom);
        }
        const StringSB name = vehicle->getName();
        if (name.length() == 0) continue;
        const int top = y + fh / 2 + CDrawSurface::fontHeight() / 2;
        CDrawSurface::setColor(0, 0, 0);
        surface.drawTextCentered(x + 1, top + 1, name.text());
        CDrawSurface::setColor(255, 255, 255);
        surface.drawTextCentered(x, top, name.text());
    }
    // The font changes per vehicle inside the loop, so the normal one is restored for whatever is
    // drawn next.
    setDrawFont(labelFont_);
}

void CNavaidVectorSurface::drawOwnPosition() const {
    // The mark sits in the middle of the surface whatever the pan or placement. It is a diamond
    // built from rows of half-width 0 to 3 in black, with a smaller one inside that leaves a black
    // rim.
    const int a = surface.width / 2, b = surface.height / 2;
    CDrawSurface::setColor(0, 0, 0);
    const int outline[7] = {0, 1, 2, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) surface.hLine(a - outline[i], b - 3 + i, a + outline[i]);
    CDrawSurface::setColor(215, 90, 0);
    const int inside[5] = {0, 1, 2, 1, 0};
    for (int i = 0; i < 5; ++i) surface.hLine(a - inside[i], b - 2 + i, a + inside[i]);
}

void CNavaidVectorSurface::drawReturnArrow() const {
    const CDrawSurface corner(surface.width - 50, surface.height - 50, 30, 30, &surface);
    static const int shape[7][2] = {{0, -15}, {10, -5}, {3, -5}, {3, 15}, {-3, 15}, {-3, -5}, {-10, -5}};
    // Gives the clockwise turn from straight up toward the map centre, which moves against the
    // pan. A pan of 100 sideways and 0 vertically gives an angle of pi and so theta of about
    // -1.57, which swings the upward arrow to the left.
    const double theta = 1.57 - std::atan2(static_cast<double>(-panY_), static_cast<double>(-panX_));
    std::int32_t points[14];
    for (int i = 0; i < 7; ++i) {
        const double x = shape[i][0], y = shape[i][1];
        // The shape is defined around 0,0, so 15 is added to bring it to the middle of the 30 by
        // 30 corner surface.
        points[2 * i] = mapTruncate(x * std::cos(theta) - y * std::sin(theta)) + 15;
        points[2 * i + 1] = mapTruncate(x * std::sin(theta) + y * std::cos(theta)) + 15;
    }
    CDrawSurface::setColor(255, 0, 0);
    corner.fillPoly(7, points);
}
