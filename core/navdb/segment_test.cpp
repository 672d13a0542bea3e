#include "core/navdb/segment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/math/viewpoint.h"
#include "engine/mini3d.h"
#include "engine/testing/layer3d_state.h"
#include "support/testing/scoped_seam.h"

namespace {

constexpr double kSegmentPi = 3.14159265358979323846;

// Takes degrees because they read more easily, but positions hold seconds of arc: 47.1 degrees
// becomes 169,560. Altitude passes through unchanged, in feet.
SPosition positionAt(double latitudeDegrees, double longitudeDegrees, double altitude = 0.0) {
    return makePosition(latitudeDegrees * 3600.0, longitudeDegrees * 3600.0, altitude);
}

// Records the arrows drawn: each arrow's tip in feet along the leg.
struct ArrowRecorder : CSegmentDrawer {
    std::vector<double> tips;
    int pushes = 0, pops = 0, polygons = 0;
    double heading = 0.0;
    void setModelOrigin(const SPosition&) override {}
    void pushMatrixDouble(double h, double, double) override {
        ++pushes;
        heading = h;
    }
    void popMatrix() override { ++pops; }
    void setDrawColor() override {}
    void transformVertex(int index, std::int32_t, std::int32_t, std::int32_t z) override {
        // Vertex 0 is the arrow's tip, so each arrow adds exactly one entry. Dividing by 256
        // undoes the fixed point: 51,200 becomes 200 ft.
        if (index == 0) tips.push_back(z / 256.0);
    }
    void drawPolygon3D(const int (&)[4]) override { ++polygons; }
};

using ScopedDrawer = ScopedSeam<CSegmentDrawer>;

TEST(Segment, CourseIsWrappedWhenBuiltAndWholeTurnsAfterReadingWithTheSameAnswers) {
    // A leg to the south-west: course about -135 degrees as built, 225 after reading.
    CSegment built(positionAt(47, 8, 1000), positionAt(46.9, 7.85, 2000));
    // The built course lies in [-pi, 0) and the one read back lies above pi, one whole turn
    // higher. Code that compares headings directly must allow for both forms; the three distance
    // queries below must not depend on which one they get.
    EXPECT_LT(built.polar.heading, 0.0);
    EXPECT_GE(built.polar.heading, -kSegmentPi);
    CSegment read;
    readFromText(read, writeToText(built, "levl"), "levl");
    EXPECT_GT(read.polar.heading, kSegmentPi);
    EXPECT_NEAR(read.polar.heading, built.polar.heading + 2 * kSegmentPi, 1e-9);
    const SPosition p = positionAt(47.05, 7.9, 1500);
    EXPECT_NEAR(read.absCrossTrackDistance(p), built.absCrossTrackDistance(p), 1e-6);
    EXPECT_NEAR(read.crossTrackDistance(p), built.crossTrackDistance(p), 1e-6);
    EXPECT_NEAR(read.verticalDeviation(p), built.verticalDeviation(p), 1e-6);
}

TEST(Segment, RangeSquaredIsWrittenAsItsRootAndReadBackSquared) {
    CSegment segment(positionAt(47, 8), positionAt(47.1, 8));
    // previousValue holds a squared range. The file carries its root, so 10,000 is written as 100
    // and squared again on reading. A change to only one side of that pair would corrupt the value
    // on every save.
    segment.previousValue = 10000.0;
    segment.frequency = 110.3;
    const std::string text = writeToText(segment, "levl");
    const std::size_t tag = text.find("<rsqp> -- range Sq prev --");
    ASSERT_NE(tag, std::string::npos) << text;
    // The value stands on the line after its tag and comment, hence the search for the next line
    // break.
    EXPECT_EQ(std::stod(text.substr(text.find('\n', tag) + 1)), 100.0);
    CSegment back;
    readFromText(back, text, "levl");
    EXPECT_EQ(back.previousValue, 10000.0);
    EXPECT_EQ(back.frequency, 110.3);
    EXPECT_EQ(back.type, 8);
}

TEST(Segment, MovingAwayStoresFirstAndComparesAfter) {
    // Target range 500 ft: first 400 ft from the far end, then 300 ft.
    const SPosition far = positionAt(47, 8);
    CSegment segment(positionAt(46.9, 8), far);
    segment.targetRange = 500.0;
    SPosition p;
    // Course pi from the far end is due south, back along the leg, so the range to that end is
    // exactly the distance given here.
    p.setFromCourseDistance(far, 400.0, kSegmentPi);
    // The error is 400 - 500 = -100 ft, kept as its square, 10,000. With nothing stored before,
    // the first call only records and answers 0; otherwise any first reading would look like
    // growth from zero.
    EXPECT_EQ(segment.rangeErrorGrowing(p, 1), 0);
    EXPECT_NEAR(segment.previousValue, 100.0 * 100.0, 1.0);
    p.setFromCourseDistance(far, 300.0, kSegmentPi);
    // Now the error is 200 ft, and 40,000 is more than the stored 10,000, so it grows. At 350 ft
    // the error falls to 150 ft, and 22,500 against 40,000 answers 0 again, although the point has
    // moved away from the far end: the error counts, not the range.
    EXPECT_EQ(segment.rangeErrorGrowing(p, 1), 1);
    EXPECT_NEAR(segment.previousValue, 200.0 * 200.0, 2.0);
    p.setFromCourseDistance(far, 350.0, kSegmentPi);
    EXPECT_EQ(segment.rangeErrorGrowing(p, 1), 0);
}

TEST(Segment, ArrowsByLength) {
    struct Case {
        double length;
        std::vector<double> tips;
    };
    // Arrows divide the leg evenly: one sits at the middle, and three on 900 ft sit at each
    // quarter, 225 ft apart. A 45 ft leg gets none.
    for (const Case& c : {Case{45, {}}, Case{100, {50}}, Case{400, {200}}, Case{900, {225, 450, 675}}}) {
        SCOPED_TRACE(c.length);
        ArrowRecorder recorder;
        const ScopedDrawer scope(setSegmentDrawer, &recorder);
        SPosition far;
        far.setFromCourseDistance(positionAt(47, 8), c.length, kSegmentPi / 2);
        CSegment segment(positionAt(47, 8), far);
        segment.polar.radius = c.length;  // exactly, for the arrow count
        segment.drawArrows();
        ASSERT_EQ(recorder.tips.size(), c.tips.size());
        for (std::size_t i = 0; i < c.tips.size(); ++i) EXPECT_NEAR(recorder.tips[i], c.tips[i], 1.0 / 256);
        // Each arrow is made of two four-sided polygons that share its six vertices.
        EXPECT_EQ(recorder.polygons, 2 * static_cast<int>(c.tips.size()));
        EXPECT_EQ(recorder.pushes, recorder.pops);
        // A leg without arrows may push no matrix, which leaves the recorded heading at its
        // initial 0, so the course is checked only after a push.
        if (recorder.pushes) {
            EXPECT_NEAR(recorder.heading, kSegmentPi / 2, 1e-6);
        }
    }
}

TEST(Segment, FlatDistanceIgnoresTheMeridiansMeeting) {
    CSegment equator(positionAt(0, 8), positionAt(0, 9));
    CSegment north(positionAt(60, 8), positionAt(60, 9));
    EXPECT_DOUBLE_EQ(equator.flatDistanceToEnd(positionAt(0, 8.5), 1), north.flatDistanceToEnd(positionAt(60, 8.5), 1));
    // Half a degree is 1,800 seconds at 364,560 ft per degree, or 182,280 ft. The same figure is
    // expected at 60 N, where the true distance along the parallel is about half, because the flat
    // distance does not scale longitude by latitude.
    EXPECT_NEAR(equator.flatDistanceToEnd(positionAt(0, 8.5), 1), 1800.0 * 364560.0 / 3600.0, 1e-6);
}

TEST(Segment, FlatDistanceAcrossTheWrappingMeridianIsShort) {
    // One second of arc either side of longitude 0, stored as 0 and 1,295,999.
    CSegment leg(positionAt(10, 1.0 / 3600), positionAt(10, 0.5));
    SPosition west = positionAt(10, 0.0);
    // Set directly so that the stored value is certain to be just below the full circle of
    // 1,296,000. A plain subtraction would give 1,295,998 seconds; the short way round is 2
    // seconds, about 202.5 ft.
    west.longitude.value = 1295999.0;
    EXPECT_NEAR(leg.flatDistanceToEnd(west, 1), 2.0 * 364560.0 / 3600.0, 1e-6);
}

TEST(Segment, LegsIntersectWhereTheirGreatCirclesMeet) {
    CSegment northbound(positionAt(0, 0), positionAt(2, 0));
    CSegment eastbound(positionAt(1, -1), positionAt(1, 1));
    SPosition crossing;
    // The expected latitude is about 3600.55 seconds, not 3600. The 0.01 tolerance therefore tells
    // a great circle from a line along the parallel.
    northbound.intersect(crossing, eastbound);
    // The circle through 1 N 1 W and 1 N 1 E bulges north: its vertex is at 0 E.
    EXPECT_NEAR(crossing.latitude,
                std::atan(std::tan(kSegmentPi / 180) / std::cos(kSegmentPi / 180)) * 180 / kSegmentPi * 3600, 0.01);
    EXPECT_NEAR(crossing.longitude.value, 0.0, 0.5);
    SPosition none;
    CSegment alongside(positionAt(1, 0), positionAt(3, 0));  // one great circle
    // Two legs on the same great circle have no single meeting point. The result stays unset, so a
    // caller has to test isSet() before using it.
    northbound.intersect(none, alongside);
    EXPECT_FALSE(none.isSet());
    // The eastbound leg reversed points west: still the same meeting point.
    SPosition reversed;
    northbound.intersectReversed(reversed, eastbound);
    EXPECT_NEAR(reversed.latitude, crossing.latitude, 0.5);
}

TEST(SegmentManager, WritesOnlyIntoSituationsAndKeepsItsCursor) {
    CSegmentManager manager;
    manager.appendCopy(CSegment(positionAt(47, 8), positionAt(47.1, 8)));
    manager.appendCopyAsCurrent(CSegment(positionAt(47.1, 8), positionAt(47.1, 8.2)));
    manager.appendCopy(CSegment(positionAt(47.1, 8.2), positionAt(47, 8.2)));
    // Positions count from 1. The second leg became current when it was added, and appending the
    // third did not move the cursor.
    EXPECT_EQ(manager.position(), 2u);
    EXPECT_EQ(writeToText(manager, "sveh"), "");
    const std::string text = writeToText(manager, "levl");
    CSegmentManager back;
    readFromText(back, text, "levl");
    ASSERT_EQ(back.count(), 3u);
    EXPECT_EQ(back.position(), 2u);
    EXPECT_NEAR(back.current()->farEnd.longitude.value, 8.2 * 3600, 1e-6);
}

TEST(SegmentManager, CursorTurnsAndTypes) {
    CSegmentManager manager;
    // With no current leg the type is 8, the same as a new segment's default.
    EXPECT_EQ(manager.currentType(), 8);
    manager.appendCopy(CSegment(positionAt(47, 8), positionAt(47.1, 8)));      // north
    manager.appendCopy(CSegment(positionAt(47.1, 8), positionAt(47.1, 8.2)));  // east
    EXPECT_EQ(manager.next(), 1);
    EXPECT_EQ(manager.next(), 1);
    // The cursor starts before the first leg, so two steps reach the second. A step that fails
    // answers 0 and leaves the cursor where it was: previous() then goes from leg 2 to leg 1, and
    // the next previous() fails on leg 1.
    EXPECT_EQ(manager.next(), 0);
    EXPECT_EQ(manager.previous(), 1);
    EXPECT_EQ(manager.previous(), 0);
    manager.computeTurnToNext();
    EXPECT_NEAR(manager.currentTurnAngle(), kSegmentPi / 2, 0.01);
    manager.setCurrentType(7);
    EXPECT_EQ(manager.currentType(), 7);
    EXPECT_EQ(manager.isWithinCurrent(positionAt(47.05, 8)), 1);
    EXPECT_EQ(manager.isWithinCurrent(positionAt(47.15, 8)), 0);  // beyond the far end
    // The caller owns the clone. It keeps the cursor's position but has legs of its own, so
    // removing one from the original below leaves the clone's alone.
    std::unique_ptr<CSegmentManager> copy(manager.clone());
    EXPECT_EQ(copy->position(), 1u);
    EXPECT_NE(copy->current(), manager.current());
    manager.removeCurrent();
    EXPECT_EQ(manager.count(), 1u);
}

// A leg's guidance arrows through the software 3D layer, seen from 10 ft above the leg's near
// end with the identity view (looking north): the course turns them, and they are drawn in
// palette white only where they lie ahead.
TEST(Segment, GuidanceArrowsTurnToTheLegsCourseOnTheLayer) {
    ScopedLayerFrame f(32);
    PolygonRecorder recorder;
    rendererActive = 1;
    const SPosition savedEye = SViewPoint::eye, savedOrigin = SViewPoint::modelOrigin;
    const SPosition nearEnd = makePosition(47 * 3600.0, 8 * 3600.0, 1500.0);
    SPosition eye = nearEnd;
    eye.altitude += 10.0;
    SViewPoint::setEye(eye);
    // A 400 ft leg has one arrow with its tip at 200 ft, which is 51,200 model units. Heading
    // north that lies on z, straight ahead; heading east or west it lies on x, beside the eye, and
    // nothing is drawn.
    struct Case {
        const char* course;
        double east, north;       // the far end from the near end, feet
        std::int32_t tipX, tipZ;  // the one arrow's tip (200 ft along), model units
        std::size_t polygons;
    } cases[] = {
        {"north", 0, 400, 0, 51200, 2},
        {"east", 400, 0, 51200, 0, 0},
        {"west", -400, 0, -51200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        // The recorded polygons are static and would otherwise add up from case to case.
        PolygonRecorder::polygons.clear();
        const int depth = matrixStackDepth;
        const CSegment leg(nearEnd, addVector(nearEnd, SVector(c.east, 0.0, c.north)));
        leg.drawArrows();
        EXPECT_EQ(matrixStackDepth, depth);
        EXPECT_NEAR(vertexList3D[0].x, c.tipX, 64);
        // The eye is 10 ft above the leg, so the arrow lies at -10 * 256 = -2560. The tolerance of
        // 64 units is a quarter of a foot.
        EXPECT_NEAR(vertexList3D[0].y, -2560, 64);
        EXPECT_NEAR(vertexList3D[0].z, c.tipZ, 64);
        ASSERT_EQ(PolygonRecorder::polygons.size(), c.polygons);
        for (const auto& p : PolygonRecorder::polygons) {
            EXPECT_EQ(p.color, 255u);
            EXPECT_EQ(p.vertices.size(), 4u);
        }
    }
    // The eye and the model origin are static and would carry over into later tests.
    SViewPoint::eye = savedEye;
    SViewPoint::modelOrigin = savedOrigin;
    CMini3D::resetState();
}

}  // namespace
