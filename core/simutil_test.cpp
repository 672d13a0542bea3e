/*
 * Checks the shared numeric, list, hold-flag, sound and effect helpers against worked values. Most
 * cases call a helper directly and compare its result, and where a helper updates a value through
 * a pointer, some check that value as well. The sound cases install a fake engine that logs each
 * call and a fake subsystem whose on/off state the test sets, so both the answers and the engine
 * traffic can be compared. Fatal paths are checked together with their message.
 */
#include "core/simutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/fatal_testing.h"
#include "core/sound/soundhandles.h"
#include "core/subsystems/subsystem.h"
#include "platform/random.h"

namespace {

TEST(Random, HelpersFollowTheWindowsGenerator) {
    // x = x * 214013 + 2531011, bits 16..30: seed 1 gives 41, 18467, 6334.
    platform::seedRandom(1);
    // Each helper uses up one draw, so the order of these three lines matters. The second gives 2
    // * 18467 / 32767 - 1, about 0.127, and the third about 11.93.
    EXPECT_EQ(randomUnit(), 41.0f / 32767.0f);
    EXPECT_EQ(randomSigned(), 2.0f * 18467.0f / 32767.0f - 1.0f);
    EXPECT_EQ(randomRange(10.0f, 20.0f), 10.0f + 6334.0f / 32767.0f * 10.0f);
    platform::seedRandom(12345);
    std::uint32_t x = 12345;
    for (int i = 0; i < 5; ++i) {
        // The product is meant to wrap at 32 bits, which is defined for unsigned numbers; a signed
        // x would overflow.
        x = x * 214013u + 2531011u;
        EXPECT_EQ(platform::nextRandom(), static_cast<int>((x >> 16) & 0x7FFF));
    }
}

TEST(Wrap, DegreeWraps) {
    // Each input has its expected value in both ranges. For example, -720.5 plus three turns is
    // 359.5, and the same direction is -0.5 in the signed range.
    struct Case {
        double in, w360, w180;
    } cases[] = {
        {720, 0, 0}, {-30, 330, -30}, {360, 0, 0}, {190, 190, -170}, {-720.5, 359.5, -0.5}, {0, 0, 0}, {45, 45, 45},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(wrap360(c.in), c.w360) << c.in;
        EXPECT_FLOAT_EQ(wrap360f(static_cast<float>(c.in)), static_cast<float>(c.w360)) << c.in;
        EXPECT_DOUBLE_EQ(wrap180(c.in), c.w180) << c.in;
        EXPECT_FLOAT_EQ(wrap180f(static_cast<float>(c.in)), static_cast<float>(c.w180)) << c.in;
    }
    // The upper bound is excluded, so a full turn either way is 0. The remainder operator alone
    // would leave -30 negative, where 330 is wanted.
    EXPECT_EQ(wrap360i(-360), 0);
    EXPECT_EQ(wrap360i(360), 0);
    EXPECT_EQ(wrap360i(-30), 330);
    EXPECT_EQ(wrap360i(725), 5);
}

TEST(Wrap, RadianWraps) {
    EXPECT_DOUBLE_EQ(wrapPi(7.0), 7.0 - TWO_PI);
    EXPECT_DOUBLE_EQ(wrapPi(-4.0), -4.0 + TWO_PI);
    EXPECT_DOUBLE_EQ(wrapTwoPi(-1.0), TWO_PI - 1.0);
    EXPECT_DOUBLE_EQ(wrapTwoPi(13.0), 13.0 - 2 * TWO_PI);
    // The message shows the angle with pi already added, 100 + 3.141593, while wrapTwoPi reports
    // its input as given. Ten turns are about 62.83, so -63 is just beyond the limit.
    EXPECT_FATAL(wrapPi(100.0), "Angle 103.141593 is too big!");
    EXPECT_FATAL(wrapTwoPi(-63.0), "Angle -63.000000 is too big!");
    // A NaN compares unequal even to itself, so the check needs isnan.
    EXPECT_TRUE(std::isnan(wrapPi(std::nan(""))));  // ends, and stays not a number
}

TEST(Filters, LagFilters) {
    float f = 0.0f;
    // rate * dt is 2 here, more than the whole way, so the value stops at the target and does not
    // overshoot to 20.
    EXPECT_EQ(lagFilter(10.0f, 10.0f, &f, 0.2f), 10.0f);
    f = 0.0f;
    // A tenth of the remaining way is covered: 0 + (10 - 0) * 1 * 0.1 = 1.
    EXPECT_FLOAT_EQ(lagFilter(10.0f, 1.0f, &f, 0.1f), 1.0f);
    EXPECT_FLOAT_EQ(f, 1.0f);
    f = 3.0f;
    // A rate of zero jumps to the target and does not hold the value still.
    EXPECT_EQ(lagFilter(10.0f, 0.0f, &f, 0.1f), 10.0f);
    double d = 0.0;
    EXPECT_DOUBLE_EQ(lagFilterDouble(10.0, 1.0, &d, 0.1), 1.0);
    double a = 350.0;
    // The shorter way from 350 to 10 is +20. Half of it gives 360, which is returned as 0.
    EXPECT_DOUBLE_EQ(lagFilterAngle(10.0, 1.0, &a, 0.5), 0.0);  // through north
    a = 350.0;
    // The step is capped at the full way again, and the target 370 comes back wrapped as 10.
    EXPECT_DOUBLE_EQ(lagFilterAngle(370.0, 5.0, &a, 0.5), 10.0);
}

TEST(Filters, RateLimiters) {
    float f = 0.0f;
    // The rate is larger than dt, so the step is 0.1 * 2 = 0.2.
    EXPECT_FLOAT_EQ(rateLimit(10.0f, 2.0f, &f, 0.1f), 0.2f);
    f = 0.0f;
    EXPECT_FLOAT_EQ(rateLimit(10.0f, 0.05f, &f, 0.1f), 0.01f);  // the step is dt * dt here
    f = 0.0f;
    // The same input as above moves half as far, because the plain limiter keeps the small rate:
    // 0.05 * 0.1.
    EXPECT_FLOAT_EQ(rateLimitPlain(10.0f, 0.05f, &f, 0.1f), 0.005f);
    f = 0.0f;
    EXPECT_FLOAT_EQ(rateLimitPlain(-10.0f, 2.0f, &f, 0.1f), -0.2f);
    f = 9.9f;
    EXPECT_EQ(rateLimitPlain(10.0f, 2.0f, &f, 0.1f), 10.0f);  // closer than a step: snaps
    f = 5.0f;
    // As with the lag filter, a zero rate goes straight to the target.
    EXPECT_EQ(rateLimit(10.0f, 0.0f, &f, 0.1f), 10.0f);
    double d = 0.0;
    EXPECT_DOUBLE_EQ(rateLimitDouble(10.0, 0.05, &d, 0.1), 0.1 * 0.1);
    d = 0.0;
    EXPECT_DOUBLE_EQ(rateLimitPlainDouble(10.0, 0.05, &d, 0.1), 0.05 * 0.1);
    EXPECT_DOUBLE_EQ(d, 0.005);
}

TEST(Numbers, Helpers) {
    // At factor 0.5 the linear and squared parts weigh the same, 0.5 * 2 + 0.5 * 4 = 3, and the
    // input's sign is put back to give -3.
    EXPECT_DOUBLE_EQ(expoCurve(0.5, -2.0), -(0.5 * 2 + 0.5 * 4));
    EXPECT_EQ(powerOfTen(3), 1000.0);
    // A negative exponent gives 1, not a fraction.
    EXPECT_EQ(powerOfTen(-2), 1.0);
    EXPECT_EQ(powerOfTenInt(0), 1);
    EXPECT_EQ(powerOfTenInt(4), 10000);
    EXPECT_DOUBLE_EQ(roundToDecimals(1.2345, 2), 1.23);
    EXPECT_DOUBLE_EQ(roundToDecimals(1.235, 1), 1.2);
    double v = 15;
    roundUpToStep(&v, 10);
    EXPECT_EQ(v, 20);
    // A value already on a multiple moves on to the next one, so 20 becomes 30.
    roundUpToStep(&v, 10);
    EXPECT_EQ(v, 30);
    v = 7;
    roundUpToStep(&v, 0);  // no step: left alone
    EXPECT_EQ(v, 7);
    v = 2147483647.0;
    // The result is one past the largest 32-bit integer, so the sum has to be formed in double.
    roundUpToStep(&v, 1);
    EXPECT_EQ(v, 2147483648.0);
    v = -2147483648.0;
    // Dividing by -1 gives 2147483648; the next multiple is 2147483649 * -1, so a negative step
    // moves the value down.
    roundUpToStep(&v, -1);  // the quotient does not fit in 32 bits
    EXPECT_EQ(v, -2147483649.0);
    // Position 0 is the units digit, and positions beyond the number read as 0.
    EXPECT_EQ(decimalDigit(12345, 0), 5u);
    EXPECT_EQ(decimalDigit(12345, 3), 2u);
    EXPECT_EQ(decimalDigit(12345, 7), 0u);
    unsigned n = 12345;
    EXPECT_EQ(setDecimalDigit(&n, 2, 9), 3u);
    EXPECT_EQ(n, 12945u);
    // Only 17 mod 10 = 7 is stored, so no carry reaches the tens digit.
    EXPECT_EQ(setDecimalDigit(&n, 0, 17), 5u);
    EXPECT_EQ(n, 12947u);
    EXPECT_DOUBLE_EQ(scaledRatio(3, 4, 8), 6);
}

TEST(Numbers, LimitLargestComponent) {
    SVector v(3, 4, 12);
    // The largest component 12 is brought to 6, and the others shrink by the same factor 0.5,
    // which keeps the direction.
    EXPECT_TRUE(limitLargestComponent(v, 6));
    EXPECT_DOUBLE_EQ(v.x, 1.5);
    EXPECT_DOUBLE_EQ(v.y, 2);
    EXPECT_DOUBLE_EQ(v.z, 6);
    SVector w(-100, 1, 2);  // the largest signed component is 2
    EXPECT_FALSE(limitLargestComponent(w, 6));
    EXPECT_EQ(w.x, -100);
}

TEST(AirData, StandardDayLeavesDensityCorrectionAlone) {
    EXPECT_NEAR(pressureAltitudeInHg(0.0, 29.92), 0.0, 20.0);
    // The offset is simply added to the altitude found from the pressure.
    EXPECT_NEAR(pressureAltitudeInHg(100.0, 29.92), pressureAltitudeInHg(0.0, 29.92) + 100.0, 1e-9);
    EXPECT_NEAR(densityAltitudeF(59.0, 0.0), 0.0, 50.0);
    EXPECT_GT(densityAltitudeF(100.0, 0.0), 2000.0);
    // With a last argument of 0 the value comes back exactly, even at an altitude of 5000.
    EXPECT_EQ(densityCorrected(123.0, 520.0, 5000.0, 0.0), 123.0);
}

TEST(IntSet, CopiesAreDeep) {
    IntSet a(4);
    a.items[0] = 7;
    a.items[1] = 9;
    // The items are written directly, so count has to be set by hand.
    a.count = 2;
    IntSet* b = a.clone();
    EXPECT_EQ(b->capacity, 4);
    EXPECT_EQ(b->count, 2);
    // Each set needs its own array, because the clone is deleted below while a is still in use.
    EXPECT_NE(b->items, a.items);
    EXPECT_EQ(b->items[1], 9);
    delete b;
    IntSet empty(0);
    EXPECT_EQ(empty.items, nullptr);
    // The target has no array yet, so assign must provide one before it copies.
    empty.assign(a);
    EXPECT_EQ(empty.items[0], 7);
    IntSet none(-3);
    EXPECT_EQ(none.items, nullptr);
}

TEST(BorderPatrol, WalksClockwiseFromTheSouthernmostPoint) {
    UBorderPatrol b;
    // Slot 0 belongs to the start, so an empty patrol has a count of 1 and room for four more
    // points.
    b.clear();
    EXPECT_EQ(b.count, 1);
    b.addPoint(makePosition(-10, 0, 0));      // south
    b.addPoint(makePosition(0, 10, 0));       // east
    b.addPoint(makePosition(10, 0, 0));       // north
    // 1295990 is 10 arc-seconds short of a full turn, so it must be treated as -10 and not as far
    // east.
    b.addPoint(makePosition(0, 1295990, 0));  // west, across the seam
    EXPECT_EQ(b.count, 5);
    EXPECT_FATAL(b.addPoint(makePosition(1, 1, 0)), "UBorderPatrol: too many points");
    // Setting the start runs the ordering and takes count back to 1, but the points stay in their
    // slots and can still be inspected.
    b.setStart(makePosition(0, 0, 0));
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(b.points[1].order, 0.0f);
    EXPECT_EQ(b.points[1].weight, 1.875f);
    // From the south point at order 0 the walk goes west (2), north (3) and east (4).
    EXPECT_EQ(b.points[4].order, 2.0f);
    EXPECT_EQ(b.points[3].order, 3.0f);
    EXPECT_EQ(b.points[2].order, 4.0f);
    EXPECT_EQ(b.points[0].order, 0.0f);

    UBorderPatrol again = b;
    // The orders are wiped so that the walk has to be worked out again; it succeeds although the
    // copied count is 1.
    for (SBorderPoint& p : again.points) p.order = 0.0f;
    EXPECT_TRUE(again.orderBorder());

    UBorderPatrol lowest;
    lowest.clear();
    for (int i = 1; i <= 4; ++i) lowest.addPoint(makePosition(10.0 * i, 0, 0));
    lowest.points[0].latitude = -5;  // the start itself is the southernmost point
    EXPECT_FALSE(lowest.orderBorder());

    // A walk that comes back to the start fails.
    UBorderPatrol back;
    back.clear();
    back.addPoint(makePosition(100, 100, 0));
    back.addPoint(makePosition(-50, 50, 0));
    back.addPoint(makePosition(100, 0, 0));
    back.addPoint(makePosition(0, 200, 0));
    EXPECT_FALSE(back.orderBorder());
}

TEST(FuelGrade, NamesAndCodes) {
    EXPECT_STREQ(fuelGradeName(8), "AVGAS_100LL");
    EXPECT_STREQ(fuelGradeName(1024), "AUTOMOTIVE");
    // 3 combines two bits and is no single grade.
    EXPECT_STREQ(fuelGradeName(3), "Unknown");
    EXPECT_EQ(parseFuelGrade("JET_A1PLUS"), 128);
    // Names must match exactly: lower case or a trailing blank gives 0.
    EXPECT_EQ(parseFuelGrade("jet_a"), 0);
    EXPECT_EQ(parseFuelGrade("JET_A "), 0);
}

TEST(MotionHold, FlagsAndValues) {
    SMotionHold h;
    h.setHoldsAngle2(true);
    EXPECT_EQ(h.flags, 16);
    EXPECT_TRUE(h.holdsAnyAngle());
    EXPECT_FALSE(h.holdsAnyVelocity());
    h.setHoldsVelocity3(true);
    // Clearing one flag must leave the other, so 16 + 128 drops to 128.
    h.setHoldsAngle2(false);
    EXPECT_EQ(h.flags, 128);
    EXPECT_TRUE(h.holdsVelocity3());
    h.setHeldAltitude(1500.5f);
    h.setHeldAngle3(0.25f);
    EXPECT_EQ(h.altitude, 1500.5f);
    // The setter takes a float and the field is a double; 0.25 is exact in both, so plain equality
    // works.
    EXPECT_EQ(h.roll, 0.25);
}

// List positions start at 1, and the last one equals count().
std::vector<std::string> texts(const StringList& list) {
    std::vector<std::string> out;
    for (std::uint32_t i = 1; i <= list.count(); ++i) out.emplace_back(list.at(i)->text());
    return out;
}

TEST(ListValues, SplitAndParse) {
    StringList list;
    // The leading blank, the double comma and the trailing comma must not yield empty pieces.
    splitStringList(" NAV1,, NAV2\tCOM1 ,", list);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"NAV1", "NAV2", "COM1"}));

    struct Case {
        const char* text;
        int result;
        const char* first;
        const char* rest;
    } cases[] = {
        {"NAV1, NAV2 COM1", 3, "NAV1", "NAV2 COM1"},
        {"NAV1,NAV2", 2, "NAV1", "NAV2"},
        {"  NAV1  ", 1, "NAV1", "-"},
        {"A,B,C,D", 3, "A", "B C D"},
    };
    for (const Case& c : cases) {
        StringSB first, rest("-");  // one piece leaves rest alone
        EXPECT_EQ(parseStringList(c.text, first, rest), c.result) << c.text;
        EXPECT_STREQ(first.text(), c.first);
        EXPECT_STREQ(rest.text(), c.rest);
    }
    StringSB first, rest;
    // Separators alone give no first piece.
    EXPECT_FATAL(parseStringList(" , ", first, rest), "Invalid format");
    // The marker counts anywhere in the text, not just when it stands alone.
    EXPECT_TRUE(isEndOfFileMarker("abc <endf> def"));
    EXPECT_FALSE(isEndOfFileMarker("<END>"));
}

// Writes each call as one string, so a test can compare order and arguments together. The test
// sets nextHandle and status to steer the answers.
class FakeEngine : public CSoundHandleEngine {
public:
    std::int32_t nextHandle = 42;
    int status = 0;
    std::vector<std::string> calls;
    std::int32_t createSound(const char* name, void*, int flags, int start) override {
        calls.push_back(std::string("create ") + name + " " + std::to_string(flags) + " " + std::to_string(start));
        return nextHandle;
    }
    void setSoundFlags(std::int32_t handle, std::int32_t flags) override {
        calls.push_back("flags " + std::to_string(handle) + " " + std::to_string(flags));
    }
    int soundStatus(std::int32_t handle) override {
        calls.push_back("status " + std::to_string(handle));
        return status;
    }
    void releaseSound(std::int32_t handle) override { calls.push_back("release " + std::to_string(handle)); }
};

class FakeSubsystem : public CSubsystem {
public:
    int state = 0;
    int getState() const override { return state; }
};

// The engine is installed globally but lives in the fixture, so TearDown has to remove it before
// the fixture is destroyed.
class SoundHandleTest : public ::testing::Test {
protected:
    void SetUp() override { setSoundHandleEngine(&engine); }
    void TearDown() override { setSoundHandleEngine(nullptr); }
    FakeEngine engine;
    FakeSubsystem owner;
};

TEST_F(SoundHandleTest, StartsOnlyForAnOwnerThatIsOn) {
    SSoundHandle sound("pump.wav", &owner);
    EXPECT_EQ(sound.lastState, -1);
    EXPECT_EQ(releaseSoundHandle(sound, 1), 0);  // owner off: nothing
    EXPECT_TRUE(engine.calls.empty());
    owner.state = 1;
    EXPECT_EQ(releaseSoundHandle(sound, 1), 1);
    // The sound is created first, and the flags are then set on the handle the engine returned.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"create pump.wav 3 0", "flags 42 31"}));
    EXPECT_EQ(sound.handle, 42);
    EXPECT_EQ(sound.active, 1);
    EXPECT_EQ(sound.lastState, 1);
    EXPECT_EQ(releaseSoundHandle(sound, 7), 6);

    engine.calls.clear();
    engine.status = 5;  // still playing: answered unchanged, nothing new created
    EXPECT_EQ(releaseSoundHandle(sound, 1), 5);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"status 42"}));

    engine.calls.clear();
    // Stopping releases the handle and returns the record to its state before the first start.
    EXPECT_EQ(releaseSoundHandle(sound, 0), 0);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"release 42"}));
    EXPECT_EQ(sound.handle, 0);
    EXPECT_EQ(sound.active, 0);
    EXPECT_EQ(sound.lastState, -1);
}

TEST_F(SoundHandleTest, UpdateFollowsTheOwnersState) {
    SSoundHandle sound("pump.wav", &owner);
    EXPECT_EQ(updateSoundHandle(sound), 0);  // not active
    owner.state = 1;
    releaseSoundHandle(sound, 1);
    engine.calls.clear();
    // The state equals lastState, so the engine is not asked at all.
    EXPECT_EQ(updateSoundHandle(sound), 1);  // unchanged
    EXPECT_TRUE(engine.calls.empty());
    owner.state = 0;
    EXPECT_EQ(updateSoundHandle(sound), 0);
    EXPECT_EQ(sound.lastState, 0);
    owner.state = 1;
    // A different number makes it visible that a second sound was created.
    engine.nextHandle = 43;
    EXPECT_EQ(updateSoundHandle(sound), 1);  // back on: the finished sound is started again
    EXPECT_EQ(sound.handle, 43);

    SSoundHandle copy;
    cloneSoundHandle(copy, sound);
    EXPECT_STREQ(copy.name.text(), "pump.wav");
    EXPECT_EQ(copy.owner, &owner);
    EXPECT_EQ(copy.handle, 43);
    // The copy carries the same engine handle, so both records name sound 43 until the copy is
    // stopped and its fields are reset.
    stopSoundHandle(copy);
    EXPECT_EQ(copy.handle, 0);
    EXPECT_EQ(copy.lastState, -1);

    SSoundHandle orphan("x.wav", nullptr);
    // The record is marked active by hand to get past the inactive answer of 0; without an owner
    // the answer is 1.
    orphan.active = 1;
    EXPECT_EQ(updateSoundHandle(orphan), 1);
}

TEST(EffectSpawn, DefaultsAndStates) {
    SEffectSpawn s;
    // Values other than the defaults are set first, so that the reset can be seen.
    s.kind = 3;
    s.size = 5;
    initEffectSpawn(s);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.size, -1.0f);
    EXPECT_EQ(s.persistent, 0);
    // A state of 4 is answered with 3, and the new position is stored all the same.
    EXPECT_EQ(updateEffectSpawn(s, makePosition(1, 2, 3), 4), 3);
    EXPECT_EQ(s.position.latitude, 1);
    SEffectSpawn t;
    cloneEffectSpawn(t, s);
    EXPECT_EQ(t.position.longitude.value, 2);
}

}  // namespace
