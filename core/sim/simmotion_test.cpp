// The motion of simulated objects: sub-steps, integration, limits, warp, holds and ground.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/math/position.h"
#include "core/sim/simobject.h"
#include "core/weather/objweather.h"
#include "core/weather/observation.h"
#include "support/testing/fatal_testing.h"

namespace {

// Puts back the settings the motion reads and sets.
class ScopedSimSettings {
public:
    // Each setting is copied at construction and written back by the destructor, so a test that
    // stops early on a failed ASSERT still leaves the globals as it found them for the next test.
    ScopedSimSettings()
        : wind_(windMode),
          collisions_(objectCollisions),
          revive_(autoRevive),
          rate_(minFrameRate),
          frozen_(objectFrozen) {}
    ~ScopedSimSettings() {
        windMode = wind_;
        objectCollisions = collisions_;
        autoRevive = revive_;
        minFrameRate = rate_;
        objectFrozen = frozen_;
    }
    // A copy would write the settings back a second time, at the end of its own life, so copying
    // is ruled out.
    ScopedSimSettings(const ScopedSimSettings&) = delete;
    ScopedSimSettings& operator=(const ScopedSimSettings&) = delete;

private:
    int wind_, collisions_, revive_, rate_, frozen_;
};

// A physics object with a box of the given size and counters on its hooks.
class Body : public CSimulatedObject {
public:
    // With the default size of 0 the box shrinks to a point at the origin. The longest step is
    // fixed at 0.04 s here because the tests' expected step counts are worked out from it.
    explicit Body(double boxFeet = 0.0) : box_(boxFeet) {
        setPhysicsMode();
        setMaxStep(0.04);
    }
    void modelBounds(SVector& low, SVector& high) override {
        low = SVector(-box_ / 2, -box_ / 2, -box_ / 2);
        high = SVector(box_ / 2, box_ / 2, box_ / 2);
    }
    void subStepHook() override { ++subSteps; }
    // The bounds are computed here because a test that calls one stage directly, such as
    // updateGroundContact, does not go through Prepare, which otherwise computes them.
    void place(double altitude) {
        setPosition(makePosition(180000.0, 360000.0, altitude));
        computeBounds();
    }
    void setAiPilot(bool on) { aiPilotOn_ = on ? 1 : 0; }
    void setAngles(const SVector& a) { setOrientation(a); }
    void setAirBody(const SVector& v) { airVelocityBody_ = v; }
    // The base class owns the record and deletes it in its destructor. The pointer is overwritten
    // without a delete, so call this once for a body, and after place, since the record starts
    // from cgPosition_.
    void makeWeather() { localWeather_ = new CObjectWeatherData(cgPosition_); }
    void setSubStep(double seconds) { subStep_ = seconds; }
    int subSteps = 0;

private:
    double box_;
};

TEST(SimulatedMotion, SubStepCount) {
    ScopedSimSettings settings;
    struct Case {
        double maxStep;
        int minRate;
        double frame;
        int steps;
    };
    // A frame no longer than the step gives 1. Otherwise the expected count is the whole quotient
    // plus one: 0.25 / 0.04 = 6.25 gives 7. A minimum rate of 40 shortens the step to 1/40 s, so
    // 0.05 / 0.025 = 2 gives 3. A zero rate adds no limit, and tiny or zero steps end at the cap
    // of 1000.
    for (const Case& c :
         {Case{0.04, 10, 0.04, 1}, Case{0.04, 10, 0.25, 7}, Case{0.04, 40, 0.05, 3}, Case{0.04, 0, 0.0, 1},
          Case{0.04, 2000000000, 0.25, 1000}, Case{1e-12, 0, 0.25, 1000}, Case{0.0, 0, 0.25, 1000}}) {
        minFrameRate = c.minRate;
        Body body;
        body.setMaxStep(c.maxStep);
        body.place(1000.0);
        EXPECT_EQ(body.subStepCount(c.frame), c.steps) << c.maxStep << " " << c.minRate << " " << c.frame;
        body.simulateFrameFor(c.frame);
        EXPECT_EQ(body.subSteps, c.steps);
        EXPECT_EQ(body.lastSubStepCount(), c.steps);
        EXPECT_DOUBLE_EQ(body.subStep(), c.frame);  // the whole frame again after the sub-steps
    }
}

TEST(SimulatedMotion, AngularRateLimitByMagnitude) {
    struct Case {
        SVector in, out;
    };
    const double k = CSimulatedObject::kMaxAngularRate;
    // The limit looks at the largest component, not at the vector's length, and scales the whole
    // vector by one ratio. For (-20, 1, 0) the ratio is k / 20, so y becomes k / 20 and the axis
    // of rotation is kept. (12.566, 0, -12.566) has a length of about 17.8 and still passes
    // unchanged.
    for (const Case& c : {Case{{20, 0, 0}, {k, 0, 0}}, Case{{-20, 0, 0}, {-k, 0, 0}},
                          Case{{-20, 1, 0}, {-k, k / 20, 0}}, Case{{0, 0, -25.132}, {0, 0, -k}},
                          Case{{1, -2, 3}, {1, -2, 3}}, Case{{12.566, 0, -12.566}, {12.566, 0, -12.566}}}) {
        Body body;
        body.setAngularVelocity(c.in);
        body.limitAngularVelocity();
        EXPECT_NEAR(body.angularVelocity().x, c.out.x, 1e-12);
        EXPECT_NEAR(body.angularVelocity().y, c.out.y, 1e-12);
        EXPECT_NEAR(body.angularVelocity().z, c.out.z, 1e-12);
    }
}

TEST(SimulatedMotion, SmallVelocityBecomesZero) {
    Body body;
    body.place(1000.0);
    // The x part is small enough to be dropped to exactly 0, while z must come through untouched:
    // 10 ft/s for 0.04 s moves the object 0.4 ft.
    body.setVelocityWorld(SVector(0.00005, 0.0, 10.0));
    body.simulateFrameFor(0.04);
    EXPECT_EQ(body.velocityWorld().x, 0.0);
    EXPECT_EQ(body.velocityWorld().z, 10.0);
    EXPECT_NEAR(subtractPosition(body.cgPosition(), makePosition(180000.0, 360000.0, 1000.0)).z, 0.4, 1e-6);
}

TEST(SimulatedMotion, FreeFallUnderGravity) {
    Body body(10.0);
    body.setMass(2.0);
    body.place(5000.0);
    body.simulateFrameFor(1.0);
    // The quotient 1.0 / 0.04 is 25, and a frame longer than the step gets one sub-step more,
    // hence 26.
    EXPECT_EQ(body.lastSubStepCount(), 26);
    EXPECT_NEAR(body.velocityWorld().y, -CSimulatedObject::kGravity, 1e-9);
    EXPECT_NEAR(body.forceTotal().y, -2.0 * CSimulatedObject::kGravity, 1e-9);
    // A fall of one second covers about 16 ft. The bound of 15 leaves room for the error of
    // stepping in 26 parts.
    EXPECT_LT(body.cgPosition().altitude, 5000.0 - 15.0);
    EXPECT_EQ(body.groundContact(), 0);
    EXPECT_EQ(body.groundType(), -1);
}

TEST(SimulatedMotion, BodyRatesTurnTheMatchingAngle) {
    // The rate equation mixes the quaternion's components: a rate about one body axis must
    // turn exactly the angle of that axis.
    for (int axis = 0; axis < 3; ++axis) {
        Body body;
        body.place(1000.0);
        SVector w;
        (axis == 0 ? w.x : axis == 1 ? w.y : w.z) = 0.3;
        body.setAngularVelocity(w);
        body.simulateFrameFor(1.0);
        body.postSimulatePhysics();
        const SVector a = body.getAngularPosition();
        const double got[3] = {a.x, a.y, a.z};
        // A rate of 0.3 rad/s for 1 s must give 0.3 rad on its own axis and nothing on the other
        // two. The tolerance of 1e-3 allows for the integration error.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], i == axis ? 0.3 : 0.0, 1e-3) << axis << " " << i;
        const SQuaternion& q = body.quaternion();
        // The quaternion must stay near unit length through the sub-steps, or the matrix made from
        // it would scale vectors as well as turn them.
        EXPECT_NEAR(q.w * q.w + q.q1 * q.q1 + q.q2 * q.q2 + q.q3 * q.q3, 1.0, 1e-4);
        EXPECT_EQ(body.rates().orientation.gain, 10.0);
    }
}

TEST(SimulatedMotion, WarpMovesAndCounts) {
    struct Case {
        double speed, moved, counted;
    };
    // The displacement is speed times time times factor: 100 * 1 * 4 = 400. At 9 ft/s the object
    // still moves 36 ft, but that distance is left out of the total, while the time counts in both
    // cases.
    for (const Case& c : {Case{100.0, 400.0, 400.0}, Case{9.0, 36.0, 0.0}}) {
        Body body;
        body.place(1000.0);
        body.setWarpFactor(4);
        body.updateWarp(SVector(0.0, 0.0, c.speed), 1.0);
        EXPECT_DOUBLE_EQ(body.warp().displacement.z, c.moved);
        EXPECT_FLOAT_EQ(body.warp().totalDistance, static_cast<float>(c.counted));
        EXPECT_FLOAT_EQ(body.warp().totalTime, 1.0f);
    }
    // Through the frame: the integration moves 100 ft and the warp 400 ft more.
    Body body;
    body.place(1000.0);
    body.setWarpFactor(4);
    body.setVelocityWorld(SVector(0.0, 0.0, 100.0));
    body.simulateFrameFor(1.0);
    body.postSimulatePhysics();
    const SVector moved = subtractPosition(body.position(), makePosition(180000.0, 360000.0, 1000.0));
    EXPECT_NEAR(moved.z, 500.0, 0.01);
    EXPECT_FLOAT_EQ(body.warp().totalDistance, 400.0f);
}

TEST(SimulatedMotion, WarpReport) {
    // Static storage lets the lambda write the results without capturing anything.
    static double got[4];
    setWarpReportSink([](double d, double t, double s, double h) {
        got[0] = d;
        got[1] = t;
        got[2] = s;
        got[3] = h;
    });
    Body body;
    body.setWarpFactor(4);
    body.updateWarp(SVector(0.0, 0.0, 100.0), 1.0);
    body.reportWarp();
    // The sink is global, so it is taken out again before later tests can report into this one's
    // array.
    setWarpReportSink(nullptr);
    // The 400 ft come from 100 ft/s for 1 s at factor 4. They are reported in nautical miles, then
    // the real seconds, the speed in knots, and the warped time in hours, which is 4 s / 3600.
    EXPECT_NEAR(got[0], 400.0 / 6076.0, 1e-12);
    EXPECT_DOUBLE_EQ(got[1], 1.0);
    EXPECT_NEAR(got[2], 400.0 / 1.689, 1e-9);
    EXPECT_NEAR(got[3], 4.0 / 3600.0, 1e-12);
    // Reporting also clears the totals, and the average speed must then be 0 rather than a
    // division by zero time.
    EXPECT_EQ(body.warp().totalTime, 0.0f);
    EXPECT_EQ(body.warpAverageSpeed(), 0.0);
}

TEST(SimulatedMotion, InvalidPositionIsFatal) {
    struct Case {
        double latitude, longitude;
        const char* message;  // null: no fatal
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limits leave just under one unit of slack: 324000.9 passes and 324001.0 does not. The
    // NaN case matters because a plain "greater than" test is false for NaN and would let it
    // through.
    for (const Case& c :
         {Case{324000.9, 10.0, nullptr}, Case{-324000.9, 10.0, nullptr},
          Case{324001.0, 10.0, "SimObject: invalid latitude"}, Case{-1e300, 10.0, "SimObject: invalid latitude"},
          Case{nan, 10.0, "SimObject: invalid latitude"}, Case{0.0, 1296000.5, nullptr},
          Case{0.0, 1296001.0, "SimObject: invalid longitude"}}) {
        ScopedFatalCatcher catcher;
        Body body;
        body.place(1000.0);
        SPosition p = body.cgPosition();
        p.latitude = c.latitude;
        p.longitude.value = c.longitude;  // as a wild state would hold it, past the store rule
        // The body itself is not const, so writing through the cast is defined. It plants the bad
        // state directly, without going through setPosition.
        const_cast<SPosition&>(body.cgPosition()) = p;
        try {
            body.updateGroundContact();
            // Reaching this line means no fatal was raised, which is right only for the cases
            // without a message.
            EXPECT_EQ(c.message, nullptr) << c.latitude << " " << c.longitude;
        } catch (const FatalError& e) {
            // This has to be an ASSERT, because the next line compares a string with the message
            // and must not be given a null pointer.
            ASSERT_NE(c.message, nullptr) << c.latitude << " " << c.longitude;
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(SimulatedMotion, GroundContactFromTheSegment) {
    struct Case {
        double altitude;
        int contact;
        double height;
    };
    // The box is 10 ft high and centred on the object, so at 5 ft its lower face just touches the
    // ground at 0, and touching counts as contact. At 50 ft the lower face is 45 ft up.
    for (const Case& c : {Case{5.0, 1, 0.0}, Case{50.0, 0, 0.0}}) {
        Body body(10.0);
        body.place(c.altitude);
        body.updateGroundContact();
        EXPECT_EQ(body.groundContact(), c.contact) << c.altitude;
        EXPECT_DOUBLE_EQ(body.groundHeight(), c.height);
        EXPECT_DOUBLE_EQ(body.groundNormal().y, 1.0);
    }
}

TEST(SimulatedMotion, WeatherSetsTheGlobalWindMode) {
    ScopedSimSettings settings;
    struct Case {
        int before;
        bool ai;
        int after;
    };
    // An object flown by hand turns mode 0 into 1, an AI pilot turns 1 into 0, and -1 stays as it
    // is.
    for (const Case& c : {Case{0, false, 1}, Case{1, true, 0}, Case{-1, false, -1}}) {
        windMode = c.before;
        Body body;
        body.place(1000.0);
        body.makeWeather();
        body.setAiPilot(c.ai);
        body.updateWeather();
        EXPECT_EQ(windMode, c.after);
        EXPECT_EQ(body.windSpeed(), 0.0);
    }
}

// The weather's wind vector points where the wind comes from, so it adds to the ground
// velocity: flying into a 20-kt wind from 270 (heading west) the air meets the vehicle 20 kt
// faster than the ground passes, with it 20 kt slower, across it on the diagonal.
TEST(SimulatedMotion, TheWindFromAheadAddsToTheAirspeed) {
    ScopedSimSettings settings;
    constexpr double kKnots = 1.689;  // feet a second
    CWeatherObservation west;
    west.status.windHeading = 270;
    west.status.setWindSpeed(20, false);
    west.status.windGust = 0;
    struct Case {
        double east, north;  // ground velocity, knots
        double airspeed;     // knots
    } const cases[] = {{-100, 0, 120}, {100, 0, 80}, {0, 100, std::sqrt(100.0 * 100 + 20 * 20)}};
    // With the wind term at -20 kt on the east axis, a ground speed of -100 gives -120 in the air
    // and +100 gives 80. Flying north the two are at right angles, so the result is about 102 kt.
    for (const Case& c : cases) {
        windMode = 0;
        Body body;
        body.place(5000.0);
        body.makeWeather();
        CObjectWeatherData& record = *body.localWeather();
        // The record holds only a pointer to the observation, which is declared outside the loop
        // so that it outlives each body.
        record.proxies = {{1.0f, &west}};
        // Current and target wind are made equal, and the slot below is marked as not due, so that
        // updateWeather uses this wind and does not work out another.
        record.currentWind = record.targetWind = CObjectWeatherData::computeWindVector(record.position, record);
        record.updateSlots[CObjectWeatherData::kWinds].due = false;
        body.setSubStep(2.0);  // long enough for the wind's smoothing to arrive at once
        body.setVelocityWorld(SVector(c.east * kKnots, 0.0, c.north * kKnots));
        body.updateWeather();
        body.computeDerivatives();
        SCOPED_TRACE(testing::Message() << "east " << c.east << " north " << c.north);
        EXPECT_NEAR(body.windTerm().x, -20.0 * kKnots, 1e-6);
        EXPECT_NEAR(body.airVelocityWorld().length() / kKnots, c.airspeed, 1e-6);
    }
}

TEST(SimulatedMotion, FrozenStaysAndReviveClears) {
    ScopedSimSettings settings;
    autoRevive = 0;
    Body body;
    body.setMass(1.0);
    body.place(1000.0);
    body.setVelocityWorld(SVector(0.0, 0.0, 50.0));
    body.freeze();
    EXPECT_TRUE(body.isFrozen());
    // Freezing is recorded twice, on the object and in the global flag, and revive must clear
    // both.
    EXPECT_EQ(objectFrozen, 1);
    const SPosition before = body.cgPosition();
    body.simulateFrameFor(0.25);
    EXPECT_TRUE(body.cgPosition().equals(before));
    // The rates are set after the freeze to show that revive itself zeroes them, along with the
    // body velocity.
    body.setAngularVelocity(SVector(1.0, 2.0, 3.0));
    body.revive();
    EXPECT_FALSE(body.isFrozen());
    EXPECT_EQ(objectFrozen, 0);
    EXPECT_EQ(body.angularVelocity().length(), 0.0);
    EXPECT_EQ(body.velocityBody().length(), 0.0);
    // An animated object never freezes.
    Body animated;
    animated.setAnimatedMode();
    animated.freeze();
    EXPECT_FALSE(animated.isFrozen());
}

TEST(SimulatedMotion, HeldAltitudeAndPosition) {
    Body body;
    body.setMass(1.0);
    body.place(1000.0);
    SMotionHold hold;
    hold.setHoldsAltitude(true);
    hold.setHeldAltitude(1000.0f);
    hold.setHoldsPosition(true);
    body.setMotionHold(hold);
    // Unheld, this velocity would carry the object 15 ft east, 10 ft down and 20 ft north in half
    // a second. With both holds set, all three coordinates must stay exactly the same.
    body.setVelocityWorld(SVector(30.0, -20.0, 40.0));
    body.simulateFrameFor(0.5);
    EXPECT_DOUBLE_EQ(body.cgPosition().altitude, 1000.0);
    EXPECT_DOUBLE_EQ(body.cgPosition().latitude, 180000.0);
    EXPECT_DOUBLE_EQ(body.cgPosition().longitude, 360000.0);
}

TEST(SimulatedMotion, AnimatedBelowTerrainIsLifted) {
    Body body;
    body.setAnimatedMode();
    body.place(-30.0);
    // The downward 10 ft/s must be removed as well as the depth of 30 ft, or the object would sink
    // again in the next frame.
    body.setAirBody(SVector(0.0, -10.0, 50.0));
    body.simulateAnimated();
    body.postSimulateAnimated();
    EXPECT_EQ(body.airVelocityWorld().y, 0.0);
    EXPECT_NEAR(body.cgPosition().altitude, 0.0, 1e-9);
    EXPECT_NEAR(body.position().altitude, 0.0, 1e-9);
}

}  // namespace
