/*
 * Drives the stall warnings, the gear warning and the marker panel through polls and messages and
 * checks their states, lamps and announcements. Test doubles stand in for the vehicle and its
 * link, so a test sets an angle of attack, speed, height or gear position directly and the next
 * poll or request sees it. Each fixture wires up its subsystem in a fixed order: the owner, then
 * the settings read from tagged text, then messages and connection where the subsystem needs them.
 * Polls get a chosen time step, which is how holds and once-a-second decisions are tested without
 * waiting.
 */
#include "core/subsystems/monitors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/math/position.h"
#include "core/navdb/ils.h"
#include "core/navdb/navdata.h"
#include "core/object/eventmsg.h"
#include "core/sim/navdatamanager.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/gearcontrol.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// The rows at exactly 20 knots (33.78 ft/s) sit on the stall warning's lower speed limit, so a
// smaller factor here would push them below it and turn their ratios to 0.
constexpr double kKnot = 1.689;  // ft/s

// An airplane as the stall subsystems see it: one wing section named "Left Wing".
class StallLink : public ScopedTestVehicleLink {
public:
    bool isAirplane(CSimulatedObject*) override { return airplane; }
    // Any name but "Left Wing" gives null, which is what makes connecting fail with "Unknown
    // Wing".
    const void* wingSection(CSimulatedObject*, const char* name) override {
        return std::string(name) == "Left Wing" ? &wing : nullptr;
    }
    // The cast holds only for the pointer wingSection() handed out. The flow is read from the
    // test's wing at each call, so a change to link.wing after binding takes effect at the next
    // reading.
    SWingSectionFlow wingSectionFlow(CSimulatedObject*, const void* section) override {
        return *static_cast<const SWingSectionFlow*>(section);
    }
    double stallSpeed(CSimulatedObject*) override { return stall; }
    void setStickShaker(CSimulatedObject*, std::int32_t on) override { shaker = on; }
    void setStickPusher(CSimulatedObject*, std::int32_t on) override { pusher = on; }

    bool airplane = true;
    SWingSectionFlow wing;
    double stall = 0.0;
    std::int32_t shaker = 0;
    std::int32_t pusher = 0;
};

// Flies at 100 knots with a stall angle of 0.28 rad. With the default factor of 0.7 the threshold
// is 0.28 * 0.7 = 0.196 rad, leaving a range of 0.084 rad up to the stall angle.
class StallTest : public ::testing::Test {
protected:
    StallTest() {
        link.wing.stallAngle = 0.28;
        vehicle.setForwardSpeed(100.0 * kKnot);
    }
    // The order matters: connecting looks up the wing by the name read from the text, on the owner
    // set before it. A test that passes its own text must name the wing again, because that text
    // replaces the default.
    void bind(CStallWarning& warning, const std::string& own = "<wing>\nLeft Wing\n") {
        warning.setOwner(&vehicle);
        readText(warning, own + "<endo>\n");
        warning.prepareMessages();
        warning.connect();
    }
    static double ratioAnswer(CStallWarning& warning) {
        EventMessage m = addressed("stal", "rati");
        // Both -1 values lie outside the 0 to 1 range, so a request nobody answers shows up as -1
        // and can't pass for a ratio of 0.
        m.setRealValue(-1.0);
        warning.receiveMessage(kMessageGetData, m.group, m);
        double value = -1.0;
        m.getDoubleValue(value);
        return value;
    }
    // Members are destroyed in reverse order, so the link outlives the vehicle.
    StallLink link;
    CTestVehicle vehicle;
};

TEST_F(StallTest, TheRatioRisesFromTheThresholdToTheStallAngleAboveTwentyKnots) {
    CStallWarning warning;
    bind(warning);
    EXPECT_NEAR(warning.threshold, 0.196f, 1e-6f);
    // 0.238 rad is halfway: (0.238 - 0.196) / 0.084 = 0.5. 0.196 is the threshold itself and still
    // gives 0, and 0.5 rad is beyond the stall angle and is capped at 1. At 19 knots even that
    // angle gives 0, while 20 knots already counts.
    const struct {
        double angle;
        double knots;
        double ratio;
    } cases[] = {
        {0.238, 100.0, 0.5}, {0.19, 100.0, 0.0}, {0.196, 100.0, 0.0},  {0.5, 100.0, 1.0},
        {0.5, 19.0, 0.0},    {0.5, 20.0, 1.0},   {0.238, 20.0, 0.5},
    };
    for (const auto& c : cases) {
        link.wing.angleOfAttack = c.angle;
        vehicle.setForwardSpeed(c.knots * kKnot);
        EXPECT_NEAR(ratioAnswer(warning), c.ratio, 1e-5) << c.angle << " rad at " << c.knots << " kt";
    }
    EXPECT_EQ(link.associated.size(), 1u) << "registered with the airplane";
}

// With a factor of 1 the threshold equals the stall angle, 0.28 rad, so there is no range to
// divide by. The ratio then has to jump from 0 (at 0.2 rad) to 1 (at 0.3 rad) without a division
// by zero.
TEST_F(StallTest, AFactorOfOneLeavesNoRangeAndGivesAFullRatioBeyondTheStallAngle) {
    CStallWarning warning;
    bind(warning, "<wing>\nLeft Wing\n<_nf_>\n1\n");
    link.wing.angleOfAttack = 0.3;
    EXPECT_FLOAT_EQ(warning.stallRatio(), 1.0f);
    link.wing.angleOfAttack = 0.2;
    EXPECT_FLOAT_EQ(warning.stallRatio(), 0.0f);
}

TEST_F(StallTest, OnlyAnAirplaneWithTheNamedWingCarriesOne) {
    const struct {
        bool airplane;
        const char* own;
        const char* message;
    } cases[] = {
        {false, "<wing>\nLeft Wing\n", "StallWarning: Only for Airplanes"},
        {true, "", "StallWarning: No Wing Named"},
        {true, "<wing>\nRight Wing\n", "StallWarning: Unknown Wing: Right Wing"},
    };
    for (const auto& c : cases) {
        link.airplane = c.airplane;
        // The meter shares the base class's connection checks, so it must fail with the same
        // "StallWarning" texts. Both objects are made afresh for each failure, so none is bound
        // twice.
        for (int kind = 0; kind < 2; ++kind) {
            CStallWarning warning;
            CFastSlowMeter meter;
            EXPECT_FATAL(bind(kind == 0 ? warning : meter, c.own), c.message);
        }
    }
}

TEST_F(StallTest, ThePusherHoldsTwoSecondsAndReleasesWhenTheStallEnds) {
    CStallIdent ident;
    bind(ident);
    auto at = [&](double ratio, float seconds) {
        // Turns a wanted ratio back into an angle: 0.95 becomes 0.196 + 0.95 * 0.084 = 0.2758 rad,
        // and -1 becomes 0.112 rad, well under the threshold.
        link.wing.angleOfAttack = 0.196 + ratio * 0.084;
        // poll() takes the time by non-const reference, so it needs a variable of its own to work
        // on.
        float step = seconds;
        ident.poll(step);
    };
    const struct {
        double ratio;
        float seconds;
        // One column serves both announcers because they are expected to agree at each step. They
        // follow the near-stall condition and not the outputs: in the first step the pusher is
        // announced while only the shaker runs, and in the second the shaker is announced although
        // it has stopped.
        int shaker, pusher, announced;
    } steps[] = {
        {0.5, 0.5f, 1, 0, 1},   // near stall: the shaker
        {0.95, 0.5f, 0, 1, 1},  // the pusher fires and the shaker stops
        {0.5, 1.0f, 0, 1, 1},   // held
        {0.5, 1.0f, 0, 1, 1},   // still held: 2 s from the firing
        {0.5, 0.5f, 1, 1, 1},   // the hold is over: the shaker again, the pusher stays
        {-1.0, 0.5f, 0, 0, 0},  // the stall ends
    };
    // The steps build on each other, since the hold carries over from poll to poll. They can't be
    // reordered or run alone.
    int n = 0;
    for (const auto& s : steps) {
        at(s.ratio, s.seconds);
        EXPECT_EQ(link.shaker, s.shaker) << "step " << n;
        EXPECT_EQ(link.pusher, s.pusher) << "step " << n;
        EXPECT_EQ(ident.shaker.getValue(), s.announced) << "step " << n;
        EXPECT_EQ(ident.pusher.getValue(), s.announced) << "step " << n;
        ++n;
    }
    // Fires the pusher again so that a fresh hold is running when the subsystem is switched off.
    // The last poll keeps the ratio at 0.95, which would fire it if the off state did not win over
    // both the angle and the hold.
    at(0.95, 0.1f);
    ident.setState(0);  // switched off: released at once, the hold forgotten
    at(0.95, 0.1f);
    EXPECT_EQ(link.pusher, 0);
    EXPECT_EQ(ident.pusher.getValue(), 0);
}

TEST_F(StallTest, ShakerAndPusherAreReadAndSetByMessage) {
    CStallIdent ident;
    bind(ident);
    float step = 0.1f;
    ident.poll(step);  // flying clean: both announced off
    EventMessage set = addressed("stlI", "push", 99, 99);  // only the group is checked
    set.setIntValue(1);
    // The set acts on the link at once, with no poll in between. The shaker must still read 0
    // afterwards, so the two are set separately.
    EXPECT_EQ(ident.receiveMessage(kMessageSetData, set.group, set), 1);
    EXPECT_EQ(link.pusher, 1);
    EventMessage get = addressed("stlI", "push");
    ident.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.intValue(), 1);
    EventMessage shaker = addressed("stlI", "shak");
    ident.receiveMessage(kMessageGetData, shaker.group, shaker);
    EXPECT_EQ(shaker.intValue(), 0);
}

TEST_F(StallTest, TheFastSlowMeterClassifiesTheDeviationFromTheTargetSpeed) {
    CFastSlowMeter meter;
    bind(meter, "<wing>\nLeft Wing\n<spdR>\n1.3\n");
    link.stall = 100.0;  // target 130 ft/s
    // The limits are the defaults, 15 ft/s outer and 5 ft/s inner. A deviation of 10 lies between
    // them, so it is fast with a deflection of 10 / 15; 3 is within the inner limit and on speed,
    // yet still deflects by 3 / 15 = 0.2. Beyond the outer limit the deflection stops at 1 or -1.
    // The F and S flags each cover two states.
    const struct {
        double deviation;
        int state;
        const char* flag;  // the one of ___F, ___O, ___S that answers 1
        float deflection;
    } cases[] = {
        {20.0, 0, "___F", 1.0f}, {10.0, 1, "___F", 10.0f / 15.0f}, {3.0, 2, "___O", 0.2f},
        {-7.0, 3, "___S", -7.0f / 15.0f}, {-20.0, 4, "___S", -1.0f},
    };
    for (const auto& c : cases) {
        vehicle.setForwardSpeed(130.0 + c.deviation);
        float step = 0.1f;
        meter.poll(step);
        EXPECT_EQ(meter.getFastSlowState(), c.state) << c.deviation;
        EXPECT_NEAR(meter.deflection(), c.deflection, 1e-4) << c.deviation;
        for (const char* flag : {"___F", "___O", "___S"}) {
            EventMessage m = addressed("fosm", flag);
            meter.receiveMessage(kMessageGetData, m.group, m);
            EXPECT_EQ(m.intValue(), std::string(flag) == c.flag ? 1 : 0) << c.deviation << " " << flag;
        }
    }
    EventMessage ratio = addressed("fosm", "spdR");
    ratio.setRealValue(2.0);
    meter.receiveMessage(kMessageSetData, ratio.group, ratio);
    double answer = 0.0;
    // The set request writes the ratio actually taken back into the same message: 2.0 is above the
    // range and comes back as 1.5.
    ratio.getDoubleValue(answer);
    EXPECT_FLOAT_EQ(static_cast<float>(answer), 1.5f);
    link.wing.liftCoefficient = 0.6;
    link.wing.maxLiftCoefficient = 1.2;
    EXPECT_FLOAT_EQ(meter.liftRatio(), 0.5f);
    link.wing.maxLiftCoefficient = 0.0;
    EXPECT_FLOAT_EQ(meter.liftRatio(), 0.0f) << "no maximum, no ratio";
}

TEST_F(StallTest, TheFastSlowMeterKeepsItsRatioInSituationsAndItsLimitsInKnots) {
    CFastSlowMeter meter;
    readText(meter, "<outL>\n20\n<endo>\n");
    // The text holds knots and the field ft/s: 20 becomes 33.78. Writing must convert back, or the
    // limits would grow by 1.689 with each save and load, which the copy below would show.
    EXPECT_NEAR(meter.outerLimit, 20.0 * kKnot, 1e-4);
    EXPECT_NE(bodyText(meter, "levl").find("<spdR>"), std::string::npos);
    const std::string description = bodyText(meter, "sveh");
    EXPECT_EQ(description.find("<spdR>"), std::string::npos);
    CFastSlowMeter copy;
    readText(copy, description + "<endo>\n");
    EXPECT_NEAR(copy.outerLimit, meter.outerLimit, 1e-3);
    EXPECT_NEAR(copy.innerLimit, meter.innerLimit, 1e-3);
}

// ---- gear warning ----

class TestGear : public CGearMover {
public:
    bool isGearInTransit() const override { return false; }
    // Starts as not down, so a test that leaves the gear alone has the warning's first condition
    // met.
    bool isGearExtended() const override { return down; }
    void extendGear() override { down = true; }
    void retractGear() override { down = false; }
    bool down = false;
};

class LowVehicle : public CTestVehicle {
public:
    bool isOnGround() const override { return ground; }
    double altitudeAboveGround() override { return height; }
    bool ground = false;
    double height = 3000.0;
};

class GearWarningTest : public ::testing::Test {
protected:
    GearWarningTest() {
        link.engines = &engines;
        link.wheels = &wheels;
        vehicle.setForwardSpeed(120.0 * kKnot);
    }
    void bind(const std::string& own) {
        warning.setOwner(&vehicle);
        readText(warning, own + "<endo>\n");
        warning.prepareMessages();
        warning.connect();
    }
    // Polls a full second because the decision is made once a second; a shorter step might not
    // reach it. The "any_" request must answer the decided state, which can be 1 while the lamp is
    // dark.
    int decide() {
        float step = 1.0f;
        warning.poll(step);
        EventMessage m = addressed("grwn", "any_");
        warning.receiveMessage(kMessageGetData, m.group, m);
        EXPECT_EQ(m.intValue(), warning.getState());
        return warning.getState();
    }
    StallLink link;
    ScopedFlightEvents events;
    CTestEngineManager engines{2};
    TestGear wheels;
    LowVehicle vehicle;
    CGearWarning warning;
};

TEST_F(GearWarningTest, WarnsWhileTheGearIsUpAndAnEnabledConditionHolds) {
    // The airspeed limit narrows the throttle condition and is no condition of its own: at 0.1
    // throttle, 90 knots warns and 110 does not, but without a limit 200 knots warns too. Ground
    // and height warn by themselves, even at full throttle.
    const struct {
        const char* own;
        bool down;
        double throttle;  // the lower of the two engines
        double knots;
        bool ground;
        double height;
        int warns;
    } cases[] = {
        {"<_tla>\n0.15\n<grnd>\n<rAlt>\n500\n", true, 0.0, 50.0, true, 0.0, 0},  // gear down: never
        {"<_tla>\n0.15\n<_ias>\n100\n", false, 0.1, 90.0, false, 3000.0, 1},
        {"<_tla>\n0.15\n<_ias>\n100\n", false, 0.1, 110.0, false, 3000.0, 0},
        {"<_tla>\n0.15\n<_ias>\n100\n<grnd>\n", false, 0.1, 110.0, true, 0.0, 1},
        {"<_tla>\n0.15\n", false, 0.2, 50.0, false, 3000.0, 0},
        {"<_tla>\n0.15\n", false, 0.1, 200.0, false, 3000.0, 1},
        {"<grnd>\n", false, 1.0, 0.0, true, 0.0, 1},
        {"<grnd>\n", false, 1.0, 120.0, false, 3000.0, 0},
        {"<rAlt>\n500\n", false, 1.0, 120.0, false, 400.0, 1},
        {"<rAlt>\n500\n", false, 1.0, 120.0, false, 600.0, 0},
        {"<flap>\n10\n<_odd>\n", false, 1.0, 120.0, false, 3000.0, 0},  // no flap or gear control
    };
    for (const auto& c : cases) {
        wheels.down = c.down;
        // One engine stays at full throttle, so a row with 0.1 warns only if the lowest throttle
        // is the one compared.
        engines.engines[0].throttle = 1.0;
        engines.engines[1].throttle = c.throttle;
        vehicle.setForwardSpeed(c.knots * kKnot);
        vehicle.ground = c.ground;
        vehicle.height = c.height;
        CGearWarning w;
        w.setOwner(&vehicle);
        readText(w, std::string(c.own) + "<endo>\n");
        w.prepareMessages();
        w.connect();
        float step = 1.0f;
        w.poll(step);
        EXPECT_EQ(w.getState(), c.warns) << c.own << " down " << c.down;
    }
}

TEST_F(GearWarningTest, FlapAndLeverChecksAskTheVehiclesControls) {
    CFlapControl flaps;
    CGearControl gear;
    for (CSubsystem* control : {static_cast<CSubsystem*>(&flaps), static_cast<CSubsystem*>(&gear)}) {
        control->setOwner(&vehicle);
        control->prepareMessages();
        // Connecting finds the controls among the vehicle's receivers, so they must be added
        // before bind().
        vehicle.addReceiver(control);
    }
    bind("<flap>\n10\n<_odd>\n");
    EXPECT_EQ(warning.flapControl, &flaps);
    EXPECT_EQ(warning.gearControl, &gear);
    EXPECT_EQ(decide(), 0);
    *flaps.indicationPointer() = 15.0f;
    EXPECT_EQ(decide(), 1);
    *flaps.indicationPointer() = 0.0f;
    // The ground condition isn't enabled in this text, so being on the ground can't cause the
    // warning. It only lets the lever and the gear disagree.
    vehicle.ground = true;  // on the ground the lever moves and the gear stays
    gear.gearUp();
    ASSERT_NE(gear.handle(), gear.gear());
    EXPECT_EQ(decide(), 1);
    // The controls are locals and the vehicle belongs to the fixture, so they must leave its
    // receivers before they are destroyed.
    vehicle.removeReceiver(&flaps);
    vehicle.removeReceiver(&gear);
}

TEST_F(GearWarningTest, TheAnnouncerFollowsTheLampNotTheCondition) {
    CDependent bus(makeTag("bus1"));
    bus.prepareMessages();
    bind("<grnd>\n");
    // Makes the warning depend on the bus for power. The link is made from both ends: the warning
    // knows its source and the bus knows whom it feeds.
    warning.addWireTo(bus.unitId(), hardware::BUS);
    warning.addIndependent(&bus);
    bus.addDependent(&warning);
    vehicle.ground = true;
    bus.setState(0);
    EXPECT_EQ(decide(), 1);
    EXPECT_EQ(warning.isActive(), 0);
    EXPECT_EQ(warning.announcer.getValue(), 0) << "no power, no warning heard";
    bus.setState(1);
    EXPECT_EQ(decide(), 1);
    EXPECT_EQ(warning.announcer.getValue(), 1);
    EXPECT_EQ(link.associated.size(), 1u) << "registered with the airplane";
}

TEST_F(GearWarningTest, NeedsAnEngineAndGear) {
    const struct {
        bool engines;
        bool wheels;
        const char* message;
    } cases[] = {{false, true, "GearWarning: No Engine"},
                 {true, false, "GearWarning: Needs a GearManager or a WheelManager"}};
    // Each row removes one part and keeps the other, so the message can only come from the missing
    // one.
    for (const auto& c : cases) {
        link.engines = c.engines ? &engines : nullptr;
        link.wheels = c.wheels ? &wheels : nullptr;
        CGearWarning w;
        w.setOwner(&vehicle);
        EXPECT_FATAL(w.connect(), c.message);
    }
}

}  // namespace

namespace {

// A vehicle at a height above ground the test gives.
class CHeightVehicle : public CTestVehicle {
public:
    double altitudeAboveGround() override { return height; }
    double height = 0.0;
};

// Keeps the lamp notices a marker panel broadcasts.
class CLampRecorder : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (id == makeTag("chan") && group == makeTag("mrkr"))
            notices.emplace_back(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)), message.intValue());
        return 0;
    }
    std::vector<std::pair<std::uint32_t, std::int32_t>> notices;
};

// A marker panel on a vehicle at a place the test gives feet east and north of it, with the
// loaded ILS entries of a navigation-data manager of the test's own.
class MarkerPanelTest : public ::testing::Test {
protected:
    MarkerPanelTest() : previous(gDBCache) {
        // The panel finds its ILS entries through this global, so it points to the fixture's
        // manager for the test and goes back to the previous one afterwards.
        gDBCache = &manager;
        vehicle.setPosition(makePosition(45.0 * 3600.0, 287.0 * 3600.0, 0.0));
        readText(panel, "<bgno>\n<unId>\nmark\n<endo>\n");
        panel.setOwner(&vehicle);
        panel.addReceiver(&recorder);
    }
    ~MarkerPanelTest() override {
        // The recorder is declared after the panel and is destroyed first, so it must be taken off
        // the panel here. The list is emptied for the same reason: it holds plain pointers to
        // entries owned by markers, which goes before the manager.
        panel.removeReceiver(&recorder);
        manager.ilsList.removeAll();
        gDBCache = previous;
    }
    CILS& addMarker(std::uint32_t kind, double east, double north) {
        const std::vector<unsigned char> record(CILS::kRecordSize, 0);
        // The list keeps the address of the entry, so each is allocated on its own; entries stored
        // directly in the vector would move when it grows.
        markers.push_back(std::make_unique<CILS>(record.data()));
        CILS& ils = *markers.back();
        ils.type = kind;
        ils.position = addVector(vehicle.position(), SVector{east, 0.0, north});
        manager.ilsList.append(&ils);
        return ils;
    }
    void poll() {
        float step = 0.1f;
        panel.poll(step);
    }

    CNavDataManager* previous;
    CNavDataManager manager;
    std::vector<std::unique_ptr<CILS>> markers;
    CHeightVehicle vehicle;
    CMarkerPanel panel;
    CLampRecorder recorder;
};

// The edge itself is outside: 4200 ft at 2000 ft up and 2100 ft at 500 ft up (half of 4200) both
// stay dark. At zero height the square is empty, so even a marker at the vehicle's own position is
// not received.
TEST_F(MarkerPanelTest, ReceivesWithinASquareShrinkingBelowAThousandFeet) {
    const struct {
        double height, east, north;
        bool lit;
    } cases[] = {{2000, 4000, 4000, true}, {2000, 4200, 0, false}, {2000, 0, -4199, true},
                 {1000, 4199, 0, true},    {500, 2000, 0, true},    {500, 2200, 0, false},
                 {500, 0, -2100, false},   {0, 0, 0, false},        {0, 1, 1, false}};
    for (const auto& c : cases) {
        // The list must be emptied before the entries it points to are freed.
        manager.ilsList.removeAll();
        markers.clear();
        addMarker(CMarkerPanel::kOuterMarker, c.east, c.north);
        vehicle.height = c.height;
        poll();
        EXPECT_EQ(panel.isOuterLit(), c.lit) << c.height << " ft, " << c.east << " E " << c.north << " N";
        EXPECT_FALSE(panel.isMiddleLit());
        EXPECT_FALSE(panel.isInnerLit());
    }
}

TEST_F(MarkerPanelTest, EachLampFollowsItsKindAndOtherEntriesAreIgnored) {
    vehicle.height = 1500;
    addMarker(CMarkerPanel::kMiddleMarker, 100, 100);
    addMarker(CILS::kLocalizer, 0, 0);
    poll();
    std::int32_t outer = -1, middle = -1, inner = -1;
    panel.getMarkers(outer, middle, inner);
    EXPECT_EQ(outer, 0);
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(inner, 0);
    EventMessage m = addressed("mark", "midl");
    ASSERT_EQ(panel.receiveMessage(kMessageGetData, m.group, m), 1);
    EXPECT_EQ(m.intValue(), 1);
    addMarker(CMarkerPanel::kInnerMarker, 0, 0);
    // The lamps were computed by getMarkers() in this poll, so the new inner marker stays unseen
    // until the next one.
    EXPECT_FALSE(panel.isInnerLit()) << "computed once a poll";
    poll();
    EXPECT_TRUE(panel.isInnerLit());
}

TEST_F(MarkerPanelTest, BroadcastsEachChangeOnce) {
    vehicle.height = 1500;
    CILS& outer = addMarker(CMarkerPanel::kOuterMarker, 0, 0);
    // Lights the outer lamp silently, so the later change has an earlier state to differ from.
    panel.computeMarkers();
    EXPECT_TRUE(recorder.notices.empty()) << "not broadcasting";
    // Any nonzero value switches broadcasting on and is reported as 1.
    EXPECT_EQ(panel.setBroadcast(7), 1);
    outer.type = CMarkerPanel::kInnerMarker;
    poll();
    // The first call after a poll computes and returns 1; the second finds the work done and
    // returns 0, so no notice is sent twice. Turning the outer marker into an inner one gives two
    // notices, outer off and then inner on.
    EXPECT_EQ(panel.computeMarkers(), 1);
    EXPECT_EQ(panel.computeMarkers(), 0);
    EXPECT_TRUE(panel.isInnerLit());
    const std::vector<std::pair<std::uint32_t, std::int32_t>> expected{{makeTag("outr"), 0}, {makeTag("innr"), 1}};
    EXPECT_EQ(recorder.notices, expected);
    poll();
    panel.refreshMarkers();
    EXPECT_EQ(recorder.notices, expected) << "nothing changed";
}

}  // namespace
