/*
 * Builds runways from database records, from single text fields and from a stream, and compares
 * what CRunway derives from them with numbers worked out by hand. Tests that need a whole runway
 * start at runwayRecord and hand its data to the constructor; the others begin with an empty
 * runway and set fields themselves, in one case calling afterRead to get the derived values. The
 * surface tests at the end write a small data/runway.txt into a temporary folder and load it into
 * a table of their own, so they share nothing with the program's table.
 */
#include "core/airport/runway.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/airport/runwaysurface.h"
#include "core/base/stream.h"
#include "core/navdb/dbwriter.h"
#include "support/testing/fatal_testing.h"

namespace {

// A runway record: base threshold at 47 N 8 E, the other end `length` ft on along `heading`.
DBRecord runwayRecord(int length, int displaced = 0, int surface = 2, double heading = 62.0) {
    const SDBSchema& s = runwaySchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "rkey", "XZVA0624");
    setRecordText(s, r, "rapt", "XZVA");
    setRecordInt(s, r, "rlen", length);
    setRecordInt(s, r, "rwid", 150);
    setRecordInt(s, r, "rsfc", surface);
    setRecordText(s, r, "beid", "06");
    setRecordText(s, r, "reid", "24");
    // Positions are in seconds of arc, so 47 degrees is 47 * 3600 = 169200.
    const SPosition a = makePosition(47.0 * 3600, 8.0 * 3600, 1480);
    SPosition b;
    // The far end is computed from the same length and heading that go into the record, so the two
    // positions agree with rlen and bthd. Changing only one of them would make the geometry tests
    // compare unrelated numbers.
    b.setFromCourseDistance(a, length, heading * M_PI / 180.0);
    setRecordDouble(s, r, "blat", a.latitude);
    setRecordDouble(s, r, "blon", a.longitude.value);
    setRecordDouble(s, r, "rlat", b.latitude);
    setRecordDouble(s, r, "rlon", b.longitude.value);
    setRecordInt(s, r, "belv", 1480);
    setRecordDouble(s, r, "bthd", heading);
    setRecordDouble(s, r, "rthd", heading + 180.0);
    setRecordInt(s, r, "bedt", displaced);
    setRecordInt(s, r, "bmrk", 7);
    return r;
}

// The expected values fit three rules. A displaced threshold is held to a quarter of the length:
// 10000 ft keeps 2500 of 3000. The aiming distance is that plus 750 ft, or 100, 200 and 400 ft on
// the short runways. The crossing height is the aiming distance times tan 3 degrees with the
// fraction dropped: 3250 * 0.0524 = 170.3 gives 170.
TEST(Runway, DisplacedThresholdsAndAimingPoints) {
    struct Case {
        int length, displaced;
        int keptDisplaced;
        float aiming;
        int tch;
    } cases[] = {{12000, 3000, 3000, 3750, 196},
                 {10000, 3000, 2500, 3250, 170},
                 {8000, 3000, 2000, 2750, 144},
                 {6000, 0, 0, 750, 39},
                 {999, 0, 0, 100, 5},
                 {1999, 0, 0, 200, 10},
                 {3999, 0, 0, 400, 20}};
    // The lengths 999, 1999 and 3999 each sit just under a round thousand, which pins the steps of
    // the short-runway aiming distances from below.
    for (const Case& c : cases) {
        CRunway r(nullptr, runwayRecord(c.length, c.displaced).data());
        EXPECT_EQ(r.base.displacedThreshold, c.keptDisplaced) << c.length;
        EXPECT_FLOAT_EQ(r.base.aimingDistance, c.aiming) << c.length;
        EXPECT_EQ(r.base.thresholdCrossingHeight, c.tch) << c.length;
    }
}

// The reverse direction: with a crossing height already set, the aiming distance follows from it.
// 50 / tan 3 degrees = 954.06 ft, and the 100 ft of displaced threshold are added on top. The
// fields must be set before afterRead, which does the deriving.
TEST(Runway, AGivenCrossingHeightSetsTheAimingDistance) {
    CRunway r(nullptr);
    r.length = 6000;
    r.base.thresholdCrossingHeight = 50;
    r.base.displacedThreshold = 100;
    r.afterRead();
    EXPECT_NEAR(r.base.aimingDistance, 954.06 + 100, 0.01);
}

// Both records ask for markings 7 and differ only in surface code, so the 5 can come only from
// code 4.
TEST(Runway, SoftSurfacesShowNumbersOnly) {
    EXPECT_EQ(CRunway(nullptr, runwayRecord(5000, 0, 4).data()).base.markings, 5);
    EXPECT_EQ(CRunway(nullptr, runwayRecord(5000, 0, 2).data()).base.markings, 7);
}

TEST(Runway, GeometryFollowsTheThresholds) {
    CRunway r(nullptr, runwayRecord(7200).data());
    EXPECT_NEAR(r.base.trueHeading, 62.0, 0.01);
    // Looser than the base end: meridians converge, so over 7200 ft the course back differs from
    // 62 + 180 by nearly 0.02 degrees.
    EXPECT_NEAR(r.recip.trueHeading, 242.0, 0.02);
    SPosition p;
    for (double lateral : {-75.0, 75.0})
        for (double along : {0.0, 7200.0}) {
            // The four corners of the runway, 75 ft being half of the 150 ft width.
            // positionFromEnd must be undone by the two measuring methods, and the distances from
            // both ends must add up to the length.
            r.positionFromEnd(p, lateral, along, r.base);
            EXPECT_NEAR(r.lateralOffsetFromEnd(p, r.base), lateral, 0.01);
            EXPECT_NEAR(r.distanceFromEnd(p, r.base), along, 0.01);
            EXPECT_NEAR(r.distanceFromEnd(p, r.recip), 7200 - along, 0.5);
        }
    r.positionFromEnd(p, 0, 3600, r.base);
    EXPECT_TRUE(r.contains(p));
    // 80 ft is 5 ft outside the edge; the point at -10 below lies short of the base threshold.
    r.positionFromEnd(p, 80, 3600, r.base);
    EXPECT_FALSE(r.contains(p));
    r.positionFromEnd(p, 0, -10, r.base);
    EXPECT_FALSE(r.contains(p));
    SVector across;
    r.acrossUnitVector(across, r.base);
    // With x east and z north, the runway's direction is (sin 62, cos 62), so a zero dot product
    // means a right angle. That holds for left and right alike; the sign of z settles the side,
    // because right of 62 is 152 degrees, which points south.
    EXPECT_NEAR(across.x * std::sin(62 * M_PI / 180) + across.z * std::cos(62 * M_PI / 180), 0.0, 1e-3);
    EXPECT_LT(across.z, 0.0) << "to the right looking along the runway";

    // An end that is neither base nor recip of this runway has no direction to give, so the call
    // must be fatal. The catcher has to be alive before that call.
    CRunwayEndData stranger;
    stranger.pos = makePosition(1, 1, 0);
    ScopedFatalCatcher fatal;
    EXPECT_FATAL(r.alongUnitVector(across, stranger), "Illegal runway end");
}

// Each end's lights stretch the extents outward on its own side: 2400 ft behind the base
// threshold, hence negative, and 1700 ft beyond the far end at 7200. The dropped entry must also
// not count in numLightSystems.
TEST(Runway, ApproachLightsWidenTheExtents) {
    const SDBSchema& s = runwaySchema();
    DBRecord rec = runwayRecord(7200);
    setRecordInt(s, rec, "bls1", 10);
    setRecordInt(s, rec, "rls1", 12);
    setRecordInt(s, rec, "rls2", 60);  // not a light system: dropped
    CRunway r(nullptr, rec.data());
    EXPECT_EQ(r.recip.numLightSystems, 1);
    EXPECT_FLOAT_EQ(r.extentBack, -2400.0f);
    EXPECT_FLOAT_EQ(r.extentAhead, 7200.0f + 1700.0f);
}

// setFieldFromText returns 1 when it takes the text and 0 when it refuses it. One surface text
// sets both type and condition: CONC/F gives type 1 and condition 2, while TURF, which names no
// condition, leaves 0.
TEST(Runway, TextSetters) {
    struct Surface {
        const char* text;
        std::int32_t type, condition;
    } surfaces[] = {{"ASPH-CONC-G", 3, 3}, {"CONC/F", 1, 2}, {"TURF", 4, 0}, {"GRVL GRASS", 20, 0}};
    for (const Surface& c : surfaces) {
        CRunway r(nullptr);
        EXPECT_EQ(r.setFieldFromText("sftc", c.text), 1);
        EXPECT_EQ(r.surfaceType, c.type) << c.text;
        EXPECT_EQ(r.surfaceCondition, c.condition) << c.text;
    }
    CRunway r(nullptr);
    EXPECT_EQ(r.setFieldFromText("blat", "12-30-15.5N"), 1);
    // 12 * 3600 + 30 * 60 + 15.5 = 45015.5 seconds.
    EXPECT_DOUBLE_EQ(r.base.pos.latitude, 45015.5);
    EXPECT_EQ(r.setFieldFromText("rlon", "122-15-00.0W"), 1);
    // West longitudes are folded into 0 to 1296000 seconds: 122-15-00 is 440100, and 1296000 -
    // 440100 = 855900. The touchdown position has to move together with the threshold.
    EXPECT_DOUBLE_EQ(r.recip.pos.longitude.value, 855900.0);
    EXPECT_DOUBLE_EQ(r.recip.touchdownPos.longitude.value, 855900.0);
    EXPECT_EQ(r.setFieldFromText("blon", "0-0"), 0);
    r.setFieldFromText("rpcn", "50/F/B/X");
    EXPECT_EQ(r.pcn, 50);
    EXPECT_EQ(r.tirePressure, 'X');
    r.setFieldFromText("berm", "PIRAUSPIR");
    EXPECT_EQ(r.base.markings, 9);
    r.setFieldFromText("rrvr", "TMR");
    EXPECT_EQ(r.recip.rvr, 7);
}

// Two limits at once: nine textures become five, and the base name is cut to 11 characters. File
// names count from 1, so index 4 ends in 5.
TEST(Runway, OwnTexturesAreClampedToTheirPlaces) {
    const SDBSchema& s = runwaySchema();
    DBRecord rec = runwayRecord(5000);
    setRecordText(s, rec, "rtex", "averyveryverylongname");
    setRecordInt(s, rec, "rntx", 9);
    CRunway r(nullptr, rec.data());
    EXPECT_EQ(r.ownTextureCount, 5);
    EXPECT_STREQ(r.textureBaseName, "averyveryve");
    EXPECT_STREQ(r.ownTextures[4], "averyveryve5.tif");
}

TEST(Runway, StreamsAndClones) {
    CRunway r(nullptr, runwayRecord(7200, 500).data());
    r.setFieldFromText("rpcn", "50/F/B/X");
    CMemoryStream out(4096u, "levl", 1, CStream::kTextMode);
    r.writeTo(out, nullptr, nullptr);
    // Copied into a string that outlives the reading stream below, which is given a pointer to its
    // characters.
    const std::string text = out.getData();
    EXPECT_NE(text.find("<sfct>"), std::string::npos);
    EXPECT_NE(text.find("<rpcn>"), std::string::npos);
    CMemoryStream in(const_cast<char*>(text.c_str()), static_cast<std::uint32_t>(text.size()), "levl", 1,
                     CStream::kTextMode);
    CRunway back(nullptr);
    // readFrom expects to start inside the block, so the begin tag has to be consumed first.
    in.readTag(back);  // the begin tag
    back.readFrom(in, 1);
    EXPECT_FLOAT_EQ(back.length, 7200.0f);
    EXPECT_EQ(back.base.displacedThreshold, 500);
    EXPECT_STREQ(back.recip.id.text(), "24");
    EXPECT_NEAR(back.recip.trueHeading, r.recip.trueHeading, 1e-6);
    // The clone belongs to the caller, hence the unique_ptr.
    std::unique_ptr<CRunway> copy(r.clone());
    EXPECT_EQ(copy->pcn, 50);
    EXPECT_TRUE(copy->base.pos.equals(r.base.pos));
}

// A surface table in a file of its own.
class Surfaces : public ::testing::Test {
protected:
    void write(const std::string& body) { dir.write("data/runway.txt", "<bgno>\n" + body + "<endo>\n"); }
    // A negative count leaves the uniq tag out altogether, which is how a surface with only a
    // repeat texture is written. Unique names count from 1: asph1.tif, asph2.tif.
    static std::string surface(int code, int unique, const std::string& name = "tex") {
        std::string s = "<srfc>\n<bgno>\n<data>\n" + std::to_string(code) + "\n<rept>\n" + name + "rep.tif\n";
        if (unique >= 0) {
            s += "<uniq>\n" + std::to_string(unique) + "\n";
            for (int i = 1; i <= unique; ++i) s += name + std::to_string(i) + ".tif\n";
        }
        return s + "<endo>\n";
    }
    TempFolder dir;
    // Must stay below dir: it is built from dir's path, and members are destroyed in reverse
    // order, so it goes before the folder does.
    ScopedCurrentFolder current{dir.path()};
    CRunwaySurfaceList table;
};

// Code 2 appears twice on purpose: both entries are counted, but the lookup returns the first, so
// "second" never shows up. With three unique textures, stretches 3 and 4 repeat the third.
TEST_F(Surfaces, StretchesTakeTheirUniqueTexturesThenTheLast) {
    write(surface(2, 3, "asph") + surface(1, -1, "conc") + surface(2, 1, "second"));
    table.load();
    ASSERT_EQ(table.surfaceCount, 3);
    const CRunwaySurface& asphalt = table.findSurface(2);
    const char* expected[] = {"asph1.tif", "asph2.tif", "asph3.tif", "asph3.tif", "asph3.tif"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(asphalt.textureForStretch(i), expected[i]) << i;
    EXPECT_STREQ(asphalt.distantTexture(), "asph3.tif");
    EXPECT_STREQ(table.findSurface(64).repeatTexture, "concrep.tif") << "code 1 stands in";
    EXPECT_STREQ(table.findSurface(1).distantTexture(), "concrep.tif");
}

// Each case uses a fresh list, because load adds to whatever a list already holds. Nine textures
// and 21 surfaces are one more than the limits allow.
TEST_F(Surfaces, LimitsAreFatalAndNamesAreCut) {
    ScopedFatalCatcher fatal;
    write(surface(2, 9));
    EXPECT_FATAL(table.load(), "Too many unique textures for runway.  Max is 8");
    CRunwaySurfaceList tooMany;
    std::string body;
    for (int i = 0; i < 21; ++i) body += surface(i, 1);
    write(body);
    EXPECT_FATAL(tooMany.load(), "Too many runway surfaces defined.  Max is 20");
    CRunwaySurfaceList cut;
    write(surface(1, 8, std::string(100, 'n')));
    cut.load();
    // The name would be 100 letters plus "8.tif"; 63 characters remain, leaving room for the NUL
    // in the 64-byte field.
    EXPECT_EQ(std::string(cut.surfaces[0].uniqueTextures[7]).size(), 63u);
    CRunwaySurfaceList none;
    EXPECT_FATAL(none.findSurface(2), "Runway surface type 2 not found in surface list");
}

}  // namespace
