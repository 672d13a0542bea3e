#include "ui/gps/gpsmap.h"

#include <cmath>
#include <cstring>

#include "core/navdb/navaid.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "engine/surface.h"

namespace {
CGPSLeastMapDrawer gpsmapLeastDrawer;
IGPSMapDrawer* gpsmapDrawer = &gpsmapLeastDrawer;

// Flat projection about the centre, good to the few hundred miles the map spans.
struct SGPSMapProjection {
    SGPSMapProjection(const CSurface& bitmap, const SGPSMapView& view)
        : cx(bitmap.width / 2.0), cy(bitmap.height / 2.0), centre(view.centre) {
        const double pixelsPerNm = view.rangeNm > 0.0 ? view.radiusPixels / view.rangeNm : 0.0;
        const double turn = view.upCourse * M_PI / 180.0;
        scaleCos = pixelsPerNm * std::cos(turn);
        scaleSin = pixelsPerNm * std::sin(turn);
        eastFactor = std::cos(view.centre.latitude / 3600.0 * M_PI / 180.0);
        // A point further than this (in nm, either axis) from the centre is off the bitmap.
        reachNm = pixelsPerNm > 0.0 ? (bitmap.width + bitmap.height) / pixelsPerNm : 0.0;
        // A mark (a pixel either side of its point) further than this shows on no pixel,
        // however the map is turned.
        markReachNm = pixelsPerNm > 0.0 ? (std::hypot(cx, cy) + 2.0) / pixelsPerNm : 0.0;
        // The walk's first sieve, in arc-seconds and a little wider than any mark that can show:
        // it only spares the exact test below the many records far from the map.
        const double sieveNm = pixelsPerNm > 0.0 ? (std::hypot(cx, cy) + 3.0) / pixelsPerNm : 0.0;
        sieveLatitude = sieveNm * 60.0;
        sieveLongitude = eastFactor > 1e-6 ? sieveNm * 60.0 / eastFactor : kHalfTurn;
        width = bitmap.width;
        height = bitmap.height;
    }
    // False when the point lies far off the bitmap, so no pixel arithmetic overflows.
    bool project(const SPosition& p, double& x, double& y) const {
        const double north = (p.latitude - centre.latitude) / 60.0;
        const double east = wrapLongitude(p.longitude.value - centre.longitude.value) / 60.0 * eastFactor;
        x = cx + east * scaleCos - north * scaleSin;
        y = cy - (east * scaleSin + north * scaleCos);
        return std::fabs(north) <= reachNm && std::fabs(east) <= reachNm;
    }
    // False for a place whose mark surely shows on no pixel, however the map is turned; a
    // difference of longitude past half a turn is left to the exact test. Copied out of the
    // projection, so that the walk keeps it in registers across the bitmap's stores.
    struct SSieve {
        double latitude, longitude, latitudeReach, longitudeReach;
        bool mayShow(double lat, double lon) const {
            const double east = std::fabs(lon - longitude);
            return std::fabs(lat - latitude) <= latitudeReach && (east <= longitudeReach || east > kHalfTurn);
        }
    };
    SSieve sieve() const { return {centre.latitude, centre.longitude.value, sieveLatitude, sieveLongitude}; }
    // Places a record's mark; false when no pixel of it would show. A mark (a pixel either side
    // of its point) this far north or south shows on no pixel, however the map is turned.
    bool placeMark(const SPosition& p, int& px, int& py) const {
        if (!(std::fabs((p.latitude - centre.latitude) / 60.0) <= markReachNm)) return false;
        double x = 0.0, y = 0.0;
        if (!project(p, x, y) || x < -2.0 || y < -2.0 || x > width + 1.0 || y > height + 1.0) return false;
        px = roundHalfAway(x);
        py = roundHalfAway(y);
        return true;
    }
    static int roundHalfAway(double v) { return v >= 0.0 ? static_cast<int>(v + 0.5) : -static_cast<int>(0.5 - v); }
    double cx, cy;
    SPosition centre;
    static constexpr double kHalfTurn = 648000.0;  // arc-seconds
    double scaleCos = 0.0, scaleSin = 0.0, eastFactor = 1.0, reachNm = 0.0, markReachNm = 0.0;
    double sieveLatitude = 0.0, sieveLongitude = 0.0;
    int width = 0, height = 0;
};

void gpsmapPlot(CSurface& bitmap, int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
    bitmap.layer[static_cast<std::size_t>(y) * bitmap.pitch + x] = colour;
}

// Clips the segment to the bitmap (Liang-Barsky), then steps along it.
void gpsmapLine(CSurface& bitmap, double x0, double y0, double x1, double y1, std::uint8_t colour) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, bitmap.width - 1 - x0, y0, bitmap.height - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return;
            if (t < t1) t1 = t;
        }
    }
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    const double bx = x0 + t1 * dx, by = y0 + t1 * dy;
    const int steps = static_cast<int>(std::ceil(std::fmax(std::fabs(bx - ax), std::fabs(by - ay))));
    for (int i = 0; i <= steps; ++i) {
        const double t = steps ? static_cast<double>(i) / steps : 0.0;
        gpsmapPlot(bitmap, static_cast<int>(std::lround(ax + t * (bx - ax))),
                   static_cast<int>(std::lround(ay + t * (by - ay))), colour);
    }
}

// A VOR is a hollow square, an airport a plus.
void gpsmapVOR(CSurface& bitmap, int x, int y, std::uint8_t colour) {
    for (int i = -1; i <= 1; ++i) {
        gpsmapPlot(bitmap, x + i, y - 1, colour);
        gpsmapPlot(bitmap, x + i, y + 1, colour);
    }
    gpsmapPlot(bitmap, x - 1, y, colour);
    gpsmapPlot(bitmap, x + 1, y, colour);
}

void gpsmapAirport(CSurface& bitmap, int x, int y, std::uint8_t colour) {
    gpsmapPlot(bitmap, x, y, colour);
    gpsmapPlot(bitmap, x - 1, y, colour);
    gpsmapPlot(bitmap, x + 1, y, colour);
    gpsmapPlot(bitmap, x, y - 1, colour);
    gpsmapPlot(bitmap, x, y + 1, colour);
}
}  // namespace

void CGPSLeastMapDrawer::drawMap(CSurface& bitmap, const SGPSMapView& view) {
    if (!bitmap.layer || bitmap.width <= 0 || bitmap.height <= 0) return;
    std::memset(bitmap.layer, 0, static_cast<std::size_t>(bitmap.pitch) * bitmap.height);
    const SGPSMapProjection projection(bitmap, view);
    int x = 0, y = 0;
    // The manager's side-by-side copy of the places and kinds is walked, not the records.
    const SGPSMapProjection::SSieve sieve = projection.sieve();
    if (gDBCache && view.showVORs) {
        const CNavDataManager::SSearchMirror& m = gDBCache->navaidMirror();
        const std::size_t count = m.items.size();
        const double* latitude = m.latitude.data();
        const double* longitude = m.longitude.data();
        const std::uint32_t* kind = m.kind.data();
        for (std::size_t i = 0; i < count; ++i) {
            if (!(kind[i] & 1u) || !sieve.mayShow(latitude[i], longitude[i])) continue;
            if (projection.placeMark(static_cast<const CNavaid*>(m.items[i])->position, x, y))
                gpsmapVOR(bitmap, x, y, view.colour);
        }
    }
    if (gDBCache && view.showAirports) {
        const CNavDataManager::SSearchMirror& m = gDBCache->airportMirror();
        const std::size_t count = m.items.size();
        const double* latitude = m.latitude.data();
        const double* longitude = m.longitude.data();
        for (std::size_t i = 0; i < count; ++i) {
            if (!sieve.mayShow(latitude[i], longitude[i])) continue;
            if (projection.placeMark(static_cast<const CAirport*>(m.items[i])->position(), x, y))
                gpsmapAirport(bitmap, x, y, view.colour);
        }
    }
    if (view.hasLeg) {
        double x0, y0, x1, y1;
        projection.project(view.legFrom, x0, y0);
        projection.project(view.legTo, x1, y1);
        if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))
            gpsmapLine(bitmap, x0, y0, x1, y1, view.colour);
    }
}

void setGPSMapDrawer(IGPSMapDrawer* drawer) { gpsmapDrawer = drawer ? drawer : &gpsmapLeastDrawer; }
IGPSMapDrawer& gpsMapDrawer() { return *gpsmapDrawer; }
