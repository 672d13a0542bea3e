/*
 * Calls the math, date, time, memory and library entries through the host table, as a plug-in
 * does, by casting a slot to its function type and passing flat records. Most geometry checks are
 * round trips, where the output of one entry is fed to its inverse. The clock tests write to the
 * live situation that the fixture provides. Tests that change a global or force a field save the
 * old value and put it back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/math/units.h"
#include "sdk/testing/hostapi_testing.h"

namespace {

class MathEntriesTest : public HostApiSituationTest {};

TEST_F(MathEntriesTest, DegreeWrapsFoldIntoTheirHalfOpenRanges) {
    // The upper bound of each range folds to the lower one: 360 gives 0 and 180 gives -180, while
    // -180 stays. 725 loses two turns and gives 5.
    const struct {
        int index;
        float angle;
        float expected;
    } cases[] = {
        {kHostWrap360, -30.0f, 330.0f}, {kHostWrap360, 360.0f, 0.0f},   {kHostWrap360, 725.0f, 5.0f},
        {kHostWrap180, 180.0f, -180.0f}, {kHostWrap180, 190.0f, -170.0f}, {kHostWrap180, -180.0f, -180.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(entry<ZylWrapDegreesFn>(c.index)(c.angle), c.expected) << c.index << " " << c.angle;
}

TEST_F(MathEntriesTest, RadianWrapsAlsoFoldAnAngleOfManyTurnsWithoutEndingTheProgram) {
    EXPECT_NEAR(entry<ZylWrapRadiansFn>(kHostWrapTwoPi)(-1.0f), TWO_PI - 1.0, 1e-6);
    // 4 radians is past pi, so one turn comes off: 4 - 6.283 = -2.283.
    EXPECT_NEAR(entry<ZylWrapRadiansFn>(kHostWrapPi)(4.0f), 4.0 - TWO_PI, 1e-6);
    // About 157.58 radians, beyond the ten-turn limit of 62.83, so this takes the fmod path. A
    // float of that size is exact to only about 0.00001, hence the wider tolerance below.
    const float many = static_cast<float>(25.0 * TWO_PI + 0.5);
    const double folded = entry<ZylWrapRadiansFn>(kHostWrapPi)(many);
    EXPECT_NEAR(folded, 0.5, 1e-4);
    // A NaN is turned into 0 before the wrap sees it.
    EXPECT_EQ(entry<ZylWrapRadiansFn>(kHostWrapTwoPi)(NAN), 0.0);
}

TEST_F(MathEntriesTest, PolarFromAToBLeadsFromABackToB) {
    // Angles are in arc-seconds: 162000 is 45 degrees. b lies 1800 (half a degree) north and 2500
    // east, at the same altitude, so the course must fall in the first quadrant.
    const SDLLPosition a{162000.0, 400000.0, 1500.0};
    const SDLLPosition b{163800.0, 402500.0, 1500.0};
    SDLLPolar polar{};
    EXPECT_EQ(entry<ZylGreatCirclePolarFn>(kHostGreatCirclePolar)(&polar, &a, &b), &polar);
    EXPECT_NEAR(polar.distance, entry<ZylGreatCircleDistanceFn>(kHostGreatCircleDistance)(&a, &b), 1.0);
    EXPECT_GT(polar.course, 0.0);  // north-east
    EXPECT_LT(polar.course, TWO_PI / 4);
    SDLLPosition back{};
    EXPECT_EQ(entry<ZylGreatCirclePositionFn>(kHostGreatCirclePosition)(&back, &a, &polar), &back);
    EXPECT_NEAR(back.latitude, b.latitude, 0.01);
    EXPECT_NEAR(back.longitude, b.longitude, 0.01);
    EXPECT_NEAR(back.altitude, b.altitude, 0.01);

    // Pitch is first: a place above comes back with a pitch below 0 and a higher altitude.
    const SDLLPosition above{163800.0, 402500.0, 9500.0};
    entry<ZylGreatCirclePolarFn>(kHostGreatCirclePolar)(&polar, &a, &above);
    EXPECT_LT(polar.pitch, 0.0);
    // back still holds the altitude of 1500 from the round trip above, so a value over 9000 can
    // only come from this call.
    entry<ZylGreatCirclePositionFn>(kHostGreatCirclePosition)(&back, &a, &polar);
    EXPECT_GT(back.altitude, 9000.0);

    EXPECT_EQ(entry<ZylGreatCircleDistanceFn>(kHostGreatCircleDistance)(&a, &a), 0.0);
}

TEST_F(MathEntriesTest, VectorsMovePositionsAndPositionsDifferAsVectorsFromTheSecondToTheFirst) {
    const SDLLPosition b{162000.0, 400000.0, 100.0};
    const SDLLPosition a{162060.0, 400000.0, 600.0};  // one arc-minute north, 500 ft up
    SDLLVector v{};
    // The axes show here: x is east, y is up and z is north, in feet. One arc-minute of latitude
    // is about 6076 ft; the tolerance of 20 allows for the earth radius in use.
    EXPECT_EQ(entry<ZylSubtractPositionFn>(kHostSubtractPosition)(&v, &a, &b), &v);
    EXPECT_NEAR(v.x, 0.0, 1e-6);
    EXPECT_NEAR(v.y, 500.0, 1e-9);
    EXPECT_NEAR(v.z, 6076.0, 20.0);

    SDLLPosition moved{};
    EXPECT_EQ(entry<ZylMovePositionFn>(kHostAddVector)(&moved, &b, &v), &moved);
    EXPECT_NEAR(moved.latitude, a.latitude, 0.01);
    EXPECT_NEAR(moved.altitude, a.altitude, 1e-6);
    SDLLPosition again{};
    entry<ZylMovePositionFn>(kHostSubtractVector)(&again, &moved, &v);
    EXPECT_NEAR(again.latitude, b.latitude, 0.01);

    // Positions come in through the host's longitude rule.
    const SDLLPosition west{0.0, -10.0, 0.0};
    const SDLLVector none{};
    // A zero vector leaves only the conversion of the position to be seen.
    entry<ZylMovePositionFn>(kHostAddVector)(&moved, &west, &none);
    EXPECT_NEAR(moved.longitude, 1296000.0 - 10.0, 1e-6);
}

TEST_F(MathEntriesTest, AdvanceTimeCarriesIntoTheNextDayAndLosesIt) {
    // The cases cover a carry through every field past midnight, a fraction alone, and whole
    // seconds that carry into the hour: 10:59:30 plus 90 s is 11:01:00.
    const struct {
        SDLLTime from;
        float seconds;
        SDLLTime expected;
    } cases[] = {
        {{23, 59, 59, 500}, 1.75f, {0, 0, 1, 250}},
        {{10, 0, 0, 0}, 0.5f, {10, 0, 0, 500}},
        {{10, 59, 30, 0}, 90.0f, {11, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        // The entry rewrites its record in place and the cases are const, so each run works on a
        // copy.
        SDLLTime t = c.from;
        entry<ZylAdvanceTimeFn>(kHostAdvanceTime)(&t, c.seconds);
        EXPECT_EQ(t.hour, c.expected.hour) << c.from.hour;
        EXPECT_EQ(t.minute, c.expected.minute) << c.from.hour;
        EXPECT_EQ(t.second, c.expected.second) << c.from.hour;
        EXPECT_EQ(t.millisecond, c.expected.millisecond) << c.from.hour;
    }
}

TEST_F(MathEntriesTest, DateAndTimeSettersEachKeepTheOtherHalf) {
    entry<ZylSetDateFn>(kHostSetDate)(7, 4, 2001);
    // The time is set after the date, so reading 7/4/2001 back shows that the time setter kept it.
    entry<ZylSetTimeFn>(kHostSetTime)(9, 5, 3, 250);
    SDLLDate date{};
    EXPECT_EQ(entry<ZylGetDateFn>(kHostGetDate)(&date), &date);
    EXPECT_EQ(date.month, 7);
    EXPECT_EQ(date.day, 4);
    EXPECT_EQ(date.year, 2001);
    SDLLTime time{};
    EXPECT_EQ(entry<ZylGetTimeFn>(kHostGetTime)(&time), &time);
    EXPECT_EQ(time.hour, 9);
    EXPECT_EQ(time.minute, 5);
    EXPECT_EQ(time.second, 3);
    EXPECT_EQ(time.millisecond, 250);
}

TEST_F(MathEntriesTest, TimeOfDayNamesTheSituationsDayPhase) {
    // 1 is the sun above the horizon (noon); 3 the sun 20 degrees or more below (-30).
    const struct {
        std::int32_t phase;
        // Phase 7 lies outside the known range and must read as 2, like phase 1.
        std::int32_t code;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 2}};
    // Writing the field pins the phase without moving the clock. The old value goes back after the
    // loop.
    const std::int32_t kept = situation->dayPhase;
    for (const auto& c : cases) {
        situation->dayPhase = c.phase;
        EXPECT_EQ(entry<ZylGetTimeOfDayFn>(kHostGetTimeOfDay)(), c.code) << c.phase;
    }
    situation->dayPhase = kept;
}

TEST_F(MathEntriesTest, TimeOfDayFollowsTheSunAsTheClockIsSet) {
    // Close to the equinox, the sun is well up at noon and far down at midnight for all but high
    // latitudes.
    entry<ZylSetDateFn>(kHostSetDate)(3, 21, 2004);
    entry<ZylSetTimeFn>(kHostSetTime)(12, 0, 0, 0);
    EXPECT_EQ(entry<ZylGetTimeOfDayFn>(kHostGetTimeOfDay)(), 2);
    entry<ZylSetTimeFn>(kHostSetTime)(0, 0, 0, 0);
    EXPECT_EQ(entry<ZylGetTimeOfDayFn>(kHostGetTimeOfDay)(), 4);
}

void* refusingAllocator(std::size_t) { return nullptr; }

TEST_F(MathEntriesTest, ClearedBlocksAreZeroAndAFailedAllocationAnswersNull) {
    auto* block = static_cast<unsigned char*>(entry<ZylAllocateClearedBlockFn>(kHostAllocateClearedBlock)(64));
    // ASSERT, not EXPECT: the loop below would read through a null pointer.
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0) << i;
    entry<ZylFreeBlockFn>(kHostFreeBlock)(block);

    // The allocator is a global, so it must be restored. The check in between is an EXPECT, which
    // lets the restoring line run even when it fails.
    void* (*const kept)(std::size_t) = hostBlockAllocator;
    hostBlockAllocator = refusingAllocator;
    EXPECT_EQ(entry<ZylAllocateClearedBlockFn>(kHostAllocateClearedBlock)(1024), nullptr);
    hostBlockAllocator = kept;
}

TEST_F(MathEntriesTest, LibraryEntriesAnswerNullOrZeroForWhatIsNotThere) {
    EXPECT_EQ(entry<ZylLoadLibraryFileFn>(kHostLoadLibraryFile)(nullptr), nullptr);
    EXPECT_EQ(entry<ZylLoadLibraryFileFn>(kHostLoadLibraryFile)("modules\\pc\\absent"), nullptr);
    // A name that climbs out of its folder must answer null, like one that is absent.
    EXPECT_EQ(entry<ZylLoadLibraryFileFn>(kHostLoadLibraryFile)("..\\..\\lib\\libc"), nullptr);
    EXPECT_EQ(entry<ZylGetLibraryProcFn>(kHostGetLibraryProc)(nullptr, "DLLInit"), nullptr);
    EXPECT_EQ(entry<ZylFreeLibraryFileFn>(kHostFreeLibraryFile)(nullptr), 0);
}

}  // namespace
