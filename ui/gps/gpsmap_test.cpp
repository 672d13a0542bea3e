#include "ui/gps/gpsmap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/navdb/navaid.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "engine/surface.h"

namespace {
// Records of the test's own, in place for the test.
class GpsMapManager : public CNavDataManager {
public:
    GpsMapManager() : previous_(gDBCache) { gDBCache = this; }
    ~GpsMapManager() override { gDBCache = previous_; }
    void addVOR(double northNm, double eastNm) {
        auto* navaid = new CNavaid;
        navaid->identifier = "VVV";
        navaid->type = 1;
        navaid->position = makePosition(northNm * 60.0, eastNm * 60.0, 0.0);
        navaids.append(navaid);
    }
    void addAirport(double northNm, double eastNm) {
        auto* airport = new CAirport;
        airport->icaoId = "XAAA";
        airport->key = "XAAA";
        airport->setPosition(makePosition(northNm * 60.0, eastNm * 60.0, 0.0));
        airports.append(airport);
    }

private:
    CNavDataManager* previous_;
};

// The NAV page's bitmap: 112 by 39, a radius of 56 pixels for the range.
struct GpsMapBitmap {
    GpsMapBitmap() { bitmap.create(112, 39, 8, 1); }
    ~GpsMapBitmap() {
        std::free(bitmap.buffer);
        bitmap.clear();
    }
    int at(int x, int y) const { return bitmap.layer[y * bitmap.pitch + x]; }
    int count() const {
        int n = 0;
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x) n += at(x, y) != 0;
        return n;
    }
    CSurface bitmap;
};

SGPSMapView gpsMapView(double rangeNm, double upCourse) {
    SGPSMapView view;
    view.rangeNm = rangeNm;
    view.radiusPixels = 56;
    view.upCourse = upCourse;
    view.colour = 7;
    return view;
}
}  // namespace

TEST(GPSLeastMapDrawer, PlacesVORsAndAirportsAroundTheCentreAsTheMapIsTurned) {
    // 10 nm over 56 pixels: 5.6 pixels a mile; the centre is pixel (56, 19.5).
    struct Case {
        double north, east, up;
        bool vor;
        int x, y;
    } cases[] = {
        {0, 0, 0, false, 56, 20},     {2, 0, 0, true, 56, 8},    {0, -5, 0, true, 28, 20},
        {2, 0, 90, true, 45, 20},     {-2, 0, 180, false, 56, 8}, {0, 2, 270, false, 56, 31},
    };
    for (const Case& c : cases) {
        GpsMapManager manager;
        if (c.vor)
            manager.addVOR(c.north, c.east);
        else
            manager.addAirport(c.north, c.east);
        GpsMapBitmap map;
        map.bitmap.fill(3);
        CGPSLeastMapDrawer().drawMap(map.bitmap, gpsMapView(10.0, c.up));
        SCOPED_TRACE(testing::Message() << c.north << " N " << c.east << " E, up " << c.up);
        if (c.vor) {
            EXPECT_EQ(map.at(c.x, c.y), 0) << "a VOR is hollow";
            EXPECT_EQ(map.at(c.x - 1, c.y - 1), 7);
            EXPECT_EQ(map.at(c.x + 1, c.y + 1), 7);
            EXPECT_EQ(map.count(), 8);
        } else {
            EXPECT_EQ(map.at(c.x, c.y), 7);
            EXPECT_EQ(map.at(c.x, c.y - 1), 7);
            EXPECT_EQ(map.at(c.x + 1, c.y), 7);
            EXPECT_EQ(map.count(), 5);
        }
    }
}

TEST(GPSLeastMapDrawer, DrawsOnlyWhatTheSwitchesAllow) {
    GpsMapManager manager;
    manager.addVOR(1, 1);
    manager.addAirport(-1, -1);
    struct Case {
        bool vors, airports;
        int pixels;
    } cases[] = {{true, true, 13}, {true, false, 8}, {false, true, 5}, {false, false, 0}};
    for (const Case& c : cases) {
        GpsMapBitmap map;
        SGPSMapView view = gpsMapView(10.0, 0.0);
        view.showVORs = c.vors;
        view.showAirports = c.airports;
        CGPSLeastMapDrawer().drawMap(map.bitmap, view);
        EXPECT_EQ(map.count(), c.pixels) << c.vors << c.airports;
    }
}

TEST(GPSLeastMapDrawer, ClipsTheLegAndFarRecordsToTheBitmap) {
    GpsMapManager manager;
    manager.addVOR(3000, 0);  // thousands of pixels off
    manager.addAirport(0, -4000);
    GpsMapBitmap map;
    SGPSMapView view = gpsMapView(1.0, 0.0);
    view.hasLeg = true;
    view.legFrom = makePosition(0.0, -5000.0 * 60.0, 0.0);
    view.legTo = makePosition(0.0, 5000.0 * 60.0, 0.0);
    CGPSLeastMapDrawer().drawMap(map.bitmap, view);
    for (int x = 0; x < map.bitmap.width; ++x) ASSERT_EQ(map.at(x, 20), 7) << x;
    EXPECT_EQ(map.count(), map.bitmap.width) << "the leg is the only thing on the map";
}

// A mark whose point lies a pixel off the bitmap still shows its near side; two pixels off, or
// off a corner of a turned map, nothing.
TEST(GPSLeastMapDrawer, MarksJustOffTheEdgeShowTheirNearSide) {
    // 10 nm over 56 pixels: 5.6 pixels a mile, the centre at (56, 19.5).
    struct Case {
        double north, east, up;
        int pixels;
    } cases[] = {
        {0, -57.0 / 5.6, 0, 3},   // the VOR's point at x = -1: its right side shows
        {0, -58.0 / 5.6, 0, 0},   // at x = -2 nothing is left
        {20.5 / 5.6, 0, 0, 3},    // a pixel above the top row: its bottom side
        {0, 67.0 / 5.6, 45, 0},   // 67 pixels out, beyond every corner however turned
    };
    for (const Case& c : cases) {
        GpsMapManager manager;
        manager.addVOR(c.north, c.east);
        GpsMapBitmap map;
        CGPSLeastMapDrawer().drawMap(map.bitmap, gpsMapView(10.0, c.up));
        EXPECT_EQ(map.count(), c.pixels) << c.north << " N " << c.east << " E, up " << c.up;
    }
}

// The walk passes over far records by their latitude and longitude before placing them; a
// record across the date line from the centre is near, not half a world away.
TEST(GPSLeastMapDrawer, RecordsAcrossTheDateLineShowBesideTheCentre) {
    // 10 nm over 56 pixels on the equator: the centre 1 nm west of the line at (56, 19.5).
    struct Case {
        double eastOfLine;  // nm
        bool vor;
        int x;  // -1: nothing shows
    } cases[] = {{1.0, true, 67}, {1.0, false, 67}, {-3.0, true, 45}, {30.0, true, -1}, {30.0, false, -1}};
    for (const Case& c : cases) {
        GpsMapManager manager;
        const double east = c.eastOfLine < 0.0 ? 180.0 * 60.0 + c.eastOfLine : -180.0 * 60.0 + c.eastOfLine;
        if (c.vor)
            manager.addVOR(0.0, east);
        else
            manager.addAirport(0.0, east);
        GpsMapBitmap map;
        SGPSMapView view = gpsMapView(10.0, 0.0);
        view.centre = makePosition(0.0, 180.0 * 3600.0 - 60.0, 0.0);
        CGPSLeastMapDrawer().drawMap(map.bitmap, view);
        SCOPED_TRACE(testing::Message() << c.eastOfLine << " nm east of the line, vor " << c.vor);
        if (c.x < 0) {
            EXPECT_EQ(map.count(), 0);
            continue;
        }
        EXPECT_EQ(map.count(), c.vor ? 8 : 5);
        EXPECT_EQ(map.at(c.x + 1, 20), 7);
        EXPECT_EQ(map.at(c.x, 20), c.vor ? 0 : 7);
    }
}

TEST(GPSLeastMapDrawer, ASetDrawerTakesOverUntilClearedAgain) {
    struct Counting : IGPSMapDrawer {
        void drawMap(CSurface&, const SGPSMapView&) override { ++calls; }
        int calls = 0;
    } counting;
    setGPSMapDrawer(&counting);
    GpsMapBitmap map;
    gpsMapDrawer().drawMap(map.bitmap, gpsMapView(10.0, 0.0));
    setGPSMapDrawer(nullptr);
    gpsMapDrawer().drawMap(map.bitmap, gpsMapView(10.0, 0.0));
    EXPECT_EQ(counting.calls, 1);
    EXPECT_NE(dynamic_cast<CGPSLeastMapDrawer*>(&gpsMapDrawer()), nullptr);
}
