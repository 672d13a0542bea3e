/*
 * Drives the flight recorder through its public calls and checks what packets it keeps, how replay
 * moves through them and what survives a file. Small builders make packets whose latitude is
 * derived from their number, so a test can tell from one value which packets were kept or how far
 * between two of them a position fell. Times are milliseconds throughout: they are passed to
 * addPacket directly or, for record(), come from the clock of a scoped situation. The file tests
 * write to a text stream or to the folder "path" under the current folder, then read back into a
 * second recorder.
 */
#include "core/sim/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "core/base/stream.h"
#include "core/sim/testing/situation_testing.h"
#include "platform/testing/child_process.h"
#include "support/testing/fatal_testing.h"

namespace {

constexpr double kRecorderPi = std::numbers::pi;

// Altitude follows latitude (1000 + latitude), so one expected latitude also gives the altitude
// expected after interpolation.
CBlackBoxBasicEntry basic(double latitude, double yaw = 0.0) {
    CBlackBoxBasicEntry e;
    e.position.latitude = latitude;
    e.position.longitude = 100.0;
    e.position.altitude = 1000.0 + latitude;
    e.orientation = SVector{0.0, yaw, 0.0};
    return e;
}

// Fields within a group hold different values, so two that were swapped on the way through a file
// would show up.
CBlackBoxAircraftEntry aircraft(double latitude) {
    CBlackBoxAircraftEntry e;
    e.position.latitude = latitude;
    e.position.longitude = -250.5;
    e.position.altitude = 3000.25;
    e.orientation = SVector{0.125, 1.5, -0.25};
    e.secondPosition.latitude = latitude + 1.0;
    e.secondPosition.longitude = 7.75;
    e.secondPosition.altitude = 12.0;
    e.bodyVelocity = SVector{1.0, 2.0, 180.5};
    e.angularVelocity = SVector{0.01, -0.02, 0.03};
    e.ailerons = 0.25f;
    e.rudder = -0.5f;
    e.elevator = 0.125f;
    e.flaps = 0.5f;
    e.throttle = 0.75f;
    return e;
}

// The cast is unchecked and the packet must not be null. It is used on both "basc" and "acft"
// packets, so the position has to be reachable through the basic entry for both kinds.
double latitudeOf(const std::unique_ptr<CBlackBoxEntry>& packet) {
    return static_cast<const CBlackBoxBasicEntry&>(*packet).position.latitude;
}

// A recording of `count` "basc" packets 100 ms apart, latitude i at packet i.
void fillBasic(CBlackBoxRecorder& recorder, int count) {
    for (int i = 0; i < count; ++i) recorder.addPacket(basic(i), i * 100);
}

// Writes twice: the first pass only counts the characters, the second fills a buffer of that size
// plus one. The string is cut at tell(), so unused room in the buffer never enters a comparison.
std::string packetsText(const CBlackBoxRecorder& recorder) {
    CCountingStream counting(nullptr, 0, CStream::kTextMode);
    recorder.writePackets(counting);
    CMemoryStream stream(counting.getCount() + 1, nullptr, 0, CStream::kTextMode);
    recorder.writePackets(stream);
    return std::string(stream.getData(), stream.tell());
}

// A file that cannot be opened gives an empty string, so callers must check for that before they
// compare two results.
std::string readDiskFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the text by value because the stream wants a writable buffer; the copy outlives the stream
// that points into it.
bool readText(CBlackBoxRecorder& recorder, std::string text) {
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, 0, CStream::kTextMode);
    return recorder.readPackets(stream);
}

TEST(BlackBoxRecorder, KeepsTenPacketsASecondAtSixtyFrames) {
    ScopedSituation clock;
    CBlackBoxRecorder recorder(nullptr, 100000);
    recorder.startRecording();
    EXPECT_TRUE(recorder.isRecording());
    for (int frame = 0; frame <= 120; ++frame) {
        // Integer division gives 0, 16, 33, 50, 66, 83, 100 ms for the first seven frames, and
        // 2000 ms for frame 120. The start at 5000 shows that packet times count from the start of
        // recording, not from the situation's zero.
        clock.world().elapsedMs = 5000 + frame * 1000 / 60;
        recorder.record(basic(frame));
    }
    // The first packet is always kept, then one per 100 ms of situation time.
    EXPECT_EQ(recorder.packetCount(), 21);
    EXPECT_EQ(recorder.duration(), 2000);
    EXPECT_DOUBLE_EQ(latitudeOf(recorder.packetByIndex(0)), 0.0);
    // Frame 6 is the first to reach 100 ms, so it becomes the second packet kept.
    EXPECT_DOUBLE_EQ(latitudeOf(recorder.packetByIndex(1)), 6.0);
    // One past the last index gives null rather than wrapping round to the oldest packet.
    EXPECT_EQ(recorder.packetByIndex(21), nullptr);
}

TEST(BlackBoxRecorder, TheRingHoldsOneLessThanItsCapacityOrWhatTheBufferHolds) {
    struct Case {
        const char* tag;
        int kept;
    };
    // 100000 bytes give 1388 index records: "basc" is limited by the index, "acft" (161
    // bytes a packet) by the buffer.
    for (const Case c : {Case{"basc", 1387}, Case{"acft", 621}}) {
        CBlackBoxRecorder recorder(nullptr, 100000);
        // 100000 / 72 = 1388.9, cut to 1388 index records.
        EXPECT_EQ(recorder.capacity(), 1388);
        const int total = 3000;
        for (int i = 0; i < total; ++i) {
            // Made into a string so that the text is compared and not the two pointers.
            if (std::string(c.tag) == "acft")
                recorder.addPacket(aircraft(i), i * 100);
            else
                recorder.addPacket(basic(i), i * 100);
        }
        EXPECT_EQ(recorder.packetCount(), c.kept) << c.tag;
        // Index 0 is the oldest packet still held: 3000 - 1387 = 1613 for "basc" and 3000 - 621 =
        // 2379 for "acft".
        EXPECT_DOUBLE_EQ(latitudeOf(recorder.packetByIndex(0)), total - c.kept) << c.tag;
        EXPECT_DOUBLE_EQ(latitudeOf(recorder.packetByIndex(c.kept - 1)), total - 1) << c.tag;
        // Duration runs from the oldest packet kept, not from the first one added: 1386 * 100 =
        // 138600 ms for "basc".
        EXPECT_EQ(recorder.duration(), (c.kept - 1) * 100) << c.tag;
    }
}

TEST(BlackBoxRecorder, AGrowableRecorderKeepsEverything) {
    // A size of 0 asks for a recorder that grows instead of dropping its oldest packets.
    CBlackBoxRecorder recorder(nullptr, 0);
    EXPECT_TRUE(recorder.growable());
    fillBasic(recorder, 3000);
    EXPECT_EQ(recorder.packetCount(), 3000);
    EXPECT_GT(recorder.bufferSize(), 100000);
    // Packet 1387 is the first that a fixed 100000-byte ring could only take by dropping packet 0;
    // here both must still be there after the buffer has grown.
    for (int i : {0, 1387, 2999}) EXPECT_DOUBLE_EQ(latitudeOf(recorder.packetByIndex(i)), i);
}

TEST(BlackBoxRecorder, ReplayAtSpeedEightEndsAnEighthOfTheWayIn) {
    CBlackBoxRecorder recorder(nullptr, 100000);
    fillBasic(recorder, 101);  // 10 s
    recorder.toStart();
    // The first press starts at speed 1 and each further one doubles it: 1, 2, 4, 8.
    for (int press = 0; press < 4; ++press) recorder.play();
    EXPECT_EQ(recorder.getSpeed(), 8);
    int elapsed = 0, frame = 0;
    std::unique_ptr<CBlackBoxEntry> packet;
    // The limit on elapsed ends the loop if the position never reaches the end.
    while (recorder.position() < recorder.duration() && elapsed < 5000) {
        // Taking the difference of two rounded-down times gives steps of 16, 17 and 17 ms, which
        // add up to exactly 50 ms after three frames, so rounding errors do not pile up.
        const int step = (frame + 1) * 1000 / 60 - frame * 1000 / 60;
        ++frame;
        elapsed += step;
        packet = recorder.advance(step);
    }
    // 10000 ms at speed 8 take 1250 ms, give or take one frame.
    EXPECT_NEAR(elapsed, 1250, 17);
    // End mode 0 holds the newest packet while still playing.
    packet = recorder.advance(17);
    EXPECT_TRUE(recorder.isPlaying());
    ASSERT_NE(packet, nullptr);
    EXPECT_DOUBLE_EQ(latitudeOf(packet), 100.0);
    EXPECT_DOUBLE_EQ(recorder.getProgress(), 1.0);

    // The first rewind during fast forward turns round at speed 1; it does not keep the 8.
    recorder.rewind();
    EXPECT_EQ(recorder.getSpeed(), 1);
    for (int i = 0; i < 3; ++i) recorder.rewind();
    // At speed 1, 200 steps of 17 ms would cover only 3400 of the 10000 ms, so reaching 0 also
    // proves that the three extra presses sped the rewind up.
    for (int i = 0; i < 200 && recorder.isPlaying(); ++i) recorder.advance(17);
    // The two ends differ in mode 0: replay keeps playing at the newest packet but pauses at the
    // oldest.
    EXPECT_TRUE(recorder.isPaused());
    EXPECT_EQ(recorder.position(), 0);
}

TEST(BlackBoxRecorder, EndModesLoopAndTurnAround) {
    struct Case {
        int endMode;
        bool forward;
        std::int32_t step;
        std::int32_t position;
        int mode;
    };
    // A 1 s recording played from 900 ms by 300 ms, or back from 100 ms by 300 ms.
    const Case cases[] = {
        {0, true, 300, 1000, CBlackBoxRecorder::kPlayingForward},
        {1, true, 300, 200, CBlackBoxRecorder::kPlayingForward},
        {2, true, 300, 1000, CBlackBoxRecorder::kPlayingBackward},
        {3, false, 300, 200, CBlackBoxRecorder::kPlayingForward},
        {1, false, 300, 800, CBlackBoxRecorder::kPlayingBackward},
        {2, false, 300, 0, CBlackBoxRecorder::kPlayingBackward},
    };
    // Mode 1 wraps: 900 + 300 = 1200 becomes 200, and 100 - 300 = -200 becomes 800. Mode 2 stops
    // at 1000 and turns backward, yet stays at 0, still playing backward, when it meets the start.
    // Mode 3 turns at the start and carries the overshoot on, so -200 becomes 200 going forward.
    for (const Case& c : cases) {
        CBlackBoxRecorder recorder(nullptr, 100000);
        fillBasic(recorder, 11);
        recorder.setEndMode(c.endMode);
        recorder.toStart();
        if (c.forward) {
            recorder.advance(0);
            recorder.play();
            recorder.advance(900);
        } else {
            // Going backward needs a position to come from, so this plays to 100 ms first and
            // turns round there.
            recorder.play();
            recorder.advance(100);
            recorder.rewind();
        }
        recorder.advance(c.step);
        EXPECT_EQ(recorder.position(), c.position) << c.endMode << c.forward;
        EXPECT_EQ(recorder.mode(), c.mode) << c.endMode << c.forward;
    }
}

TEST(BlackBoxRecorder, InterpolatesBetweenTheTwoPacketsAroundThePosition) {
    CBlackBoxRecorder recorder(nullptr, 100000);
    fillBasic(recorder, 3);
    struct Case {
        std::int32_t position;
        double latitude;
    };
    // Packets lie at 0, 100 and 200 ms with latitudes 0, 1 and 2, so 25 ms is a quarter of the way
    // and gives 0.25. A time past the end holds the last packet, while one before the start gives
    // null.
    for (const Case c : {Case{0, 0.0}, Case{100, 1.0}, Case{25, 0.25}, Case{150, 1.5}, Case{200, 2.0},
                         Case{5000, 2.0}}) {
        const auto packet = recorder.packetAt(c.position);
        ASSERT_NE(packet, nullptr) << c.position;
        EXPECT_TRUE(packet->hasTag("basc"));
        EXPECT_NEAR(latitudeOf(packet), c.latitude, 1e-6) << c.position;
        EXPECT_NEAR(static_cast<const CBlackBoxBasicEntry&>(*packet).position.altitude, 1000.0 + c.latitude, 1e-6);
    }
    EXPECT_EQ(recorder.packetAt(-1), nullptr);
}

TEST(BlackBoxRecorder, AnglesAndLongitudeTakeTheShortWayRound) {
    const double degree = kRecorderPi / 180.0;
    struct Case {
        double from, to, half;
    };
    // Yaw across north, roll across its sign; the halfway point lies between, not opposite.
    const Case cases[] = {{359 * degree, 1 * degree, 0.0}, {1 * degree, 359 * degree, 0.0},
                          {179 * degree, -179 * degree, 180 * degree}, {10 * degree, 30 * degree, 20 * degree}};
    for (const Case& c : cases) {
        CBlackBoxBasicEntry first = basic(0, c.from), second = basic(1, c.to), mid;
        mid.interpolate(first, second, 0.5f);
        // Angles are compared up to whole turns, since 0 and 360 degrees are the same heading. A
        // plain average of 359 and 1 would give 180 and fail.
        EXPECT_NEAR(std::remainder(mid.orientation.y - c.half, 2 * kRecorderPi), 0.0, 1e-6) << c.from << " " << c.to;
    }
    CBlackBoxBasicEntry east = basic(0), west = basic(0), mid;
    // Longitudes are in arc seconds, with the date line at 180 * 3600 = 648000. The two points are
    // 20 apart across it, so a quarter of the way is 5 further on, at 647995; going the long way
    // round would pass near 0.
    east.position.longitude = 647990.0;  // just east of the date line's west side
    west.position.longitude = -647990.0;
    mid.interpolate(east, west, 0.25f);
    EXPECT_NEAR(std::fabs(mid.position.longitude.value), 647995.0, 1e-6);
}

TEST(BlackBoxRecorder, ShortRecordingsAndRepeatedButtons) {
    CBlackBoxRecorder recorder(nullptr, 100000);
    recorder.play();
    EXPECT_TRUE(recorder.isStopped());  // nothing to play
    recorder.addPacket(basic(1), 0);
    recorder.play();
    EXPECT_EQ(recorder.advance(16), nullptr);  // one packet: nothing to replay
    // Asking for a frame that cannot be made pauses the replay, and the next play therefore starts
    // again at speed 1.
    EXPECT_TRUE(recorder.isPaused());
    recorder.play();
    recorder.play();
    EXPECT_EQ(recorder.getSpeed(), 2);
    recorder.pause();
    // A second pause must not act as a toggle and resume the replay.
    recorder.pause();
    EXPECT_TRUE(recorder.isPaused());
    EXPECT_EQ(recorder.getSpeed(), 1);
}

TEST(BlackBoxRecorder, AFileRoundTripGivesTheSamePackets) {
    CBlackBoxRecorder recorder(nullptr, 50000);
    // Times start at 1000 so that a recording which does not begin at 0 makes the trip too.
    for (int i = 0; i < 40; ++i) recorder.addPacket(aircraft(i * 0.5), 1000 + i * 100);
    // Recordings go to this folder. If an earlier test has made it, the call returns false and
    // does no harm.
    std::filesystem::create_directory("path");
    ASSERT_TRUE(recorder.save("TRIP.BBR"));
    CBlackBoxRecorder back(nullptr, 100000);
    ASSERT_TRUE(back.load("TRIP.BBR"));
    // Loading takes over the sizes in the file: 50000 / 72 = 694 records, not the 1388 this
    // recorder was built with.
    EXPECT_EQ(back.capacity(), recorder.capacity());
    EXPECT_EQ(back.bufferSize(), 50000);
    EXPECT_EQ(back.packetCount(), 40);
    EXPECT_EQ(packetsText(back), packetsText(recorder));
    const auto packet = back.packetByIndex(7);
    // Checked before the cast below, which does not check the type itself.
    ASSERT_TRUE(packet->hasTag("acft"));
    const auto& a = static_cast<const CBlackBoxAircraftEntry&>(*packet);
    const CBlackBoxAircraftEntry want = aircraft(3.5);
    // Exact comparison on purpose: the text form must carry enough digits to give back the same
    // number, even for values such as -0.02 that have no exact binary form.
    EXPECT_EQ(a.position.latitude, want.position.latitude);
    EXPECT_EQ(a.position.longitude.value, want.position.longitude.value);
    EXPECT_EQ(a.position.reserved, 0);
    EXPECT_EQ(a.secondPosition.altitude, want.secondPosition.altitude);
    EXPECT_EQ(a.angularVelocity.y, want.angularVelocity.y);
    EXPECT_EQ(a.throttle, want.throttle);
    EXPECT_EQ(a.rudder, want.rudder);
    EXPECT_FALSE(back.load("MISSING.BBR"));
    EXPECT_FALSE(CBlackBoxRecorder(nullptr, 1000).save(nullptr));
}

// A save cut short (here by a full disk; a kill does the same) keeps the recording that was
// there: the file is replaced whole or not at all.
TEST(BlackBoxRecorder, ASaveThatCannotFinishKeepsTheFileBefore) {
    std::filesystem::create_directory("path");
    CBlackBoxRecorder first(nullptr, 50000);
    for (int i = 0; i < 10; ++i) first.addPacket(aircraft(i), 1000 + i * 100);
    ASSERT_TRUE(first.save("KEPT.BBR"));
    const std::string before = readDiskFile("path/KEPT.BBR");
    ASSERT_FALSE(before.empty());

    CBlackBoxRecorder longer(nullptr, 50000);
    for (int i = 0; i < 80; ++i) longer.addPacket(aircraft(i * 0.25), 1000 + i * 100);
    // The disk is given the size of the 10-packet file, too little for 80 packets, so the save has
    // to run out of room partway.
    const int saved = childprocess::runOnAFullDisk(before.size(), [&] { return longer.save("KEPT.BBR") ? 1 : 0; });
    EXPECT_EQ(saved, 0) << "the failed save is reported";
    EXPECT_EQ(readDiskFile("path/KEPT.BBR"), before);
    CBlackBoxRecorder back(nullptr, 100000);
    ASSERT_TRUE(back.load("KEPT.BBR"));
    EXPECT_EQ(back.packetCount(), 10);
}

TEST(BlackBoxRecorder, ARecordingFileThatDoesNotHoldTogetherIsRefused) {
    // A packet is its tag, the position with its reserved field, the three angles and the time.
    const std::string onePacket = "basc\n1.0,2.0,3.0,0\n0.1,0.2,0.3\n100\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // The three header lines are packet count, capacity and buffer size. Five packets in a ring of
    // capacity 5 are refused because such a ring holds only four.
    const Case cases[] = {
        {"no capacity", "1\n0\n100000\n" + onePacket},
        {"a buffer smaller than a packet", "1\n20\n100\n" + onePacket},
        {"a buffer beyond reason", "1\n1388\n2000000000\n" + onePacket},
        {"more records than the buffer", "1\n90000000\n100000\n" + onePacket},
        {"more packets than the ring", "5\n5\n100000\n" + onePacket},
        {"a negative count", "-1\n1388\n100000\n"},
        {"an unknown packet tag", "2\n1388\n100000\n" + onePacket + "zzzz\n1\n"},
        {"fewer packets than counted", "3\n1388\n100000\n" + onePacket},
    };
    for (const Case& c : cases) {
        CBlackBoxRecorder recorder(nullptr, 100000);
        EXPECT_FALSE(readText(recorder, c.text)) << c.what;
        // A refused file leaves nothing behind, even where its first packet was sound and the
        // fault came later.
        EXPECT_EQ(recorder.packetCount(), 0) << c.what;
    }
    // The same packet under a sound header is accepted, so the refusals above come from what each
    // case changed.
    CBlackBoxRecorder recorder(nullptr, 100000);
    EXPECT_TRUE(readText(recorder, "1\n1388\n100000\n" + onePacket));
    EXPECT_EQ(recorder.packetCount(), 1);
}

TEST(BlackBoxRecorder, SizingForADurationAndReset) {
    CBlackBoxRecorder recorder(nullptr, 100000);
    recorder.setRate(5);
    recorder.allocateForDuration(60, "acft");
    // 60 s at 5 packets a second are 300 packets of 176 bytes, 52800 bytes in all.
    EXPECT_EQ(recorder.bufferSize(), 60 * 176 * 5);
    EXPECT_EQ(recorder.capacity(), 300);
    fillBasic(recorder, 10);
    recorder.play();
    recorder.reset();
    EXPECT_TRUE(recorder.isStopped());
    EXPECT_EQ(recorder.packetCount(), 0);
    EXPECT_EQ(recorder.rate(), 10);
    // Reset keeps the buffer but counts its index records afresh: 52800 / 72 gives 733 in place of
    // 300, and the rate is back at 10.
    EXPECT_EQ(recorder.capacity(), 60 * 176 * 5 / 72);
}

TEST(BlackBoxRecorder, AnEventPairReplaysAsABareEvent) {
    CBlackBoxRecorder recorder(nullptr, 10000);
    CBlackBoxEventEntry event;
    event.code = 42;
    recorder.addPacket(event, 0);
    recorder.addPacket(event, 100);
    // Between two events the replay gives an event packet with code 0, so an event's code comes up
    // only at that event's own time and is not repeated in between.
    const auto between = recorder.packetAt(50);
    ASSERT_TRUE(between && between->hasTag("evnt"));
    EXPECT_EQ(static_cast<const CBlackBoxEventEntry&>(*between).code, 0);
    EXPECT_EQ(static_cast<const CBlackBoxEventEntry&>(*recorder.packetAt(100)).code, 42);
}

}  // namespace
