/*
 * Runs the lighting subsystems without a real vehicle, wiring them to a small bus where power
 * matters and then polling them or sending them messages. Timed behaviour is recorded as a string
 * with one digit per poll, so an expected string reads as a time line. Small substitutes for the
 * bus, the gear legs and the vehicle's lights decide what a subsystem sees around it. A subsystem
 * that looks up its surroundings gets its owner or container first, then its text and
 * prepareMessages, and connect after those.
 */
#include "core/subsystems/lights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/sim/vehiclelights.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// A panel light's exchanges with its setting, in order: the level and the switch are read and
// set; a value set again unchanged publishes nothing.
TEST(LightSettingState, AnswersAndSetsItsLevelAndSwitch) {
    CLightSettingState setting;
    setting.setUnitId(makeTag("flod"));
    setting.prepareMessages();
    CChangeNoticeRecorder listener;
    setting.addReceiver(&listener);
    // A row gives the request, whether it is taken, the value answered and the running total of
    // change notices. The get rows send 0.0 yet expect 0.3 and 1.0, so the answer has to come from
    // the setting and not from the value sent along. The last row is addressed to another unit and
    // must come back untaken.
    const struct {
        const char* group;
        std::uint32_t id;
        const char* dataTag;
        double value;
        int handled;
        double answer;
        int changes;
    } steps[] = {
        {"flod", kMessageSetData, "levl", 0.3, 1, 0.3, 1}, {"flod", kMessageSetData, "levl", 0.3, 1, 0.3, 1},
        {"flod", kMessageGetData, "levl", 0.0, 1, 0.3, 1}, {"flod", kMessageSetData, "stat", 1.0, 1, 1.0, 2},
        {"flod", kMessageGetData, "stat", 0.0, 1, 1.0, 2}, {"othr", kMessageGetData, "levl", 0.0, 0, 0.0, 2},
    };
    for (const auto& s : steps) {
        EventMessage message = addressed(s.group, s.dataTag);
        if (std::string(s.dataTag) == "stat")
            message.setIntValue(static_cast<std::int32_t>(s.value));
        else
            message.setRealValue(s.value);
        EXPECT_EQ(setting.receiveMessage(s.id, message.group, message), s.handled) << s.dataTag;
        if (s.handled) {
            double answer = 0.0;
            message.getDoubleValue(answer);
            EXPECT_NEAR(answer, s.answer, 1e-6) << s.dataTag;
            EXPECT_EQ(message.responder, static_cast<CEventHandler*>(&setting));
        }
        EXPECT_EQ(listener.changes(), s.changes) << s.dataTag;
    }
    EXPECT_FLOAT_EQ(setting.getLevel(), 0.3f);
    EXPECT_EQ(setting.isOn(), 1);
}

// A bus that powers the node wired to it while its state is on.
class TestBus {
public:
    // Makes the link from both ends: the node gets a wire naming the bus by id and hardware and a
    // pointer to it as a source, while the bus lists the node as its dependent. The hardware kind
    // set on the bus is the one the wire names.
    explicit TestBus(CDependent& node) {
        bus.setHardware(hardware::BUS);
        bus.prepareMessages();
        node.addWireTo(makeTag("bus1"), hardware::BUS);
        node.addIndependent(&bus);
        bus.addDependent(&node);
    }
    void power(int on) { bus.setState(on); }
    CDependent bus{makeTag("bus1")};
};

// The lamp's state after each poll of a quarter second: 16 polls powered, one without power,
// four powered again.
std::string lampTimeline(const std::string& description) {
    CAnnunciatorLight lamp;
    readText(lamp, description);
    lamp.prepareMessages();
    TestBus bus(lamp);
    std::string states;
    for (int i = 0; i < 21; ++i) {
        // Poll 16 is the one without power, so digits 0 to 15 show the first powered run and 17 to
        // 20 the second, which starts again from zero powered time.
        bus.power(i == 16 ? 0 : 1);
        float step = 0.25f;
        lamp.poll(step);
        states += lamp.getState() ? '1' : '0';
        EXPECT_EQ(lamp.isActive(), lamp.getState() && i != 16) << description << " poll " << i;
    }
    return states;
}

// With the rate at 0.5 a phase lasts 1 s: polls 0 to 2 reach 0.75 s and are lit, polls 3 to 6
// cover 1.0 to 1.75 s and are dark, and poll 7 at 2.0 s is lit again. A blink period of 2 ends the
// blinking at that same moment, so that case stays lit up to poll 15. With an on delay of 1 the
// lamp lights at poll 3, when the powered time reaches exactly 1.0 s.
TEST(AnnunciatorLight, LightsBlinksAndWaitsAsDescribedAndStartsOverWhenPowerReturns) {
    const struct {
        const char* description;
        const char* states;
    } cases[] = {
        {"<endo>\n", "111111111111111101111"},
        {"<blpp>\n0.5\n<endo>\n", "111000011110000101110"},               // 1 s lit, 1 s dark
        {"<blpp>\n0.5\n<blnk>\n2\n<endo>\n", "111000011111111101110"},  // then steady
        // Once the delay has run the lamp stays lit; it does not go dark again every other poll.
        {"<on_t>\n1\n<endo>\n", "000111111111111100001"},
        {"<blpp>\n-1\n<endo>\n", "111111111111111101111"},  // a negative blink value is none
    };
    for (const auto& c : cases) EXPECT_EQ(lampTimeline(c.description), c.states) << c.description;
}

TEST(AnnunciatorLight, WritesItsTimesInTheirOrderAndOnlyWhenSet) {
    CAnnunciatorLight lamp;
    // The text gives off, on, blink, while the body must hold blink, on, off: the order comes from
    // the writer, not from the input.
    readText(lamp, "<offt>\n3\n<on_t>\n2\n<blpp>\n0.5\n<endo>\n");
    const std::string text = bodyText(lamp);
    const auto blink = text.find("<blpp>");
    const auto on = text.find("<on_t>");
    const auto off = text.find("<offt>");
    ASSERT_NE(blink, std::string::npos);
    EXPECT_LT(blink, on);
    EXPECT_LT(on, off);
    EXPECT_EQ(text.find("<blnk>"), std::string::npos);
}

TEST(LightSettingState, KeepsItsSwitchAndLevelInSituationsOnly) {
    CLightSettingState setting;
    // The switch tag stands alone as a flag, with no value after it. A body written for "sveh"
    // must leave the level out; one written for "levl" must bring both values back when read under
    // that same caller.
    readText(setting, "<stat>\n<levl>\n0.25\n<endo>\n");
    EXPECT_EQ(bodyText(setting, "sveh").find("<levl>"), std::string::npos);
    CLightSettingState restored;
    readText(restored, bodyText(setting, "levl") + "<endo>\n", "levl");
    EXPECT_EQ(restored.isOn(), 1);
    EXPECT_FLOAT_EQ(restored.getLevel(), 0.25f);
}

TEST(Flasher, TogglesEveryIntervalUnderPowerAndRestartsTheIntervalWhenPowerReturns) {
    CFlasher flasher;
    readText(flasher, "<time>\n0.5\n<endo>\n");
    flasher.prepareMessages();
    TestBus bus(flasher);
    // An interval of 0.5 s is four polls of 0.125 s, so the state changes at polls 4 and 8,
    // counted from 0. The next change would be due at poll 12, which is where the power goes.
    // After its return four more polls pass before the fifth one lights, so the time gathered
    // before the cut does not count.
    std::string states;
    auto run = [&](int polls) {
        for (int i = 0; i < polls; ++i) {
            float step = 0.125f;
            flasher.poll(step);
            states += flasher.getState() ? '1' : '0';
        }
    };
    run(12);
    bus.power(0);
    run(2);  // held: still on, but without power it is not active
    bus.power(1);
    run(5);
    EXPECT_EQ(states, "000011110000" "00" "00001");
}

// A vehicle link that hands out a light manager.
class LitVehicleLink : public ScopedTestVehicleLink {
public:
    void* part(CSimulatedObject*, std::uint32_t tag) override { return tag == makeTag("LITE") ? &lights : nullptr; }
    CVehicleLightManager lights;
};

// In the first case the bulb id becomes the unit id as well. In the other two the unit id that was
// read wins, whether it stands before or after the bulb id, and the bulb id stays NAVL throughout.
TEST(ExteriorLight, ItsBulbIdNamesItUnlessAUnitIdCameFirst) {
    const struct {
        const char* description;
        const char* unitId;
    } cases[] = {{"<LMid>\nNAVL\n<endo>\n", "NAVL"},
                 {"<unId>\nnavs\n<LMid>\nNAVL\n<endo>\n", "navs"},
                 {"<LMid>\nNAVL\n<unId>\nnavs\n<endo>\n", "navs"}};
    for (const auto& c : cases) {
        CExteriorLight light;
        readText(light, c.description);
        EXPECT_EQ(light.unitId(), makeTag(c.unitId)) << c.description;
        EXPECT_STREQ(light.bulbId, "NAVL");
    }
}

TEST(ExteriorLight, SwitchesTheVehicleLightWithItsLamp) {
    LitVehicleLink link;
    CTestVehicle vehicle;
    auto* nav = new CVehicleLight;
    link.lights.addLight("NAVL", nav);
    link.lights.addLight("BCON", new CVehicleLight);
    CExteriorLight light;
    light.setOwner(&vehicle);
    readText(light, "<LMid>\nNAVL\n<endo>\n");
    light.prepareMessages();
    TestBus bus(light);
    light.connect();
    // Power is taken away and given back so that the lamp changes after connect has found the
    // light manager, and the change reaches the vehicle light.
    bus.power(0);
    bus.power(1);
    EXPECT_TRUE(nav->isOn());

    EventMessage off = addressed("NAVL", "st8t");
    off.setIntValue(0);
    EXPECT_EQ(light.receiveMessage(kMessageSetData, off.group, off), 1);
    EXPECT_FALSE(nav->isOn()) << "switched off in the same call";
    EXPECT_EQ(off.intValue(), 0);

    EventMessage on = addressed("NAVL", "st8t");
    on.setIntValue(1);
    light.receiveMessage(kMessageSetData, on.group, on);
    EXPECT_TRUE(nav->isOn());
    bus.power(0);
    EXPECT_FALSE(nav->isOn()) << "no power, no light";
    EventMessage get = addressed("NAVL", "anything");
    light.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.intValue(), 0) << "a get reads the lamp, not the switch";
    EXPECT_FALSE(link.lights.findLight("BCON")->isOn());
}

TEST(ExteriorLight, AVehicleWithoutLightsCannotCarryOne) {
    ScopedTestVehicleLink link;
    CTestVehicle vehicle;
    CExteriorLight light;
    light.setOwner(&vehicle);
    EXPECT_FATAL(light.connect(), "ExteriorLight: No Light Manager");
}

// Gear legs as the gear light reads them: 1 retracted, 2 extended, 3 retracting, 4 extending.
class TestLegs : public CGearMover {
public:
    explicit TestLegs(std::vector<std::int32_t> states) : legs(std::move(states)) {}
    bool all(std::int32_t s) const {
        for (std::int32_t leg : legs)
            if (leg != s) return false;
        return true;
    }
    bool isGearInTransit() const override {
        for (std::int32_t leg : legs)
            if (leg == 3 || leg == 4) return true;
        return false;
    }
    bool isGearExtended() const override { return all(2); }
    bool isGearRetracted() const override { return all(1); }
    void extendGear() override {}
    void retractGear() override {}
    std::int32_t legCount() const override { return static_cast<std::int32_t>(legs.size()); }
    // Legs are numbered from 1. A number outside the list gives 0, which is none of the four
    // states, so a light watching such a leg matches no mode.
    std::int32_t legState(std::int32_t n) const override {
        return n >= 1 && n <= legCount() ? legs[static_cast<std::size_t>(n - 1)] : 0;
    }
    std::vector<std::int32_t> legs;
};

TEST(GearLight, LightsWhileTheWatchedLegsAreInTheWatchedPosition) {
    TestLegs wheels({2, 4});
    TestLegs gear({1, 1, 3});
    // Without a leg number the wheels {2, 4} are taken together: they are in transit, so TRANSIT
    // lights and EXTENDED does not. With a number, the wheels answer for legs 1 and 2, and leg 3,
    // which they lack, is looked up in the gear manager, where it is retracting. Mode 7 names no
    // position and stays dark.
    const struct {
        TestLegs* wheelManager;
        TestLegs* gearManager;
        const char* description;
        int lit;
    } cases[] = {
        {&wheels, &gear, "<mood>\nTRANSIT\n", 1},  // the wheels answer first
        {&wheels, &gear, "<mood>\nEXTENDED\n", 0},
        {&wheels, &gear, "<mood>\nextended\n<gNum>\n1\n", 1},  // an unknown name is EXTENDED
        {&wheels, &gear, "<mode>\n2\n<gNum>\n2\n", 1},
        {&wheels, &gear, "<mode>\n1\n<gNum>\n3\n", 0},  // the gear manager's third leg is in transit
        {&wheels, &gear, "<mode>\n2\n<gNum>\n3\n", 1},
        {nullptr, &gear, "<mode>\n1\n", 0},
        {nullptr, &gear, "<mode>\n2\n", 1},
        {nullptr, &gear, "<mode>\n1\n<gNum>\n2\n", 1},
        {&wheels, nullptr, "<mode>\n7\n", 0},
    };
    for (const auto& c : cases) {
        ScopedTestVehicleLink link;
        link.wheels = c.wheelManager;
        link.gear = c.gearManager;
        CTestVehicle vehicle;
        CGearLight light;
        light.setOwner(&vehicle);
        readText(light, std::string(c.description) + "<endo>\n");
        light.prepareMessages();
        light.connect();
        float step = 0.1f;
        light.poll(step);
        // No bus is wired here and the lamp still lights: a light without wires is not held dark
        // for lack of power.
        EXPECT_EQ(light.isActive(), c.lit) << c.description;
    }
}

// Both managers have two legs and the light watches leg 3. The number is not counted on from the
// wheels into the gear: if it were, leg 3 would be the gear's first leg, which is retracting, and
// mode 2 would light.
TEST(GearLight, ALegTheVehicleLacksIsDarkInEveryMode) {
    ScopedTestVehicleLink link;
    TestLegs wheels({1, 2});
    TestLegs gear({3, 4});
    link.wheels = &wheels;
    link.gear = &gear;
    CTestVehicle vehicle;
    for (int mode = 0; mode <= 2; ++mode) {
        CGearLight light;
        light.setOwner(&vehicle);
        readText(light, "<gNum>\n3\n<mode>\n" + std::to_string(mode) + "\n<endo>\n");
        light.prepareMessages();
        light.connect();
        float step = 0.1f;
        light.poll(step);
        EXPECT_EQ(light.getState(), 0) << mode;
        EXPECT_EQ(light.isActive(), 0) << mode;
    }
}

TEST(GearLight, PublishesItsLampWhenItChanges) {
    ScopedTestVehicleLink link;
    TestLegs wheels({2, 2});
    link.wheels = &wheels;
    CTestVehicle vehicle;
    CGearLight light;
    light.setOwner(&vehicle);
    readText(light, "<endo>\n");
    light.prepareMessages();
    TestBus bus(light);
    light.connect();
    CChangeNoticeRecorder listener;
    light.addReceiver(&listener);
    float step = 0.1f;
    light.poll(step);
    const int before = listener.changes();
    wheels.legs = {4, 4};
    light.poll(step);
    EXPECT_EQ(listener.changes(), before + 1) << "the lamp went out";
    light.poll(step);
    EXPECT_EQ(listener.changes(), before + 1) << "nothing changed";
    wheels.legs = {2, 2};
    bus.power(0);
    light.poll(step);
    EXPECT_EQ(light.getState(), 1);
    EXPECT_EQ(listener.changes(), before + 1) << "the state changed, the lamp stayed dark";
}

TEST(GearLight, NeedsAGearOrWheelManager) {
    ScopedTestVehicleLink link;
    CTestVehicle vehicle;
    CGearLight light;
    light.setOwner(&vehicle);
    EXPECT_FATAL(light.connect(), "GearLight: Needs a GearManager or a WheelManager");
}

// The request names the announcer st8t and, in a nested record, the address of its unit. The three
// end tags close the address, the request and the annunciator, in that order.
const char* const kMasterAnnouncer =
    "<info>\n<bgno>\n<anId>\nst8t\n<bgno>\n<grou>\n'mstr'\n<user>\nHARDWARE,SWITCH\n<user>\nUNIT,1\n<endo>\n"
    "<endo>\n<endo>\n";

TEST(Annunciator, TakesTheAnnouncedValueAsItsState) {
    CTestVehicle vehicle;
    CDependent master(makeTag("mstr"));
    master.setOwner(&vehicle);
    readText(master, "<hwId>\nSWITCH\n<annS>\n<endo>\n");
    master.prepareMessages();
    master.connect();
    CTestSystems container;
    container.publisher = &master;
    CAnnunciator annunciator;
    annunciator.setOwner(&vehicle);
    annunciator.setContainer(&container);
    readText(annunciator, kMasterAnnouncer);
    annunciator.prepareMessages();
    annunciator.connect();
    master.setState(1);
    EXPECT_EQ(annunciator.getState(), 1);
    EXPECT_EQ(annunciator.isActive(), 1);
    master.setState(0);
    EXPECT_EQ(annunciator.getState(), 0);
}

TEST(Annunciator, LogsAnAnnouncerNobodyOffers) {
    CTestVehicle vehicle;
    // This container has no publisher. The failed search goes to its log and connect returns, so a
    // missing announcer is not fatal, while a missing container is.
    CTestSystems container;
    ASSERT_NE(container.logFile(), nullptr);
    CAnnunciator annunciator;
    annunciator.setOwner(&vehicle);
    annunciator.setContainer(&container);
    readText(annunciator, kMasterAnnouncer);
    annunciator.prepareMessages();
    annunciator.connect();
    const std::string logged = container.logText();
    EXPECT_NE(logged.find("Announcer not recognized"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Announcer Id: st8t"), std::string::npos) << logged;
    EXPECT_EQ(annunciator.getState(), 0);
}

TEST(Annunciator, NeedsTheSystemsContainer) {
    CAnnunciator annunciator;
    EXPECT_FATAL(annunciator.connect(), "Annunciator: No Electrical Systems");
}

// An inverter on a 28 V bus feeds its nodes its own 115 V and hands the bus nothing up.
TEST(Inverter, FeedsItsOwnVoltageAndHidesItFromTheBus) {
    CDependent bus, radar;
    CInverter inverter;
    readText(bus, "<unId>\nbus1\n<volt>\n28\n<endo>\n");
    readText(inverter, "<unId>\nnvrt\n<volt>\n115\n<endo>\n");
    readText(radar, "<unId>\nwrdr\n<endo>\n");
    auto wire = [](CDependent& node, CDependent& source) {
        node.addWire(new CWireInfo(source.unitId(), hardware::BUS));
        node.addIndependent(&source);
        source.addDependent(&node);
    };
    CDependent* const nodes[] = {&bus, &inverter, &radar};
    for (CDependent* node : nodes) node->prepareMessages();
    wire(inverter, bus);
    wire(radar, inverter);
    for (CDependent* node : nodes) node->updateActivity();
    ASSERT_EQ(radar.isActive(), 1);
    EXPECT_FLOAT_EQ(inverter.collectVoltage(), 0.0f);
    bus.evaluatePower();
    // The bus keeps 28 V although a 115 V node hangs below it, and the radar, whose text has no
    // voltage, takes 115 V from the inverter and not 28 V from the bus.
    EXPECT_FLOAT_EQ(bus.getVoltage(), 28.0f);
    EXPECT_FLOAT_EQ(inverter.getVoltage(), 115.0f);
    EXPECT_FLOAT_EQ(radar.getVoltage(), 115.0f);
    EXPECT_EQ(inverter.getHardware(), hardware::INVERTER);
}

}  // namespace
