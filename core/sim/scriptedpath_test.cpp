/*
 * Exercises a scripted path of up to 50 points through text files, edits in memory and playback
 * into a recorder. Two builder functions make points with known values; two more send a path
 * through a memory stream in text mode, so that a test can write a path, or text of its own, and
 * read the result. For playback, a logging recorder keeps the packets in the order they come, and
 * the tests compare their stamps, places and headings with sums worked out by hand.
 */
#include "core/sim/scriptedpath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/sim/recorder.h"

namespace {

// Latitude and longitude are in arc-seconds. The time argument is a number of seconds when units
// is 0 and a speed in miles per hour when units is 1. The other fields are fixed, and the
// round-trip test compares against these same values, so change both together.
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
    // The length comes from tell(), so the string holds just the bytes written and not the rest of
    // the 65,536-byte buffer.
    return std::string(out.getData(), out.tell());
}

// The text is taken by value so that the stream gets a writable buffer of its own, which lives
// until the read is over.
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
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix: the header, its values and the first point's opening labels, in order.
    EXPECT_EQ(text.rfind("---- closed circuit ----\n1\n---- action ----\n3\n---- num path points ----\n2\n"
                         "==== path point #1 ====\n---- latitude/longitude/alt ----\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("==== path point #2 ===="), std::string::npos);
    // Only the second point has units 1, so this match must come from it.
    EXPECT_NE(text.find("---- time to point (units) ----\n1\n"), std::string::npos);

    CPath back;
    ASSERT_TRUE(readPathText(back, text));
    EXPECT_EQ(back.closedCircuit, 1);
    EXPECT_EQ(back.action, 3);
    ASSERT_EQ(back.pointCount, 2);
    for (int i = 0; i < 2; ++i) {
        const SPathPoint& a = path.points[i];
        const SPathPoint& b = back.points[i];
        // Latitude and longitude may come back up to 0.011 arc-seconds off after passing through
        // text; altitude must return exactly.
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
    // Each latitude equals its index, so 49 in the last slot shows that the refused point, with
    // latitude 99, overwrote nothing.
    EXPECT_DOUBLE_EQ(path.points[49].position.latitude, 49.0);

    CPath full;
    ASSERT_TRUE(readPathText(full, pathText(path)));
    EXPECT_EQ(full.pointCount, 50);

    for (const char* count : {"51", "-1", "2147483647"}) {
        CPath refused;
        // The path starts with one point, so the count of 0 below shows that a refused read
        // empties the path instead of leaving the old contents.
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
        // Stored straight into the array, since addPoint would refuse the bad points and they
        // would never reach the text.
        written.points[0] = pathPoint(1, 1, c.time, c.units);
        written.pointCount = 1;
        CPath read;
        // The read as a whole succeeds even when its only point is dropped; only the count tells
        // the difference.
        ASSERT_TRUE(readPathText(read, pathText(written)));
        EXPECT_EQ(read.pointCount, c.kept ? 1 : 0) << c.time << " " << c.units;
    }
    CPath path;
    path.addPoint(pathPoint(1, 1, 10.0f, 1));
    // The replacement has speed 0 and is refused, so the old point with latitude 1 stays.
    path.setPoint(0, pathPoint(2, 2, 0.0f, 1));
    EXPECT_DOUBLE_EQ(path.points[0].position.latitude, 1.0);
}

TEST(ScriptedPath, RemovesPointsWithinTheCountOnly) {
    CPath path;
    for (int i = 0; i < 3; ++i) path.addPoint(pathPoint(i, 0, 1.0f, 0));
    // An index outside the count comes back unchanged and removes nothing; a valid removal from
    // three points returns 2, the count left.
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

namespace {

TEST(ScriptedPath, ThePlottersCurrentPointWrapsAndAnEmptyPathHasNone) {
    CPath three;
    for (int i = 0; i < 3; ++i) three.addPoint(pathPoint(i, 0, 1.0f, 0));
    const CPath empty;
    struct Case {
        const CPath* path;
        int current;
        int next;
        int previous;
    } cases[] = {
        {&three, 0, 1, 2}, {&three, 1, 2, 0}, {&three, 2, 0, 1}, {&three, -1, 0, 2},
        {&empty, -1, -1, -1}, {&empty, 0, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextPathPoint(*c.path, c.current), c.next) << c.path->pointCount << " " << c.current;
        EXPECT_EQ(previousPathPoint(*c.path, c.current), c.previous) << c.path->pointCount << " " << c.current;
    }

    EXPECT_EQ(removeCurrentPathPoint(three, 2), 1);  // the last gone: the new last
    EXPECT_EQ(three.pointCount, 2);
    // The following point slides into slot 0 and becomes current, so the index stays 0 until the
    // path is empty and the answer is -1.
    EXPECT_EQ(removeCurrentPathPoint(three, 0), 0);
    EXPECT_DOUBLE_EQ(three.points[0].position.latitude, 1.0);
    EXPECT_EQ(removeCurrentPathPoint(three, 0), -1);
    EXPECT_EQ(three.pointCount, 0);
    EXPECT_EQ(removeCurrentPathPoint(three, 0), -1);
    EXPECT_EQ(removeCurrentPathPoint(three, -1), -1);
}

// What a path hands a recorder: each packet with its stamp, and the end mode.
class PacketLog : public CBlackBoxRecorder {
public:
    PacketLog() : CBlackBoxRecorder(nullptr, 4096) {}
    void addPacket(const CBlackBoxEntry& packet, std::int32_t stampMs) override {
        // A cast to a reference throws on any other packet type, so an unexpected packet fails the
        // test instead of being logged wrongly.
        const auto& basic = dynamic_cast<const CBlackBoxBasicEntry&>(packet);
        packets.push_back({stampMs, basic.position, basic.orientation});
    }
    void setEndMode(int mode) override { endModeSet = mode; }

    struct Packet {
        std::int32_t stamp;
        SPosition position;
        SVector orientation;
    };
    std::vector<Packet> packets;
    // Stays -1 until the path sets an end mode.
    int endModeSet = -1;

    std::vector<std::int32_t> stamps() const {
        std::vector<std::int32_t> out;
        for (const Packet& p : packets) out.push_back(p.stamp);
        return out;
    }
};

SPathPoint timedPoint(double latitude, double longitude, float startDelay, float time, float endDelay, int units) {
    SPathPoint point = pathPoint(latitude, longitude, time, units);
    point.startDelay = startDelay;
    point.endDelay = endDelay;
    return point;
}

TEST(ScriptedPath, APathBecomesStampedPacketsWithItsWaitsAndLegs) {
    struct Case {
        const char* what;
        std::vector<SPathPoint> points;
        std::vector<std::int32_t> stamps;
    } cases[] = {
        {"one point in seconds", {timedPoint(150000, 850000, 2.5f, 10.0f, 1.0f, 0)}, {0, 2500, 12500, 13500}},
        {"a float just below 0.7 s", {timedPoint(150000, 850000, 0.7f, 0.0f, 0.0f, 0)}, {0, 699, 699}},
        {"waits of 0 or less add nothing", {timedPoint(150000, 850000, 0.0f, 3.0f, -1.0f, 0)}, {0, 3000}},
        {"a first leg in mph takes no time", {timedPoint(150000, 850000, 0.0f, 20.0f, 0.0f, 1)}, {0, 0}},
        {"a negative time runs no stamp back", {timedPoint(150000, 850000, 0.0f, -3.0f, 0.0f, 0)}, {0, 0}},
        {"a path of none adds nothing", {}, {}},
    };
    for (const Case& c : cases) {
        CPath path;
        path.action = 3;
        for (const SPathPoint& point : c.points) ASSERT_TRUE(path.addPoint(point)) << c.what;
        PacketLog log;
        path.fillRecorder(log);
        EXPECT_EQ(log.stamps(), c.stamps) << c.what;
        // The path's action arrives as the end mode, even from a path without points.
        EXPECT_EQ(log.endModeSet, 3) << c.what;
        for (const PacketLog::Packet& p : log.packets) {
            EXPECT_EQ(p.orientation.y, 0.0) << c.what;
            EXPECT_EQ(greatCircleDistance(p.position, c.points[0].position), 0.0) << c.what;
        }
    }
}

TEST(ScriptedPath, AClosedCircuitRunsBackToTheFirstPointOnItsTimeAndAMphLegOnItsLength) {
    CPath path;
    path.closedCircuit = 1;
    const SPathPoint start = timedPoint(150000, 850000, 1.0f, 5.0f, 0.0f, 0);
    const SPathPoint north = timedPoint(150052, 850000, 0.0f, 60.0f, 0.0f, 1);  // 60 mph
    const SPathPoint east = timedPoint(150052, 850070, 0.0f, 4.0f, 2.0f, 0);
    for (const SPathPoint& point : {start, north, east}) ASSERT_TRUE(path.addPoint(point));
    PacketLog log;
    path.fillRecorder(log);
    // Legs: at the start (3 packets), north (2), east (3), back to the start (3).
    ASSERT_EQ(log.packets.size(), 11u);
    // Feet to miles, to hours at 60 mph, to milliseconds: about one mile, so roughly 60,000 ms.
    const double mphLeg = greatCircleDistance(start.position, north.position) / 5280.0 / 60.0 * 3600000.0;
    EXPECT_EQ(log.packets[4].stamp, static_cast<std::int32_t>(6000 + mphLeg));
    EXPECT_EQ(log.packets[3].stamp, 6000);  // departs when the first leg ends
    // The remainder folds the difference into -pi to pi, so a heading just under a full turn
    // counts as close to 0.
    const auto turnFrom = [](double heading, double wanted) { return std::fabs(std::remainder(heading - wanted, 2 * M_PI)); };
    EXPECT_NEAR(turnFrom(log.packets[1].orientation.y, 0.0), 0.0, 1e-6) << "the first leg faces the next point";
    EXPECT_NEAR(turnFrom(log.packets[5].orientation.y, M_PI / 2), 0.0, 0.01) << "a later leg faces along itself";
    // Packets 0 to 2 belong to the start, 3 and 4 to north, 5 to 7 to east with its end delay, and
    // 8 to 10 to the return. The return uses the first point's delay and time a second time.
    const PacketLog::Packet& departs = log.packets[8];
    const PacketLog::Packet& arrives = log.packets[10];
    EXPECT_EQ(greatCircleDistance(departs.position, east.position), 0.0);
    EXPECT_EQ(greatCircleDistance(arrives.position, start.position), 0.0);
    EXPECT_EQ(log.packets[9].stamp - departs.stamp, 1000) << "the first point's start delay";
    EXPECT_EQ(arrives.stamp - log.packets[9].stamp, 5000) << "and its time";
    EXPECT_GT(arrives.orientation.y, M_PI) << "south-west";
    EXPECT_LT(arrives.orientation.y, 1.5 * M_PI);
}

}  // namespace
