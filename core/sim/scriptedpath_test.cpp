#include "core/sim/scriptedpath.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/stream.h"

namespace {

SPathPoint pathPoint(double latitude, double longitude, float time, int units) {
    SPathPoint point;
    point.position = makePosition(latitude, longitude, 12.5);
    point.startDelay = 2.5f;
    point.startSound = "go.wav";
    point.endDelay = 1.0f;
    point.endSound = "";
    point.loopSound = "hum.wav";
    point.timeToPoint = time;
    point.timeToPointUnits = units;
    return point;
}

std::string pathText(const CPath& path) {
    CMemoryStream out(1u << 16, nullptr, 0, CStream::kTextMode);
    path.write(out);
    return std::string(out.getData(), out.tell());
}

bool readPathText(CPath& path, std::string text) {
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, 0, CStream::kTextMode);
    return path.read(in);
}

TEST(ScriptedPath, WritesItsLayoutAndReadsItBack) {
    CPath path;
    path.closedCircuit = 1;
    path.action = 3;
    ASSERT_TRUE(path.addPoint(pathPoint(135428.25, 855450.5, 10.0f, 0)));
    ASSERT_TRUE(path.addPoint(pathPoint(-3600.0, 1295000.0, 20.0f, 1)));
    const std::string text = pathText(path);
    EXPECT_EQ(text.rfind("---- closed circuit ----\n1\n---- action ----\n3\n---- num path points ----\n2\n"
                         "==== path point #1 ====\n---- latitude/longitude/alt ----\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("==== path point #2 ===="), std::string::npos);
    EXPECT_NE(text.find("---- time to point (units) ----\n1\n"), std::string::npos);

    CPath back;
    ASSERT_TRUE(readPathText(back, text));
    EXPECT_EQ(back.closedCircuit, 1);
    EXPECT_EQ(back.action, 3);
    ASSERT_EQ(back.pointCount, 2);
    for (int i = 0; i < 2; ++i) {
        const SPathPoint& a = path.points[i];
        const SPathPoint& b = back.points[i];
        EXPECT_NEAR(b.position.latitude, a.position.latitude, 0.011) << i;
        EXPECT_NEAR(static_cast<double>(b.position.longitude), static_cast<double>(a.position.longitude), 0.011) << i;
        EXPECT_DOUBLE_EQ(b.position.altitude, 12.5) << i;
        EXPECT_FLOAT_EQ(b.startDelay, 2.5f) << i;
        EXPECT_STREQ(b.startSound.text(), "go.wav") << i;
        EXPECT_STREQ(b.endSound.text(), "") << i;
        EXPECT_STREQ(b.loopSound.text(), "hum.wav") << i;
        EXPECT_FLOAT_EQ(b.timeToPoint, a.timeToPoint) << i;
        EXPECT_EQ(b.timeToPointUnits, a.timeToPointUnits) << i;
    }
}

TEST(ScriptedPath, HoldsFiftyPointsAndRefusesAFileNamingMore) {
    CPath path;
    for (int i = 0; i < CPath::kMaxPoints; ++i) EXPECT_TRUE(path.addPoint(pathPoint(i, i, 1.0f, 0)));
    EXPECT_FALSE(path.addPoint(pathPoint(99, 99, 1.0f, 0)));
    EXPECT_EQ(path.pointCount, 50);
    EXPECT_DOUBLE_EQ(path.points[49].position.latitude, 49.0);

    CPath full;
    ASSERT_TRUE(readPathText(full, pathText(path)));
    EXPECT_EQ(full.pointCount, 50);

    for (const char* count : {"51", "-1", "2147483647"}) {
        CPath refused;
        refused.addPoint(pathPoint(1, 1, 1.0f, 0));
        EXPECT_FALSE(readPathText(refused, std::string("a\n0\nb\n1\nc\n") + count + "\n")) << count;
        EXPECT_EQ(refused.pointCount, 0) << count;
    }
}

TEST(ScriptedPath, RefusesMilesPerHourLegsWithoutASpeed) {
    struct Case {
        float time;
        int units;
        bool kept;
    } cases[] = {{0.0f, 1, false}, {-5.0f, 1, false}, {20.0f, 1, true}, {0.0f, 0, true}, {-1.0f, 0, true}};
    for (const Case& c : cases) {
        CPath path;
        EXPECT_EQ(path.addPoint(pathPoint(1, 1, c.time, c.units)), c.kept) << c.time << " " << c.units;
        // The same point arriving in a file.
        CPath written;
        written.points[0] = pathPoint(1, 1, c.time, c.units);
        written.pointCount = 1;
        CPath read;
        ASSERT_TRUE(readPathText(read, pathText(written)));
        EXPECT_EQ(read.pointCount, c.kept ? 1 : 0) << c.time << " " << c.units;
    }
    CPath path;
    path.addPoint(pathPoint(1, 1, 10.0f, 1));
    path.setPoint(0, pathPoint(2, 2, 0.0f, 1));
    EXPECT_DOUBLE_EQ(path.points[0].position.latitude, 1.0);
}

TEST(ScriptedPath, RemovesPointsWithinTheCountOnly) {
    CPath path;
    for (int i = 0; i < 3; ++i) path.addPoint(pathPoint(i, 0, 1.0f, 0));
    EXPECT_EQ(path.removePoint(-2), -2);
    EXPECT_EQ(path.removePoint(3), 3);
    EXPECT_EQ(path.removePoint(0), 2);
    EXPECT_DOUBLE_EQ(path.points[0].position.latitude, 1.0);
    EXPECT_DOUBLE_EQ(path.points[1].position.latitude, 2.0);
    path.clear();
    EXPECT_EQ(path.pointCount, 0);
    EXPECT_EQ(path.action, 1);
    EXPECT_EQ(path.closedCircuit, 0);
}

}  // namespace
