/*
 * Runs the altimeter, vertical speed indicator, airspeed indicator, pitot heat switch and static
 * source switch through description text, addressed get and set messages, and polls with a chosen
 * step. PitotRig joins one instrument to a test vehicle, test pressure ports and a log container,
 * and sets them up in a fixed sequence that ends with connecting. The tests then change the ports
 * or the vehicle and compare the replies with the instrument's own getters. A counter attached as
 * a receiver shows how many change notices went out and for which data tag.
 */
#include "core/subsystems/pitotstatic.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/ports_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/weather/air.h"
#include "support/tag.h"

namespace {

class PitotTestVehicle : public CTestVehicle {
public:
    // Answers with the number the test last stored, so the radio altitude can be stepped without
    // moving the vehicle.
    double heightAboveGround() override { return height; }
    double height = 0.0;
};

// Counts the change notices the instrument publishes.
class PitotChangeCounter : public CEventHandler {
public:
    // Messages other than "chan" leave both fields alone. The tag of the latest notice is kept so
    // that a test can tell which value changed, not just that something did.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& m) override {
        if (id == makeTag("chan")) {
            ++changes;
            lastTag = static_cast<std::uint32_t>(m.addressPart(kAddressDataTag));
        }
        return 0;
    }
    int changes = 0;
    std::uint32_t lastTag = 0;
};

// A container that only keeps a log file.
class PitotLogContainer : public CSubsystemContainer {
public:
    PitotLogContainer() : file(std::tmpfile()) {}
    ~PitotLogContainer() override { std::fclose(file); }
    // The container owns its temporary file and closes it in the destructor, so a copy would close
    // the same stream twice.
    PitotLogContainer(const PitotLogContainer&) = delete;
    PitotLogContainer& operator=(const PitotLogContainer&) = delete;
    std::FILE* logFile() const override { return file; }
    void requestPowerUpdate() override {}
    int subscribeAnnouncement(CAnnouncer&) override { return 0; }
    std::string text() const {
        // After the instrument has written, the position is at the end of the file. Rewinding
        // brings the text back into reach and is also the positioning call C requires between
        // writing and reading one stream.
        std::rewind(file);
        std::string out;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) out += static_cast<char>(c);
        return out;
    }
    std::FILE* file;
};

// The instrument on a vehicle with the test ports, connected.
struct PitotRig {
    // An empty description skips the read and leaves the constructor's defaults. Otherwise the
    // text comes first, so the group number, unit number or port list is already set when the
    // messages are prepared and the instrument connects.
    explicit PitotRig(CSubsystem& s, const std::string& description = "") : subsystem(s) {
        if (!description.empty()) readText(subsystem, description + "<endo>\n");
        link.ports = &ports;
        subsystem.setOwner(&vehicle);
        subsystem.setContainer(&container);
        subsystem.prepareMessages();
        subsystem.connect();
        subsystem.updateActivity();
    }
    // A get or set addressed to the instrument's unit id.
    EventMessage send(std::uint32_t id, const char* dataTag, double value = 0.0, std::int32_t unit = 0) {
        // Four characters of the unit id and the terminating null.
        char unitId[5];
        subsystem.getUnitIdText(unitId);
        EventMessage m = addressed(unitId, dataTag, 0, unit);
        m.setRealValue(value);
        // The handler writes its reply into m, which is returned, while its return value (1 for
        // answered, 0 for not) stays in last for the test to check.
        last = subsystem.receiveMessage(id, m.group, m);
        return m;
    }
    double get(const char* dataTag) { return send(kMessageGetData, dataTag).realValue(); }
    void poll(float seconds) {
        // The subsystem takes the step by reference, so it gets a local variable that it may
        // change.
        float step = seconds;
        subsystem.poll(step);
    }

    // Borrowed, not owned. The tests declare the instrument before the rig, so the vehicle, ports
    // and container are already gone when the instrument's destructor runs.
    CSubsystem& subsystem;
    ScopedTestVehicleLink link;
    CTestPorts ports;
    PitotTestVehicle vehicle;
    PitotLogContainer container;
    int last = 0;
};

TEST(Altimeter, TheKollsmanSettingIsClampedAndAnsweredInTheDisplayUnits) {
    const struct {
        const char* units;
        double sent;
        float storedInHg;
        double answered;
    } cases[] = {
        {"", 40.0, 34.99f, 34.99},
        {"", 20.0, 25.01f, 25.01},
        {"", 30.5, 30.5f, 30.5},
        {"<mbar>\n", 1013.25, 29.907024f, 1013.25},
        {"<mbar>\n", 700.0, 25.01f, 25.01 * 33.88},
    };
    // With <mbar> the value is divided by 33.88 before it is clamped: 1013.25 becomes 29.907,
    // while 700 becomes 20.66 and is raised to 25.01, which is answered as 25.01 * 33.88, about
    // 847.3 mbar.
    for (const auto& c : cases) {
        CAltimeter altimeter;
        PitotRig rig(altimeter, c.units);
        const EventMessage reply = rig.send(kMessageSetData, "baro", c.sent);
        EXPECT_EQ(rig.last, 1);
        EXPECT_NEAR(reply.realValue(), c.answered, 2e-3) << c.sent;
        EXPECT_NEAR(altimeter.kollsmanInHg(), c.storedInHg, 1e-5) << c.sent;
        EXPECT_NEAR(rig.get("baro"), c.answered, 2e-3) << c.sent;
    }
}

TEST(Altimeter, TheCorrectionFollowsOnlyAChangeAndOneChangeIsOneNotice) {
    CAltimeter altimeter;
    PitotRig rig(altimeter);
    PitotChangeCounter counter;
    altimeter.addReceiver(&counter);
    EXPECT_EQ(altimeter.altitudeCorrection(), 0.0f);
    altimeter.setKollsman(29.92f);  // unchanged: nothing published or recomputed
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(altimeter.altitudeCorrection(), 0.0f);

    rig.send(kMessageSetData, "baro", 30.42);
    // The same value again is no change, so the count below stays at 1.
    rig.send(kMessageSetData, "baro", 30.42);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(counter.lastTag, makeTag("baro"));
    EXPECT_NEAR(altimeter.altitudeCorrection(), -465.0f, 10.0f);

    // This is the setting the altimeter started with, but now it differs from 30.42, so the
    // correction is worked out and comes to 2.84 ft instead of the initial 0.
    altimeter.setKollsman(29.92f);
    EXPECT_EQ(counter.changes, 2);
    // 29.92 inHg is 2115.98 lb/ft^2, a little below the standard 2116.2.
    EXPECT_NEAR(altimeter.altitudeCorrection(), 2.84f, 0.05f);
    // The counter is declared after the altimeter and so is destroyed first; it must be taken off
    // the receiver list before that.
    altimeter.removeReceiver(&counter);
}

TEST(Altimeter, ReadsTheGroupsStaticPortOrTheVehicleAndFreezesWhenFailed) {
    CAltimeter altimeter;
    PitotRig rig(altimeter, "<gNum>\n1\n");
    rig.ports.staticP = 1760.0f;
    const double fromPorts = pressureAltitude(1760.0f);
    EXPECT_NEAR(rig.get("alti"), fromPorts, 0.01);
    rig.ports.staticWorks = false;  // no working static port: the last altitude stays
    EXPECT_NEAR(altimeter.getIndicatedAltitude(), fromPorts, 0.01);
    rig.ports.staticWorks = true;
    rig.send(kMessageSetData, "fail", 1.0);
    // The pressure moves after the failure is set, so a reading that still matches 1760 lb/ft^2
    // shows that the altitude is frozen and not merely unchanged.
    rig.ports.staticP = 1500.0f;
    EXPECT_NEAR(altimeter.getIndicatedAltitude(), fromPorts, 0.01);
    EXPECT_EQ(rig.get("fail"), 1.0);

    CAltimeter ungrouped;  // group 0: the vehicle's own altitude less the correction
    PitotRig other(ungrouped);
    SPosition p = other.vehicle.position();
    p.altitude = 4321.0;
    other.vehicle.setPosition(p);
    ungrouped.setKollsman(30.92f);
    // A setting above standard gives a negative correction, so subtracting it puts the indication
    // above 4321 ft. "_msl" in the next check answers the altitude without the correction.
    EXPECT_FLOAT_EQ(ungrouped.getIndicatedAltitude(), 4321.0f - ungrouped.altitudeCorrection());
    EXPECT_DOUBLE_EQ(other.get("_msl"), 4321.0);
}

TEST(Altimeter, DecisionHeightIsAboveOnlyWhenStrictlyAboveTheRadioAltitude) {
    CAltimeter altimeter;
    PitotRig rig(altimeter);
    ASSERT_EQ(altimeter.decisionHeightAnnouncer().tag(), makeTag("dh__"));
    const struct {
        double height;
        int above;      // dh-- with the decision height of 200
        int announced;  // the announcer: indication below the decision height
    } steps[] = {{199.9, 1, 1}, {200.0, 0, 0}, {200.1, 0, 0}, {150.0, 1, 1}};
    // At 199.9 the decision height of 200 is above the vehicle and gives 1; at exactly 200.0 it is
    // not and gives 0. The last step goes back down to show that the announcer also returns to 1.
    for (const auto& s : steps) {
        rig.vehicle.height = s.height;
        rig.poll(0.1f);
        EXPECT_FLOAT_EQ(static_cast<float>(rig.get("rAlt")), static_cast<float>(s.height));
        EXPECT_EQ(rig.send(kMessageGetData, "dh--").intValue(), s.above) << s.height;
        EXPECT_EQ(altimeter.decisionHeightAnnouncer().getValue(), s.announced) << s.height;
    }
    rig.send(kMessageSetData, "dh__", 120.0);
    EXPECT_EQ(rig.get("dh__"), 120.0);
    // The vehicle is still at 150 from the last step, and 120 is not above 150.
    EXPECT_EQ(rig.send(kMessageGetData, "dh--").intValue(), 0);
}

TEST(Altimeter, AnsweringNeedsItsUnitAndHardware) {
    CAltimeter altimeter;
    PitotRig rig(altimeter, "<uNum>\n2\n");
    rig.send(kMessageGetData, "baro", 0.0, 3);
    EXPECT_EQ(rig.last, 0);
    rig.send(kMessageGetData, "baro", 0.0, 2);
    EXPECT_EQ(rig.last, 1);
    // Group and unit are right here and only the hardware is wrong, so the 0 comes from the
    // hardware test alone.
    EventMessage asSwitch = addressed("ALTI", "baro", hardware::SWITCH, 2);
    EXPECT_EQ(altimeter.receiveMessage(kMessageGetData, asSwitch.group, asSwitch), 0);
}

TEST(Altimeter, TheSavedSituationCarriesTheSettingCorrectionAndDecisionHeight) {
    CAltimeter altimeter;
    readText(altimeter, "<gNum>\n1\n<mbar>\n<hiKn>\n31.5\n<endo>\n");
    altimeter.setKollsman(1020.0f);
    altimeter.setDecisionHeight(180.0f);
    const std::string description = bodyText(altimeter, "sveh");
    EXPECT_NE(description.find("<gNum>"), std::string::npos);
    // The vehicle description leaves these three out although the altimeter has a non-default
    // value for them; the setting travels in the "levl" text instead.
    for (const char* line : {"<Koll>", "<hiKn>", "<mbar>"})
        EXPECT_EQ(description.find(line), std::string::npos) << line;
    const std::string saved = bodyText(altimeter, "levl");

    CAltimeter copy;
    readText(copy, saved + "<endo>\n", "levl");
    // Compared in inches of mercury because the copy read only the "levl" text and was not told to
    // display millibars.
    EXPECT_FLOAT_EQ(copy.kollsmanInHg(), altimeter.kollsmanInHg());
    EXPECT_FLOAT_EQ(copy.altitudeCorrection(), altimeter.altitudeCorrection());
    EXPECT_FLOAT_EQ(copy.getDecisionHeight(), 180.0f);
    CAltimeter* clone = altimeter.clone();
    // Units and the upper limit are missing from the description text, so finding them in the
    // clone shows that cloning copies the members and does not go through that text.
    EXPECT_EQ(clone->getPressureUnits(), 1);
    EXPECT_FLOAT_EQ(clone->kollsmanHigh(), 31.5f);
    EXPECT_EQ(clone->classInfo(), &CAltimeter::classRecord);
    delete clone;
}

TEST(VerticalSpeedIndicator, FollowsTheClimbRateWhileTheGroupHasStaticPressure) {
    CVerticalSpeedIndicator vsi;
    PitotRig rig(vsi, "<gNum>\n1\n<timK>\n0.5\n<offV>\n-100\n");
    rig.vehicle.setVelocityWorld(SVector(0.0, 10.0, 150.0));
    rig.poll(1.0f);
    EXPECT_FLOAT_EQ(vsi.verticalSpeed(), 300.0f);  // half way to 600 ft/min in a second
    EXPECT_FLOAT_EQ(static_cast<float>(rig.get("vsi_")), 300.0f);
    vsi.setState(0);  // power does not matter
    rig.poll(1.0f);
    // Half of what remains to 600 is added again: 300 + 150 = 450.
    EXPECT_FLOAT_EQ(vsi.verticalSpeed(), 450.0f);
    rig.ports.staticWorks = false;  // toward the off value
    rig.poll(1.0f);
    // From 450 halfway to the off value of -100: 450 - 275 = 175.
    EXPECT_FLOAT_EQ(vsi.verticalSpeed(), 175.0f);
}

TEST(AirspeedIndicator, SpeedsComeFromThePressuresWhenAsked) {
    CAirspeedIndicator asi;
    PitotRig rig(asi, "<gNum>\n1\n");
    const struct {
        float pitot;
        float staticP;
        double knots;
    } cases[] = {
        {2116.2f + 47.54f, 2116.2f, 118.4},  // 200 ft/s at sea-level density
        {2116.2f, 2116.2f, 0.0},
        {2100.0f, 2116.2f, 0.0},  // pitot below static: 0, not a fault
    };
    for (const auto& c : cases) {
        rig.ports.pitot = c.pitot;
        rig.ports.staticP = c.staticP;
        EXPECT_NEAR(rig.get("kias"), c.knots, 0.1) << c.pitot;
        // Checked after the get, because the airspeed is worked out when it is asked for and no
        // poll has run.
        EXPECT_NEAR(asi.lastAirspeed(), c.knots, 0.1);
    }
    rig.ports.pitot = 2116.2f + 47.54f;
    EXPECT_NEAR(rig.get("sped"), 118.4, 0.1);
    // Failed, it repeats the last airspeed it answered.
    rig.send(kMessageSetData, "fail", 1.0);
    // Pitot now equals static, which a working indicator would answer with 0, so 118.4 can only be
    // the kept value.
    rig.ports.pitot = 2116.2f;
    EXPECT_NEAR(rig.get("kias"), 118.4, 0.1);
    EXPECT_EQ(rig.get("fail"), 1.0);
}

TEST(AirspeedIndicator, TheMaximumAllowableSpeedIsTheLowerOfMachAndAirspeedLimits) {
    const struct {
        const char* limits;
        double expected;
    } cases[] = {
        {"<rVmo>\n250\n", 0.0},                 // no Mach limit: 0 whatever the airspeed limit
        {"<rMmo>\n0.5\n<rVmo>\n250\n", 250.0},  // Mach 0.5 is 330 knots at sea level
        {"<rMmo>\n0.3\n<rVmo>\n250\n", 1116.39 * 0.3 * 0.592066},
    };
    // The last case converts Mach 0.3 to 1116.39 * 0.3 * 0.592066, about 198.3 knots, which is
    // below 250 and therefore wins.
    for (const auto& c : cases) {
        CAirspeedIndicator asi;
        readText(asi, std::string(c.limits) + "<endo>\n");
        EXPECT_NEAR(asi.getMaxAllowableSpeed(), c.expected, 0.01) << c.limits;
        CAirspeedIndicator copy;
        readText(copy, bodyText(asi) + "<endo>\n");
        EXPECT_FLOAT_EQ(copy.maxSpeed(), asi.maxSpeed());
        EXPECT_FLOAT_EQ(copy.maxMach(), asi.maxMach());
    }
}

TEST(PitotHeatControl, HeatsItsPortsWhileActive) {
    CPitotHeatControl heat;
    // The first number is the count, the others are the ports: two ports, 1 and 3.
    PitotRig rig(heat, "<aray>\n2\n1\n3\n");
    EXPECT_EQ(heat.getState(), 0);
    EXPECT_EQ(heat.isPortHeated(), 0);
    PitotChangeCounter counter;
    heat.addReceiver(&counter);
    EXPECT_EQ(rig.send(kMessageSetData, "st8t", 1.0).intValue(), 1);
    EXPECT_EQ(counter.changes, 1);  // the switch's new state goes out
    EXPECT_EQ(rig.ports.heat[1], 1);
    EXPECT_EQ(rig.ports.heat[3], 1);
    EXPECT_EQ(heat.isPortHeated(), 1);
    EXPECT_EQ(rig.send(kMessageGetData, "anyt").intValue(), 1);
    // "phsw" works the same switch as "st8t" above, so the ports heated there go cold.
    rig.send(kMessageSetData, "phsw", 0.0);
    EXPECT_EQ(rig.ports.heat[3], 0);
    heat.removeReceiver(&counter);
}

TEST(StaticSourceControl, OpensItsPortsAndASwitchWithoutPortsIsRefused) {
    CStaticSourceControl source;
    PitotRig rig(source, "<aray>\n1\n2\n");
    PitotChangeCounter counter;
    source.addReceiver(&counter);
    EXPECT_EQ(rig.send(kMessageSetData, "sssw", 0.0).intValue(), 0);
    EXPECT_EQ(rig.ports.open[2], 0);
    // One notice for a set to 0 shows that the switch started in the open state.
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(rig.send(kMessageSetData, "sssw", 1.0).intValue(), 1);
    EXPECT_EQ(rig.get("sssw"), 1.0);
    source.removeReceiver(&counter);

    CStaticSourceControl bare;
    PitotRig bareRig(bare);
    EXPECT_TRUE(bare.refused());
    // The refused switch answers 0 and leaves the port map empty, so nothing was opened or closed
    // on its behalf.
    bareRig.send(kMessageSetData, "sssw", 0.0);
    EXPECT_EQ(bareRig.last, 0);
    EXPECT_TRUE(bareRig.ports.open.empty());
    EXPECT_NE(bareRig.container.text().find("StaticSourceControl: No Ports"), std::string::npos);
}

}  // namespace
