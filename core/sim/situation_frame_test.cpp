// The situation's lists, the frame, the simulation pass, the clocks and the light, driven
// with a clock the tests set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/input/keys.h"
#include "core/input/mouse.h"
#include "core/input/testing/input_testing.h"
#include "core/math/position.h"
#include "core/models/camera.h"
#include "core/sim/frameservices.h"
#include "core/sim/modelobject.h"
#include "core/sim/simobject.h"
#include "core/math/viewpoint.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/slewobject.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "core/terrain/globe.h"
#include "core/terrain/scene.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/testing/scene_weather.h"
#include "core/weather/domesky.h"
#include "core/weather/weather.h"
#include "engine/colourdraw.h"
#include "support/testing/scoped_seam.h"
#include "wincore/testing/joystick_manager.h"
#include "wincore/winmain.h"

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Counts of the fake clock: 18 make one frame step unit, and 65536 units make a second. The
// variable is unsigned so that a test can run it past its top with defined wrapping, while the
// situation keeps its last reading as a signed number.
std::uint32_t ticks = 0;
std::uint32_t readTestClock() { return ticks; }

// Records what the frame asks of the layers above it.
struct RecordingServices : CFrameServices {
    // Calls whose order matters go into one list of names. ATC updates and forced companion
    // exchanges are recorded apart, so they do not show up in the expected sequences of `calls`.
    std::vector<std::string> calls;
    int captureRate = -1;  // -1: not capturing
    std::vector<float> atcSeconds;
    std::function<void()> afterSimulationPass;

    void desktopIdle() override { calls.push_back("desktop"); }
    // A rate of 0 still counts as capturing, which lets a test reach the case where the rate
    // cannot be used as a divisor.
    bool movieCapturing() override { return captureRate >= 0; }
    int movieCaptureRate() override { return captureRate; }
    void present() override { calls.push_back("present"); }
    void pumpMessages() override { calls.push_back("pump"); }
    void updateATC(float seconds) override {
        atcSeconds.push_back(seconds);
        // The frame updates ATC after its simulation pass and before it empties the deletion
        // queue, so this hook sees objects that are already off the lists but still alive.
        if (afterSimulationPass) afterSimulationPass();
    }
    void pluginsIdle(float) override { calls.push_back("plugins"); }
    void networkService() override { calls.push_back("network"); }
    void exchangeCompanionData(bool force) override {
        if (force) ++forcedExchanges;
    }
    int forcedExchanges = 0;
};

// A world object in the simulated list that counts its passes.
class Counter : public CWorldObject {
public:
    // The flag behind `died` is written from the destructor, so it has to outlive the object. An
    // object left to the situation may be destroyed as late as TearDown, when the test's locals
    // are gone; pass null there.
    explicit Counter(bool* died = nullptr) : died_(died) { setGestalt(gestalt::simulated); }
    ~Counter() override {
        if (died_) *died_ = true;
    }
    void simulate() override {
        ++simulated;
        if (deleteOnSimulate) markForDeletion();
        // Takes another object off the lists from inside the walk over the simulated list, which
        // is the moment at which a careless iteration would break.
        if (removeOther && situation) situation->removeObject(removeOther, 1);
    }
    int simulated = 0;
    bool deleteOnSimulate = false;
    CWorldObject* removeOther = nullptr;

private:
    bool* died_;
};

// Installs the test clock and services in program-wide hooks and starts a new situation for each
// test. TearDown does not put back gCurrentObject, gCameraObject, gFocusObject, soundsSuspended,
// redrawFrames or desktopCursor, so a test that points them at its own objects or changes them has
// to restore them itself.
class SituationFrameTest : public ::testing::Test {
protected:
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    void SetUp() override {
        ticks = 0;
        appInactive = 0;  // the program starts it at -1 until the window is first activated
        setFrameClock(readTestClock);
        // Has to come before startSituation, because starting already makes a forced companion
        // exchange, which the frame order test counts as its first.
        setFrameServices(&services);
        // The rate ring is global. Without this reset its count and start would carry over, and
        // the ring test could not predict which slot a rate lands in.
        frameRateSamples = SFrameRateSamples();
        smoothedFrameRate = 0.0f;
        // Sun well up and moon well down, so a test that does not set the time or the sky itself
        // starts from a known daytime light.
        gDomeSky->setSun(45.0 * kRadiansPerDegree, 180.0 * kRadiansPerDegree);
        gDomeSky->setMoon(-45.0 * kRadiansPerDegree, 0.0);
        // The sun stands where the clock puts it over the eye: on the equator at Greenwich.
        SViewPoint::setEye(makePosition(0.0, 0.0, 0.0));
        startSituation();
        ASSERT_NE(situation, nullptr);
    }
    void TearDown() override {
        // Stops the situation while the test clock and services are still installed. The services
        // object is a member of this fixture, so its pointer is cleared before the fixture is
        // destroyed.
        stopSituation();
        setFrameServices(nullptr);
        setFrameClock(nullptr);
        debugPause = debugSingleStep = 0;
        totalTime = 0;
        appInactive = 0;
        leavingFlight = 0;
        inFrame = 0;
        SViewPoint::setEye(savedEye_);
        gDomeSky->setSun(45.0 * kRadiansPerDegree, 180.0 * kRadiansPerDegree);
        gDomeSky->setNightLight(0.0f);
        gDomeSky->setMoonFactor(1.0f);
    }

    // One frame whose clock reading is `step` frame-step units after the previous one.
    void frame(std::int32_t step = 0x1000) {
        // Works in unsigned arithmetic, so a reading past the top wraps instead of overflowing.
        // With the default step of 0x1000, a sixteenth of a second, the clock moves on by 4096 x
        // 18 = 73728 counts.
        ticks = static_cast<std::uint32_t>(situation->lastTicks) + static_cast<std::uint32_t>(step) * 18u;
        situation->runFrame();
    }

    RecordingServices services;
    // Initialised when the fixture is constructed, which is before SetUp moves the eye, so it
    // holds the eye position from before the test.
    SPosition savedEye_ = SViewPoint::eye;
};

TEST_F(SituationFrameTest, MeasuresTheStepFromTheClockWithWrapsAndLimits) {
    // The step is the signed difference of the two readings divided by 18 and cut to a whole
    // number: 1800 counts give 100, while 17 give 0. A result that is not above 0, or is above a
    // quarter second, becomes 0x4000. From -256 the clock wraps to 644, a difference of 900, which
    // gives 50.
    struct Case {
        std::int32_t last;
        std::uint32_t reading;
        std::int32_t step;
    } const cases[] = {
        {1000, 1000 + 18 * 100, 100},
        {1000, 1000 + 18, 1},
        {1000, 1000 + 17, 0x4000},           // not above 0
        {1000, 1000, 0x4000},                // equal: a wrap, far too long
        {1000, 1000 + 18 * 0x4000, 0x4000},  // exactly a quarter second
        {1000, 1000 + 18 * 0x4001, 0x4000},  // more than a quarter second
        {1000, 500, 0x4000},                 // below: a wrap
        {0x7FFFFF00, 0x80000010u, 0x4000},   // across the sign of the counter
        {-2000000000, 0x7FFFFFFFu, 0x4000},  // far apart
        {-5000, static_cast<std::uint32_t>(-5000 + 18 * 7), 7},
        {-256, 0xFFFFFF00u + 18u * 50u, 50},  // across the wrap of the unsigned clock
    };
    for (const Case& c : cases) {
        situation->lastTicks = c.last;
        ticks = c.reading;
        situation->runFrame();
        EXPECT_EQ(frameStep, c.step) << c.last << " -> " << c.reading;
        // The reading is stored even when the step was replaced by the limit, so one bad interval
        // does not spoil the next frame's measurement.
        EXPECT_EQ(situation->lastTicks, static_cast<std::int32_t>(c.reading));
    }
}

TEST_F(SituationFrameTest, WhileCapturingTheStepFollowsTheMovieRateUnlessTheRateIsZero) {
    situation->lastTicks = 1000;
    ticks = 1000 + 18 * 500;
    services.captureRate = 30;
    situation->runFrame();
    // 65536 / 30 is 2184.53, cut to 2184. The 500 units that the clock would have given are
    // ignored.
    EXPECT_EQ(frameStep, 2184);
    EXPECT_EQ(situation->lastTicks, 1000);  // the clock is not read

    // A rate of 0 would divide by zero: the clock's step is kept.
    services.captureRate = 0;
    situation->runFrame();
    // Since the capturing frame left lastTicks at 1000, this frame measures the whole 9000 counts
    // since then: 9000 / 18 = 500.
    EXPECT_EQ(frameStep, 500);
    EXPECT_EQ(situation->lastTicks, 1000 + 18 * 500);
}

TEST_F(SituationFrameTest, TheCaptureStepIsTheRatesShareOfASecondUnheld) {
    // A quarter second holds the clock's step, not the capture's.
    const std::pair<int, std::int32_t> cases[] = {{10, 6553}, {30, 2184}, {3, 21845}, {1, 65536}};
    for (const auto& [rate, step] : cases) {
        services.captureRate = rate;
        situation->runFrame();
        EXPECT_EQ(frameStep, step) << rate;
    }
}

TEST_F(SituationFrameTest, KeepsTheLastHundredFrameRates) {
    // Every frame gets its own step, so each stored rate can be traced back to the one frame that
    // produced it.
    for (int k = 0; k < 150; ++k) frame(0x100 + k);
    EXPECT_EQ(frameRateSamples.count, 100);
    // After 150 frames in a ring of 100, the first 50 rates are overwritten and the oldest one
    // left is that of frame 50, in slot 50.
    EXPECT_EQ(frameRateSamples.start, 50);
    for (int j = 0; j < 100; ++j) {
        const int k = 50 + j;
        // Walks from the oldest rate to the newest and wraps at the end of the ring: for j = 60
        // the frame is 110 and the slot is 10. A rate is the 65536 units of a second over the
        // step.
        EXPECT_FLOAT_EQ(frameRateSamples.rate[(50 + j) % 100], 65536.0f / static_cast<float>(0x100 + k)) << j;
    }
    EXPECT_EQ(situation->frameCount, 150);
}

TEST_F(SituationFrameTest, ElapsedTimeAndTotalTimeSumTheSteps) {
    const std::int32_t total = totalTime;
    const std::int32_t elapsed = situation->elapsedMs;
    frame(0x8000 / 2);  // 0.25 s
    frame(65);          // just under a millisecond
    // Both sums take the step just measured, not the one the frame simulated with; otherwise the
    // first frame's 0x4000 would be counted twice over the two frames. 65 units are 0.99 ms, which
    // adds 0 whole milliseconds.
    EXPECT_EQ(situation->elapsedMs, elapsed + 250 + 0);
    EXPECT_EQ(totalTime, total + 0x4000 + 65);

    // The total time wraps after about nine hours, as a 32-bit count.
    totalTime = 0x7FFFF000;
    frame(0x2000);
    // 0x7FFFF000 + 0x2000 is 0x80001000, a negative number once it is held as signed. The sum is
    // formed in unsigned arithmetic here because signed overflow is undefined.
    EXPECT_EQ(totalTime, static_cast<std::int32_t>(0x7FFFF000u + 0x2000u));
}

TEST_F(SituationFrameTest, ADeleteFlaggedObjectIsSimulatedRemovedAfterThePassAndDeletedAtTheEnd) {
    bool died = false;
    auto* doomed = new Counter(&died);
    doomed->deleteOnSimulate = true;
    auto* keeper = new Counter;
    situation->addObject(doomed);
    situation->addObject(keeper);
    bool checked = false;
    services.afterSimulationPass = [&] {
        checked = true;
        EXPECT_FALSE(died);
        EXPECT_FALSE(situation->containsObject(doomed));
        // findIndex counts from 1 and gives 0 for an object that is not in the list, so 0 means
        // absent throughout these tests.
        EXPECT_EQ(situation->simulatedObjects->findIndex(doomed), 0u);
        EXPECT_NE(situation->deletionQueue->findIndex(doomed), 0u);
    };
    frame();
    // Proves that the hook ran; if it had not, the expectations inside it would have been passed
    // over silently.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(died);
    EXPECT_EQ(situation->deletionQueue->count(), 0u);
    EXPECT_EQ(keeper->simulated, 1);
    // The hook captures this test's locals by reference, so it must not stay installed after they
    // go out of scope.
    services.afterSimulationPass = nullptr;
}

TEST_F(SituationFrameTest, ObjectsLeavingTheSimulatedListWhileItIsWalkedAreSkipped) {
    auto* first = new Counter;
    auto* second = new Counter;
    auto* third = new Counter;
    first->removeOther = second;
    situation->addObject(first);
    situation->addObject(second);
    situation->addObject(third);
    // One frame only, because `first` keeps its pointer to `second` and would ask for the removal
    // again on the next pass.
    frame();
    EXPECT_EQ(first->simulated, 1);
    // Losing the element after the current one must not make the walk miss the one behind it.
    EXPECT_EQ(third->simulated, 1);
    EXPECT_FALSE(situation->containsObject(second));
}

TEST_F(SituationFrameTest, UnderDebugPauseNothingMovesButClocksAndDayPhaseAdvance) {
    // Every scene update advances the smoke.
    class CCountingSmoke : public CTerrainWorld {
    public:
        void advanceSmoke(float) override { ++sceneUpdates; }
        int sceneUpdates = 0;
    } counting;
    // Puts the counting world in place of the terrain world for this scope. It is declared after
    // `counting`, so it is destroyed first and the hook does not outlive the object it points to.
    const ScopedSeam<CTerrainWorld> seam(setTerrainWorld, &counting);
    int& sceneUpdates = counting.sceneUpdates;
    auto* object = new Counter;
    situation->addObject(object);
    debugPause = 1;
    situation->situationTime.setTime(0, 0, 0, 0);  // midnight over the eye
    // Four frames of a quarter second make one whole second, the smallest amount that shows in the
    // clocks. The first of them uses the step left from the start, which is a quarter second as
    // well.
    for (int i = 0; i < 4; ++i) frame(0x4000);
    EXPECT_EQ(object->simulated, 0);
    // Phase 3 is night. The sun was set high in SetUp, so reaching this value shows that the sky
    // followed the new time although the simulation was paused.
    EXPECT_EQ(situation->getDayPhase(), 3);
    EXPECT_EQ(sceneUpdates, 4);  // once a frame, after the simulation pass
    SDuration day, night, total;
    situation->getClocks(day, night, total);
    EXPECT_EQ(total.seconds, 1);
    // Only the sum is checked, so the test does not depend on which of the two phases is credited
    // with the second.
    EXPECT_EQ(night.seconds + day.seconds, 1);

    // A request for a single pass: the next frame simulates once in spite of the pause and clears
    // the request, so the frame after it stands still again.
    debugSingleStep = 1;
    frame(0x4000);
    EXPECT_EQ(object->simulated, 1);
    EXPECT_EQ(debugSingleStep, 0);
    frame(0x4000);
    EXPECT_EQ(object->simulated, 1);
}

TEST_F(SituationFrameTest, WholeSecondsMoveIntoTheClockOfThePhaseAndTheSituationTime) {
    situation->situationTime.setDate(6, 1, 2001);
    situation->situationTime.setTime(12, 0, 0, 0);
    // A frame simulates with the step measured at the end of the frame before (0.25 s at
    // first).
    for (int i = 0; i < 6; ++i) frame(0x2000);  // 0.25 s + 5 x 0.125 s
    SDuration day, night, total;
    situation->getClocks(day, night, total);
    EXPECT_EQ(total.seconds, 0);
    // The first six frames add up to 0.875 s, which stays in the accumulator. This one brings
    // another 0.125 s, completes the second and leaves nothing over.
    frame(0x2000);
    situation->getClocks(day, night, total);
    EXPECT_EQ(day.seconds, 1);
    EXPECT_EQ(night.seconds, 0);
    EXPECT_EQ(total.seconds, 1);
    int hour = 0, minute = 0, second = 0;
    situation->situationTime.getTime(hour, minute, second);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(situation->secondAccumulator, 0.0f);

    situation->situationTime.setTime(0, 0, 1, 0);  // midnight
    // The first of these frames still uses the 0.125 s measured before, so the five add 0.125 + 4
    // x 0.25 = 1.125 s. One whole second goes to the night clock, and the total rises from 1 to 2.
    for (int i = 0; i < 5; ++i) frame(0x4000);
    situation->getClocks(day, night, total);
    EXPECT_EQ(night.seconds, 1);
    EXPECT_EQ(total.seconds, 2);

    situation->clearClocks();
    situation->getClocks(day, night, total);
    EXPECT_EQ(total.seconds, 0);
}

TEST_F(SituationFrameTest, DayPhaseAmbientAndLightFollowTheSun) {
    // Phases 0, 1, 2 and 3 are dawn, day, dusk and night; with the sun low, east gives dawn and
    // west gives dusk. The ambient level is 0.5 at 10 degrees, (2 x 0.2 x 10 + 50) x 0.01 = 0.54
    // at 2, 20 x 0.025 x 0.4 + 0.1 = 0.3 at 0, 0.2 at -10 and 0.1 at -30. The casts repeat single
    // precision rounding.
    struct Case {
        double elevation, azimuth;  // degrees
        std::int32_t phase;
        float ambient;
    } const cases[] = {
        {10.0, 180.0, 1, 0.5f},
        {2.0, 180.0, 1,
         static_cast<float>((static_cast<float>(2.0 * 57.2957763671875 * kRadiansPerDegree) * 0.2 * 10.0 + 50.0) *
                            0.01)},
        {0.0, 270.0, 2, 20.0f * 0.025f * (0.5f - 0.1f) + 0.1f},
        {0.0, 90.0, 0, 20.0f * 0.025f * (0.5f - 0.1f) + 0.1f},
        {-10.0, 90.0, 0,
         (static_cast<float>(-10.0 * kRadiansPerDegree * 57.2957763671875) + 20.0f) * 0.025f * 0.4f + 0.1f},
        {-30.0, 90.0, 3, 0.1f},
    };
    // The sky shows the situation's time first: a time it has not shown yet would place the
    // sun again over the one each case puts.
    gDomeSky->setTime(situation->situationTime);
    for (const Case& c : cases) {
        gDomeSky->setSun(c.elevation * kRadiansPerDegree, c.azimuth * kRadiansPerDegree);
        situation->updateDayPhaseAndLight();
        EXPECT_EQ(situation->getDayPhase(), c.phase) << c.elevation;
        EXPECT_NEAR(situation->ambientLevel, c.ambient, 1e-6) << c.elevation;
    }
    EXPECT_FLOAT_EQ(situation->ambientLevel, 0.10000000149011612f);

    // Night without the moon: a faint light from below.
    gDomeSky->setMoon(-45.0 * kRadiansPerDegree, 0.0);
    gDomeSky->setNightLight(0.2f);
    situation->updateDayPhaseAndLight();
    EXPECT_DOUBLE_EQ(situation->lightDirection.x, 0.0);
    // The vertical part is 0.1 x (0.2 + 0.1) = 0.03: the ambient level times the night light
    // raised by 0.1. It is positive, so the light points upwards, unlike daylight.
    EXPECT_DOUBLE_EQ(situation->lightDirection.y, 0.10000000149011612 * static_cast<double>(0.2f + 0.1f));

    // Day: the light comes from the sun, down towards the ground, scaled by the ambient.
    gDomeSky->setSun(90.0 * kRadiansPerDegree, 0.0);
    situation->updateDayPhaseAndLight();
    // A sun straight overhead gives a unit vector pointing down, scaled by the daytime ambient
    // level of 0.5.
    EXPECT_NEAR(situation->lightDirection.y, -0.5, 1e-9);

    // An overcast above the eye darkens both; the top of one just below takes a share off the
    // ambient light alone.
    const auto overcastAt = [](double base) {
        return scenetesting::statusWith({{5, static_cast<float>(base - groundAltitudeAt(SViewPoint::eye))}});
    };
    scenetesting::updateWith(*scene, overcastAt(SViewPoint::eye.altitude + 1000.0));
    situation->updateDayPhaseAndLight();
    // An overcast overhead takes a quarter away: 0.5 x 0.75 = 0.375, and the same factor turns the
    // vertical light from -0.5 into -0.375.
    EXPECT_FLOAT_EQ(situation->ambientLevel, 0.375f);
    EXPECT_NEAR(situation->lightDirection.y, -0.375, 1e-7);
    scenetesting::updateWith(*scene, overcastAt(SViewPoint::eye.altitude - 1600.0 - 250.0));
    situation->updateDayPhaseAndLight();
    // From just above the layer, half of that quarter applies: 0.5 x (1 - 0.125) = 0.4375. The
    // light direction goes back to its full -0.5.
    EXPECT_NEAR(situation->ambientLevel, 0.5f * (1.0f - 0.25f * 0.5f), 1e-6);
    EXPECT_NEAR(situation->lightDirection.y, -0.5, 1e-7);
    scenetesting::updateWith(*scene, scenetesting::statusWith({}));
}

TEST_F(SituationFrameTest, OneFrameRunsItsPassesInOrderAndPresents) {
    // Two frames are needed because the first differs from the ones that follow: the plugins get
    // no idle call in it.
    frame();
    frame();
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"desktop", "network", "present", "desktop", "plugins", "network", "present"}));
    EXPECT_EQ(inFrame, 1);
    EXPECT_EQ(situation->situationState, 2);
    EXPECT_EQ(services.atcSeconds.size(), 2u);
    // Seconds for ATC are the step over 65535, not 65536. A frame passes on the step measured by
    // the frame before it, so the 0x1000 of the first frame turns up in the second.
    EXPECT_FLOAT_EQ(services.atcSeconds[0], static_cast<float>(0x4000) / 65535.0f);  // the first step
    EXPECT_FLOAT_EQ(services.atcSeconds[1], static_cast<float>(0x1000) / 65535.0f);
    EXPECT_EQ(weather->updates(), 2u);

    EXPECT_EQ(services.forcedExchanges, 1);  // at start
    // Ending the flight is what clears inFrame, which otherwise stays set between frames. It also
    // forces one more companion exchange and suspends the sounds.
    situation->endFlight();
    EXPECT_EQ(services.forcedExchanges, 2);
    EXPECT_EQ(inFrame, 0);
    EXPECT_EQ(situation->situationState, 3);
    EXPECT_EQ(soundsSuspended, 1);
    EXPECT_FALSE(situation->isRunning());
}

TEST_F(SituationFrameTest, WhileInactiveTheFrameOnlySimulatesAndPumps) {
    auto* object = new Counter;
    situation->addObject(object);
    appInactive = 1;
    frame();
    EXPECT_EQ(object->simulated, 1);
    // Messages are pumped in place of presenting. The missing plugins call says nothing about
    // inactivity, as a first frame has none in any case.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"desktop", "network", "pump"}));
}

TEST_F(SituationFrameTest, LeavingTheFlightSkipsTheNextFrame) {
    leavingFlight = 1;
    frame();
    // The frame that notices the departure still runs and is counted; it only marks the next one.
    EXPECT_EQ(situation->skipNextFrame, 1);
    frame();
    // The marked frame returns without being counted and uses up the mark, so the skip lasts for
    // one frame.
    EXPECT_EQ(situation->frameCount, 1);
    EXPECT_EQ(situation->skipNextFrame, 0);
}

TEST_F(SituationFrameTest, TheFrameWorksThroughTheTopEditor) {
    // Constructing an editor puts it on top of a stack and destroying it takes it off again. The
    // situation is an editor too, which is why it gets the frame back when the inner scope ends.
    struct Editor : CEditorBase {
        int passes = 0;
        void simulatePass() override { ++passes; }
    };
    auto* object = new Counter;
    situation->addObject(object);
    {
        Editor editor;
        EXPECT_EQ(CEditorBase::top(), &editor);
        frame();
        EXPECT_EQ(editor.passes, 1);
        // The pass went to the editor in place of the situation, so the situation's own objects
        // were not stepped.
        EXPECT_EQ(object->simulated, 0);
    }
    EXPECT_EQ(CEditorBase::top(), situation);
    frame();
    EXPECT_EQ(object->simulated, 1);
}

TEST_F(SituationFrameTest, DestroyingTheLaterOfTwoEditorsHandsTheFrameToTheEarlierAndInactiveFramesOnlyStep) {
    struct Editor : CEditorBase {
        Editor(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {}
        void draw3D() override { log_.push_back(name_ + " scene"); }
        void simulatePass() override { log_.push_back(name_ + " step"); }
        void draw2D() override { log_.push_back(name_ + " windows"); }
        // A reference to the log that both editors share. The log is declared before them, so it
        // is still there when they are destroyed.
        std::vector<std::string>& log_;
        std::string name_;
    };
    std::vector<std::string> log;
    Editor earlier(log, "earlier");
    {
        Editor later(log, "later");
        EXPECT_EQ(later.below(), &earlier);
        struct Phase {
            int inactive;
            // An active frame draws the scene before it steps the simulation and draws the windows
            // last. An inactive one keeps the step alone.
            std::vector<std::string> calls;
        } phases[] = {{0, {"later scene", "later step", "later windows"}}, {1, {"later step"}}};
        for (const Phase& phase : phases) {
            log.clear();
            appInactive = phase.inactive;
            frame();
            EXPECT_EQ(log, phase.calls) << phase.inactive;
        }
        // Without this the last frame would be inactive as well, and the earlier editor would log
        // only its step.
        appInactive = 0;
    }
    EXPECT_EQ(CEditorBase::top(), &earlier);
    log.clear();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"earlier scene", "earlier step", "earlier windows"}));
}

// ---- the mouse ----

TEST_F(SituationFrameTest, TheCursorHidesAfterFiveSecondsOfRestAndComesBackOnAnyChange) {
    auto* mouse = new TestMouse;  // the situation owns its device
    situation->mouseDevice = mouse;
    mouse->x = 10;
    mouse->y = 20;
    frame(0x4000);
    // The countdown is in frame step units: 0x50000 is 5 x 65536, or five seconds. The frame that
    // sees the change sets it to the full value and takes nothing off yet.
    EXPECT_EQ(situation->mouseIdle, 0x50000);
    EXPECT_TRUE(desktopCursor.shown);

    // Resting: the countdown runs by the frame step (0.25 s a frame here) until 5 s passed.
    for (int i = 0; i < 19; ++i) frame(0x4000);
    // Nineteen quarter seconds take 19 x 0x4000 = 0x4C000 off 0x50000, which leaves 0x4000. The
    // twentieth reaches 0 and hides the cursor, and from there the count stays at 0.
    EXPECT_EQ(situation->mouseIdle, 0x4000);
    EXPECT_TRUE(desktopCursor.shown);
    frame(0x4000);
    EXPECT_EQ(situation->mouseIdle, 0);
    EXPECT_FALSE(desktopCursor.shown);
    frame(0x4000);
    EXPECT_EQ(situation->mouseIdle, 0);

    // A press queued since the last frame: awake again, the buttons kept.
    mouse->addEventAt(10, 20, kMouseLeft, 1);
    mouse->x = 11;
    frame(0x4000);
    EXPECT_EQ(situation->mouseIdle, 0x50000);
    // The low three bits hold the buttons: left is 1, right is 2 and middle is 4.
    EXPECT_EQ(situation->mouseButtons & 7, kMouseLeft);
    EXPECT_EQ(situation->mouseCapture, 0);  // the view takes no press yet
    EXPECT_EQ(mouse->eventCount(), 0);
    EXPECT_TRUE(desktopCursor.shown);
    // The cursor state is global and TearDown leaves it alone, so it is put back here.
    desktopCursor.shown = false;
}

// ---- lists ----

TEST_F(SituationFrameTest, WalksWrapAroundAndSelectablesAreSimulatedObjects) {
    auto* a = new Counter;
    auto* b = new CSimulatedObject;
    auto* c = new Counter;
    b->setGestalt(gestalt::selectable);
    c->setGestalt(gestalt::selectable);  // selectable, but not a simulated object
    situation->addObject(a);
    situation->addObject(b);
    situation->addObject(c);
    EXPECT_EQ(situation->firstObject(), a);
    EXPECT_EQ(situation->lastObject(), c);
    EXPECT_EQ(situation->nextObject(c), a);
    EXPECT_EQ(situation->previousObject(a), c);
    EXPECT_EQ(situation->nextObject(a), b);
    Counter stranger;
    // An object that is not in the list has no place to go on from, so the walk starts at the
    // first one.
    EXPECT_EQ(situation->nextObject(&stranger), a);
    // The search goes once round the list and may end where it began: `b` is the only match, so it
    // is its own successor.
    EXPECT_EQ(situation->nextSelectable(b), b);
    // Going back from the first object wraps to `c`, which is passed over for its type although it
    // has the selectable flag, and then reaches `b`.
    EXPECT_EQ(situation->previousSelectable(a), b);
    EXPECT_EQ(situation->lastSelectable(), b);
    EXPECT_EQ(situation->firstSelectable(), b);
    EXPECT_EQ(situation->simulatedObjects->count(), 3u);
}

// The traffic display and ATC scan the air vehicles and airplanes lists: every added vehicle
// of those kinds is in them until it is removed.
TEST_F(SituationFrameTest, AddedVehiclesJoinTheListsOfTheirKind) {
    auto* car = new CVehicle;
    auto* glider = new CVehicle;
    auto* plane = new CVehicle;
    glider->setFlags(kAirVehicleKind);
    // An airplane carries both kinds, so it sits in both lists. That gives two air vehicles but
    // one airplane, and removing it has to take it out of both.
    plane->setFlags(kAirVehicleKind | kAirplaneKind);
    for (CVehicle* v : {car, glider, plane}) situation->addObject(v);
    EXPECT_EQ(situation->airVehicles->count(), 2u);
    EXPECT_NE(situation->airVehicles->findIndex(glider), 0u);
    EXPECT_EQ(situation->airVehicles->findIndex(car), 0u);
    EXPECT_EQ(situation->airplanes->count(), 1u);
    EXPECT_NE(situation->airplanes->findIndex(plane), 0u);
    situation->removeObject(plane, 1);
    EXPECT_EQ(situation->airVehicles->count(), 1u);
    EXPECT_EQ(situation->airplanes->count(), 0u);
}

TEST_F(SituationFrameTest, SerialsStartAgainAtOneAfterTheLargest) {
    // One below 2147483647, the largest signed 32-bit value. After that value the counter goes
    // back to 1, so it hands out neither 0 nor a negative serial.
    situation->serialCounter = 2147483646;
    EXPECT_EQ(situation->nextSerial(), 2147483647);
    EXPECT_EQ(situation->nextSerial(), 1);
    EXPECT_EQ(situation->nextSerial(), 2);

    CSimulatedObject object;
    situation->assignId(&object);
    // The identifier is the first four characters of the type text followed by the next serial,
    // here 3 because the calls above used 1 and 2.
    EXPECT_EQ(std::string(object.identifier().text()), std::string(object.typeText(), 4) + "3");
}

TEST_F(SituationFrameTest, TheSlewObjectAndItsLoadAreNeverRemoved) {
    CSlewObject* slew = situation->getSlewObject();
    ASSERT_NE(slew, nullptr);
    auto* load = new CSimulatedObject;
    situation->addObject(slew);
    situation->addObject(load);
    // Being attached is what protects the load. The slew object itself stays in the list even
    // after it is detached, as the last removal shows.
    slew->attachTo(load);
    const std::uint32_t all = situation->allObjects->count();
    const std::uint32_t simulated = situation->simulatedObjects->count();
    situation->removeObject(slew, 1);
    situation->removeObject(load, 1);
    EXPECT_EQ(situation->allObjects->count(), all);
    EXPECT_EQ(situation->simulatedObjects->count(), simulated);
    EXPECT_EQ(situation->deletionQueue->count(), 0u);
    slew->detach();
    situation->removeObject(slew, 0);
    EXPECT_TRUE(situation->containsObject(slew));
}

TEST_F(SituationFrameTest, SlewingStartsWhereTheObjectIsAndCarriesItFromThere) {
    CSlewObject* slew = situation->getSlewObject();
    ASSERT_NE(slew, nullptr);
    auto* load = new CSimulatedObject;
    load->setGestalt(gestalt::selectable | gestalt::hasCameras);
    situation->addObject(load);
    const SPosition stand = makePosition(169380.0, 29340.0, 1480.0);
    load->setPosition(stand);
    load->setAngularPosition(SVector(0.0, 1.5, 0.0));
    gCurrentObject = load;
    // With no camera object, the view falls back to the current object. A camera object left from
    // elsewhere would take precedence and hide what is checked here.
    gCameraObject = nullptr;
    slew->attachTo(load);
    EXPECT_TRUE(situation->isSlewing());
    // Attaching moves the slew object to its load, not the other way round, and it takes over the
    // heading too.
    EXPECT_LT(greatCircleDistance(slew->position(), stand), 0.01);
    EXPECT_DOUBLE_EQ(slew->getAngularPosition().y, 1.5);
    EXPECT_EQ(situation->viewObject(), load);  // its cameras still show the view

    const std::int32_t savedStep = frameStep;
    // stepSlew is called outside a frame here, so the step is set by hand. A full second is longer
    // than a measured frame may be, and it makes the movement large enough to check.
    frameStep = 65536;  // one second a step
    slew->slewRotateRight();
    slew->setSlewRates(SVector(0.0, 0.0, 40.0));
    slew->slewForward();
    slew->stepSlew();
    frameStep = savedStep;
    const double moved = greatCircleDistance(load->position(), stand);
    EXPECT_GT(moved, 10.0);
    // The bounds are loose on purpose: they do not fix the exact speed, but they catch a load that
    // is carried off to wherever the slew object happened to be before.
    EXPECT_LT(moved, 200.0);  // from its stand, not from anywhere else
    EXPECT_LT(greatCircleDistance(load->position(), slew->position()), 0.01);
    EXPECT_DOUBLE_EQ(load->getAngularPosition().y, slew->getAngularPosition().y);
    EXPECT_GT(load->getAngularPosition().y, 1.5);

    slew->detach();
    EXPECT_FALSE(situation->isSlewing());
    // Detaching hands control back to the load and leaves it where slewing brought it.
    EXPECT_EQ(gCurrentObject, load);
    EXPECT_LT(greatCircleDistance(load->position(), stand), 200.0);
    situation->removeObject(slew, 0);
    // These globals would otherwise still point at the load after the situation is stopped.
    gCurrentObject = gCameraObject = nullptr;
}

TEST_F(SituationFrameTest, RemovingAnObjectLetsGoOfItEverywhere) {
    auto* object = new CSimulatedObject;
    object->setGestalt(gestalt::selectable | gestalt::hasCameras);
    situation->addObject(object);
    ASSERT_NE(object->receivers(), nullptr);
    // Adding the object made the situation one of its event receivers. The cast selects the
    // CEventHandler part of the situation, whose address can differ from that of the whole object.
    EXPECT_NE(object->receivers()->findIndex(static_cast<CEventHandler*>(situation)), 0u);
    gCurrentObject = gCameraObject = gFocusObject = object;
    // With 0 as the second argument the object leaves the lists and the global pointers but is not
    // queued for deletion, so this test has to delete it.
    situation->removeObject(object, 0);
    EXPECT_FALSE(situation->containsObject(object));
    EXPECT_EQ(visibleObjects().findIndex(object), 0u);
    EXPECT_EQ(gCurrentObject, nullptr);
    EXPECT_EQ(gCameraObject, nullptr);
    EXPECT_EQ(gFocusObject, nullptr);
    EXPECT_EQ(object->receivers(), nullptr);
    EXPECT_EQ(situation->deletionQueue->count(), 0u);  // the caller keeps it
    delete object;
}

TEST_F(SituationFrameTest, ResettingTheWorldDeletesEveryObjectButTheSlewObject) {
    bool died = false;
    situation->addObject(new Counter(&died));
    situation->addObject(situation->getSlewObject());
    situation->frameCount = 5;
    // With false the objects stay in their lists. The counters start again and nothing is visible
    // any more, but scene and weather still exist afterwards.
    situation->resetWorld(false);
    EXPECT_FALSE(died);
    EXPECT_EQ(situation->allObjects->count(), 2u);
    EXPECT_EQ(situation->frameCount, 0);
    EXPECT_EQ(situation->resetCount, 1);
    EXPECT_EQ(visibleObjects().count(), 0u);
    EXPECT_NE(scene, nullptr);
    EXPECT_NE(weather, nullptr);

    situation->resetWorld(true);
    EXPECT_TRUE(died);
    // A full reset empties the list of the slew object as well, although removeObject refuses to
    // take it out.
    EXPECT_EQ(situation->allObjects->count(), 0u);
    EXPECT_EQ(situation->simulatedObjects->count(), 0u);
    // A value outside what the light update produces in these tests, so it stands until the next
    // update works out a real level.
    EXPECT_FLOAT_EQ(situation->ambientLevel, -1.0f);
    EXPECT_DOUBLE_EQ(situation->lightDirection.x, -0.7069962615396354);
    // A frame simulates with the step measured before it, so this is the step that the first frame
    // after the reset will use.
    EXPECT_EQ(frameStep, kMaxFrameStep);
}

TEST_F(SituationFrameTest, ObjectsAreFoundByIdentifierAndName) {
    auto* object = new CSimulatedObject;
    object->setIdentifier("N123");
    object->setName("Cub");
    situation->addObject(object);
    EXPECT_EQ(situation->findObjectById("N123"), object);
    // Identifiers are compared with regard to case.
    EXPECT_EQ(situation->findObjectById("n123"), nullptr);
    EXPECT_EQ(situation->findObjectByName("Cub"), object);
    // The flag is set after the object was added, and the lookup still finds it.
    object->setGestalt(gestalt::user);
    EXPECT_EQ(situation->getDefaultUserObject(), object);
}

}  // namespace

namespace {

class OverlayCounter : public CCamera {
public:
    int isInteriorView() const override { return interior; }
    void drawOverlay() override { ++overlays; }
    int interior = 1;
    int overlays = 0;
};

}  // namespace

TEST_F(SituationFrameTest, TheUserObjectsCurrentCameraDrawsItsOverlayInTheTwoDimensionalPass) {
    CModelObject user;
    user.reduceToAnimated();
    auto* camera = new OverlayCounter;
    // The model's own cameras have to go first, so that the added one is the only candidate for
    // the current camera.
    user.getCameraManager()->releaseAll();
    user.getCameraManager()->addCamera(camera);
    user.getCameraManager()->prepareCameras();
    ASSERT_EQ(user.getCameraManager()->currentCamera(), camera);
    situation->draw2D();
    EXPECT_EQ(camera->overlays, 0);  // not the user's object
    gCurrentObject = &user;
    situation->draw2D();
    camera->interior = 0;  // a view from outside draws nothing over the frame
    situation->draw2D();
    // The user object lives on this test's stack, so the global must let go of it before the
    // function returns.
    gCurrentObject = nullptr;
    EXPECT_EQ(camera->overlays, 1);
}

// A full redraw request is read by the 2D pass: one owed frame is paid each frame.
TEST_F(SituationFrameTest, TheTwoDimensionalPassPaysOffARequestedFullRedraw) {
    requestFullRedraw();
    situation->draw2D();
    situation->draw2D();
    // The request owes eight frames and two passes have paid two of them, which leaves six. At 0
    // the count stays there and does not go negative.
    EXPECT_EQ(redrawFrames, 6);
    redrawFrames = 0;
    situation->draw2D();
    EXPECT_EQ(redrawFrames, 0);
}

// ---- the view object's pointer and cockpit ----

namespace {

// Writes down the pointer events and cockpit draws it is given.
class PointerRecorder : public CWorldObject {
public:
    // A press, reported once when a button goes down. pointerDown, noted as "held", comes at every
    // poll while the press lasts, including the one that began it.
    int pointerDownFrom(std::int32_t x, std::int32_t y, std::int32_t buttons, CEventHandler*) override {
        return note("press", x, y, buttons);
    }
    int pointerDown(std::int32_t x, std::int32_t y, std::int32_t buttons) override {
        return note("held", x, y, buttons);
    }
    // A move carries no buttons, so 0 is written to keep the format the same as for the other
    // events.
    int pointerOver(std::int32_t x, std::int32_t y) override { return note("move", x, y, 0); }
    int pointerUp(std::int32_t x, std::int32_t y, std::int32_t buttons) override {
        return note("release", x, y, buttons);
    }
    bool drawsCockpit() const override { return true; }
    int drawCockpit() override {
        events.push_back("draw");
        return 1;
    }
    int note(const char* what, std::int32_t x, std::int32_t y, std::int32_t buttons) {
        events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                         std::to_string(buttons));
        // A nonzero result tells the caller that the event was taken.
        return 1;
    }
    std::vector<std::string> events;
};

// The desktop's windows cover the columns left of 100.
struct WindowedServices : RecordingServices {
    bool windowAtPoint(int x, int) override { return x < 100; }
};

}  // namespace

TEST_F(SituationFrameTest, TheViewObjectIsGivenPressHeldEveryFrameMoveAndReleaseOutsideTheWindows) {
    WindowedServices windowed;
    setFrameServices(&windowed);
    auto* mouse = new TestMouse;  // the situation owns its device
    situation->mouseDevice = mouse;
    PointerRecorder viewed;
    gCurrentObject = &viewed;
    // A press belongs to where it began. Begun on the view, it keeps sending held and move events
    // over a window, and its release names the buttons that were down (5 is left 1 plus middle 4),
    // not the 0 now read. Begun on a window, it sends the view nothing, not even the release.
    // Within a poll the order is move, press, held.
    const struct Step {
        std::int32_t x, y, buttons;
        std::vector<std::string> events;
    } steps[] = {
        {200, 300, 0, {"move 200,300 0"}},
        {200, 300, kMouseLeft, {"press 200,300 1", "held 200,300 1"}},
        {200, 300, kMouseLeft, {"held 200,300 1"}},
        {210, 305, kMouseLeft | kMouseMiddle, {"move 210,305 0", "press 210,305 5", "held 210,305 5"}},
        {50, 305, kMouseLeft | kMouseMiddle, {"move 50,305 0", "held 50,305 5"}},  // dragged over a window
        {50, 305, 0, {"release 50,305 5"}},
        {60, 300, kMouseRight, {}},  // a press on a window is the window's
        {60, 300, 0, {}},
        {300, 300, 0, {"move 300,300 0"}},
        {300, 300, kMouseRight, {"press 300,300 2", "held 300,300 2"}},
        {300, 300, 0, {"release 300,300 2"}},
    };
    for (const Step& step : steps) {
        mouse->x = step.x;
        mouse->y = step.y;
        mouse->buttons = step.buttons;
        // Events are compared one poll at a time, so those of the step before are dropped.
        viewed.events.clear();
        situation->pollMouse();
        EXPECT_EQ(viewed.events, step.events) << "at " << step.x << "," << step.y << " buttons " << step.buttons;
    }
    gCurrentObject = nullptr;
    // The windowed services and the viewed object are locals, so both globals are turned away from
    // them before they go out of scope.
    setFrameServices(&services);
}

TEST_F(SituationFrameTest, TheTwoDimensionalPassDrawsTheViewObjectsCockpit) {
    PointerRecorder user, camera;
    // With neither a current nor a camera object there is no view object, and the pass has to
    // manage without one.
    situation->draw2D();
    gCurrentObject = &user;
    situation->draw2D();
    EXPECT_EQ(user.events, std::vector<std::string>{"draw"});
    gCameraObject = &camera;  // seen from another object, that object's cockpit draws
    situation->draw2D();
    gCurrentObject = gCameraObject = nullptr;
    // Still a single draw: the camera object takes the place of the current object, so the two
    // cockpits are not both drawn.
    EXPECT_EQ(user.events, std::vector<std::string>{"draw"});
    EXPECT_EQ(camera.events, std::vector<std::string>{"draw"});
}

namespace {

// Lets the objects write into the same list as the engine, so that one sequence shows their
// updates falling between lock and unlock. It is null while no recorder lives.
std::vector<std::string>* gListenerCalls = nullptr;

// The current engine while it lives, noting what the listener update asks of it.
class CListenerRecorder : public CSoundEngine {
public:
    CListenerRecorder() { gListenerCalls = &calls; }
    ~CListenerRecorder() override { gListenerCalls = nullptr; }
    void lock() override { calls.push_back("lock"); }
    int unlock() override {
        calls.push_back("unlock");
        return 1;
    }
    void setListenerLocation(double a, double b, double c) override { note("location", a, b, c); }
    void setListenerOrientation(double a, double b, double c) override { note("orientation", a, b, c); }
    void setListenerVelocity(double a, double b, double c) override { note("velocity", a, b, c); }
    std::vector<std::string> calls;

private:
    void note(const char* what, double a, double b, double c) {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c));
    }
};

class SoundCounter : public Counter {
public:
    void updateSounds() override {
        // Sound updates may also come when no recorder exists, and they are then ignored.
        if (gListenerCalls) gListenerCalls->push_back("update " + std::to_string(tag));
    }
    int tag = 0;
};

TEST_F(SituationFrameTest, TheListenerReachesTheSoundEngineUnderItsLockWithTheFreeObjectsSoundUpdates) {
    auto* free = new SoundCounter;
    free->tag = 1;
    auto* held = new SoundCounter;
    held->tag = 2;
    situation->addObject(free);
    situation->addObject(held);
    // An object with a holder gets no sound update of its own, so only tag 1 is expected in the
    // list.
    held->setHolder(free);
    const SPosition eye = makePosition(1000.0, 2000.0, 300.0);
    const SPolar turned(0.0, 0.25, 1.5);
    const SVector moving{1.0, 2.0, 3.0};
    for (const int suspended : {0, 1}) {
        CListenerRecorder sounds;
        soundsSuspended = suspended;
        situation->updateListener(eye, turned, moving, free);
        EXPECT_TRUE(situation->getListenerPosition().equals(eye)) << "stored whether suspended or not";
        // The engine takes the altitude as its middle coordinate, so (1000, 2000, 300) arrives as
        // 1000, 300, 2000. The three angles arrive shifted, with the first one last, and the
        // velocity is passed on as it is. While the sounds are suspended the engine is not even
        // locked.
        const std::vector<std::string> expected =
            suspended ? std::vector<std::string>{}
                      : std::vector<std::string>{"lock",
                                                 "location 1000.000000 300.000000 2000.000000",
                                                 "orientation 0.250000 1.500000 0.000000",
                                                 "velocity 1.000000 2.000000 3.000000",
                                                 "update 1",
                                                 "unlock"};
        EXPECT_EQ(sounds.calls, expected) << "suspended " << suspended;
    }
    soundsSuspended = 0;
    // Undoes the link between the two objects before TearDown stops the situation that they were
    // added to.
    held->setHolder(nullptr);
}

}  // namespace
