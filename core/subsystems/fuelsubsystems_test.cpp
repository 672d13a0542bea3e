/*
 * Exercises the fuel gauges, pumps, tank valves and fuel sources against a model of one fuel group
 * that the fixture owns. Each test binds a subsystem from a short tagged description, changes the
 * group or the engine directly, then steps, messages or calls the subsystem and checks both its
 * answer and what reached the group. The vehicle, model and engines belong to the fixture, so
 * changes made early in a test are still there for its later subsystems. The fatal test stands
 * outside the fixture because it has to begin without a model.
 */
#include "core/subsystems/fuelsubsystems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/fuel_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

// Keeps the integer of each "chan" message in order of arrival, repeats included, so a test can
// tell one announcement from two equal ones. Other messages are ignored.
class FuelChangeListener : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id == makeTag("chan")) values.push_back(message.intValue());
        return 0;
    }
    std::vector<std::int32_t> values;
};

// A container whose log is a temporary file, so a test can read back what a subsystem logged while
// connecting. It owns the file and closes it on destruction; a copy would close the same file
// twice, hence no copying.
class FuelLogContainer : public CSubsystemContainer {
public:
    FuelLogContainer() : log_(std::tmpfile()) {}
    ~FuelLogContainer() override { std::fclose(log_); }
    FuelLogContainer(const FuelLogContainer&) = delete;
    FuelLogContainer& operator=(const FuelLogContainer&) = delete;
    std::FILE* logFile() const override { return log_; }
    void requestPowerUpdate() override {}
    int subscribeAnnouncement(CAnnouncer&) override { return 0; }
    std::string text() const {
        std::string out;
        // Output and input share one stream, so it must be repositioned between the last write and
        // the first read. This also makes the text start at the beginning of the log.
        std::rewind(log_);
        // The character stays an int until it has been compared, since EOF lies outside the range
        // of unsigned char and could be confused with a real byte after narrowing.
        for (int c = std::fgetc(log_); c != EOF; c = std::fgetc(log_)) out += static_cast<char>(c);
        return out;
    }

private:
    std::FILE* log_;
};

class FuelSubsystemTest : public ::testing::Test, public CFuelRig {
protected:
    // One group with two tanks, of which only the first is given a capacity. Tank number 1 in a
    // description is index 0 here, while pump numbers index the pump arrays directly.
    FuelSubsystemTest() : CFuelRig(1) {
        model.groups[0].tanks.resize(2);
        model.groups[0].tanks[0].capacity = 120.0;
    }
    // Takes the time by value because poll wants a modifiable reference; the copy also lets
    // callers pass a literal, and any change poll makes to it is dropped.
    static void step(CSubsystem& subsystem, float dt = 0.1f) { subsystem.poll(dt); }
    // A get or set with the given words; the answer as a double, NaN when nobody answered.
    static double ask(CSubsystem& s, std::uint32_t id, const char* unitId, const char* dataTag, std::int32_t hardware,
                      std::int32_t unit, std::int32_t engine, std::int32_t tank, double value = 0.0) {
        EventMessage m = addressed(unitId, dataTag, hardware, unit);
        // The tests rely on a word of 0 matching whatever number the subsystem has, so a call with
        // four zeros reaches any subsystem whose unit id fits.
        m.setAddressPart(kAddressEngine, engine);
        m.setAddressPart(kAddressTank, tank);
        if (id == kMessageSetData)
            m.setIntValue(static_cast<std::int32_t>(value));
        else
            m.setRealValue(0.0);
        // NaN compares unequal to everything, itself included, so an unanswered message also fails
        // a plain equality check on the value.
        if (!s.receiveMessage(id, m.group, m)) return std::nan("");
        return m.realValue();
    }

    CTestTankGroup& group() { return model.groups[0]; }
};

TEST_F(FuelSubsystemTest, LowFuelIsAnnouncedBelowTheLimitInWholeGallons) {
    const struct {
        double gallons;
        int announced;
    } cases[] = {{9.9, 1}, {10.0, 0}, {0.0, 1}, {20.0, 0}};
    for (const auto& c : cases) {
        CFuelGage gage;
        bind(gage, "<eNum>\n1\n<tNum>\n1\n<lowF>\n10\n");
        // The model holds pounds and the limit is in gallons, at 6 pounds to the gallon: 9.9
        // gallons is stored as 59.4 pounds and announces, while exactly 10 gallons, 60 pounds,
        // does not.
        group().tanks[0].quantity = c.gallons * 6.0;
        step(gage);
        EXPECT_EQ(gage.lowAnnouncer().getValue(), c.announced) << c.gallons;
    }
}

TEST_F(FuelSubsystemTest, GaugeAnswersPoundsGallonsOrItsNeedle) {
    CFuelGage gage;
    bind(gage, "<eNum>\n1\n<tNum>\n1\n<dUnt>\ngals\n");
    group().tanks[0].quantity = 60.0;
    step(gage);
    // 60 of 120 pounds is half a tank. With no lag given, a single 0.1 s step brings the needle
    // all the way there.
    EXPECT_FLOAT_EQ(gage.getIndication(), 0.5f);
    EXPECT_DOUBLE_EQ(ask(gage, kMessageGetData, "fgag", "gals", 0, 0, 0, 0), 10.0);
    EXPECT_DOUBLE_EQ(ask(gage, kMessageGetData, "fgag", "_lbs", 0, 0, 0, 0), 60.0);
    EXPECT_DOUBLE_EQ(ask(gage, kMessageGetData, "fgag", "Indn", 0, 0, 0, 0), 10.0);  // by its display unit

    // Without a display unit the same "Indn" request returns the needle's fraction, 0.5, instead
    // of 10 gallons.
    CFuelGage needle;
    bind(needle, "<eNum>\n1\n<tNum>\n1\n");
    step(needle);
    EXPECT_DOUBLE_EQ(ask(needle, kMessageGetData, "fgag", "Indn", 0, 0, 0, 0), 0.5);
}

TEST_F(FuelSubsystemTest, GaugeWithoutPowerLeansTowardItsOffValueAndScalesTheQuantity) {
    CFuelGage gage;
    bind(gage, "<eNum>\n1\n<tNum>\n1\n<timK>\n1.0\n");
    group().tanks[0].quantity = 120.0;
    // With a time constant of 1 s, half a second covers half the distance from 0 to the full-tank
    // target of 1. The lag ratio is needle over target, 0.5 / 1, and it scales the reported
    // weight: 120 pounds reads as 60.
    step(gage, 0.5f);  // half way to 1
    EXPECT_FLOAT_EQ(gage.getIndication(), 0.5f);
    EXPECT_FLOAT_EQ(gage.lagRatio(), 0.5f);
    EXPECT_DOUBLE_EQ(ask(gage, kMessageGetData, "fgag", "_lbs", 0, 0, 0, 0), 60.0);
    gage.setActive(0);
    // The target is now 0, so the needle goes half of the way from 0.5, to 0.25. The ratio cannot
    // be formed over a target of 0 and reads 0.
    step(gage, 0.5f);
    EXPECT_FLOAT_EQ(gage.getIndication(), 0.25f);
    EXPECT_FLOAT_EQ(gage.lagRatio(), 0.0f);  // target 0
}

TEST_F(FuelSubsystemTest, MissingRecordsReadZero) {
    CFuelGage pastTheTanks;
    bind(pastTheTanks, "<eNum>\n1\n<tNum>\n3\n");
    CFuelGage pastTheGroups;
    bind(pastTheGroups, "<eNum>\n5\n");
    // A nonzero group fraction makes the zeros below meaningful: a tank number past the end must
    // not fall back to the whole group, nor group 5 to group 1.
    group().fraction = 0.7;
    EXPECT_EQ(pastTheTanks.getFuelFraction(), 0.0);
    EXPECT_EQ(pastTheTanks.getFuelQuantity(), 0.0);
    EXPECT_EQ(pastTheGroups.getFuelFraction(), 0.0);
    CFuelGage noCapacity;  // tank 2 holds fuel but has no capacity: empty, not a division by 0
    bind(noCapacity, "<eNum>\n1\n<tNum>\n2\n");
    group().tanks[1].quantity = 30.0;
    EXPECT_EQ(noCapacity.getFuelFraction(), 0.0);
    CFuelPressureGage pressure;
    bind(pressure, "<eNum>\n1\n<tNum>\n4\n");
    EXPECT_EQ(pressure.getFuelPressure(), 0.0);
}

TEST_F(FuelSubsystemTest, FlowIsShownInTheChosenUnits) {
    const struct {
        const char* tag;
        // All four start from 0.01 pounds per second: times 3600 is 36 pounds per hour, over 6 is
        // 6 gallons, times 3.78542 is 22.71252 litres, and 36 times 0.4536 is 16.3296 kilograms.
        double shown;
    } cases[] = {{"_pph", 36.0}, {"_gph", 6.0}, {"_lph", 22.71252}, {"_kph", 16.3296}};
    for (const auto& c : cases) {
        CFuelflowGage gage;
        bind(gage, std::string("<eNum>\n1\n<") + c.tag + ">\n<loFw>\n20\n");
        group().flow = 0.01;
        step(gage);
        EXPECT_NEAR(gage.getIndication(), c.shown, 1e-4) << c.tag;
        // The low limit of 20 is compared in the units shown, so the same flow is low in gallons
        // (6) and kilograms (16.3) but not in pounds (36) or litres (22.7).
        EXPECT_EQ(gage.lowAnnouncer().getValue(), c.shown < 20.0 ? 1 : 0) << c.tag;
        EXPECT_NE(bodyText(gage).find(std::string("<") + c.tag + ">"), std::string::npos) << c.tag;
    }
    // The group still flows at 0.01 from the loop, so the zero comes from naming a tank and not
    // from an idle group.
    CFuelflowGage ofATank;
    bind(ofATank, "<eNum>\n1\n<tNum>\n1\n");
    EXPECT_EQ(ofATank.getFuelFlow(), 0.0);
}

TEST_F(FuelSubsystemTest, PumpNumberIsClampedAndThePumpFollowsTheSwitch) {
    // Pump numbers are held to 0 through 2: 5 becomes 2 and -1 becomes 0.
    const struct {
        int written;
        int read;
    } cases[] = {{5, 2}, {-1, 0}, {1, 1}};
    for (const auto& c : cases) {
        CFuelPumpControl pump;
        bind(pump, "<eNum>\n1\n<pNum>\n" + std::to_string(c.written) + "\n");
        EXPECT_EQ(pump.pumpNumber(), c.read) << c.written;
    }
    CFuelPumpControl tankPump;
    bind(tankPump, "<eNum>\n1\n<tNum>\n2\n<pNum>\n1\n");
    EXPECT_EQ(ask(tankPump, kMessageSetData, "fpsw", "st8t", hardware::SWITCH, 1, 1, 2, 1.0), 1.0);
    EXPECT_EQ(group().tanks[1].pumps[1], 1);
    EXPECT_EQ(ask(tankPump, kMessageSetData, "fpsw", "st8t", 0, 0, 0, 0, 0.0), 0.0);
    EXPECT_EQ(group().tanks[1].pumps[1], 0);
    EXPECT_EQ(group().pumps[1], 0);  // the group's own pump untouched
}

TEST_F(FuelSubsystemTest, CircuitPumpFollowsPowerNotTheSwitch) {
    CFuelPumpControl pump;
    bind(pump, "<eNum>\n1\n<pNum>\n2\n<crct>\n");
    pump.setActive(1);
    // The subsystem stays active throughout, so only the state moves pump 2, off and then on.
    pump.setState(0);  // the gate without wires is the state: off
    EXPECT_EQ(group().pumps[2], 0);
    pump.setState(1);
    EXPECT_EQ(group().pumps[2], 1);
    EXPECT_NE(bodyText(pump).find("<crct> -- Activate by Circuit --"), std::string::npos);
}

TEST_F(FuelSubsystemTest, EngineDrivenPumpRunsWithTheEngine) {
    CEngineFuelPump pump;
    bind(pump, "<eNum>\n1\n<pNum>\n1\n");
    step(pump);  // stopped: off
    EXPECT_EQ(pump.getState(), 0);
    // The pump is stepped after each change of rpm before its state is checked; no switch message
    // is sent, so the engine alone turns it on and off.
    engines.engines[0].rpm = 600.0;
    step(pump);
    EXPECT_EQ(pump.getState(), 1);
    EXPECT_EQ(group().pumps[1], 1);
    engines.engines[0].rpm = 0.0;
    step(pump);
    EXPECT_EQ(pump.getState(), 0);
    EXPECT_EQ(group().pumps[1], 0);
}

TEST_F(FuelSubsystemTest, SourceDemandSwitchesTheEnginePump) {
    CFuelSource source;
    bind(source, "<eNum>\n1\n");
    source.setEngineDemand(0.02);
    EXPECT_EQ(group().flow, 0.02);
    EXPECT_EQ(group().pumps[0], 1);
    source.setAuxiliaryDemand(0.01);
    // The group receives the sum of both demands, 0.02 + 0.01. The tolerance is there because that
    // sum is not exact in binary.
    EXPECT_NEAR(group().flow, 0.03, 1e-12);
    // Engine demand falls to 0 while the auxiliary 0.01 remains, so the pump must not be written
    // again. It goes off only once both demands are 0.
    const int writes = group().pumpWrites;
    source.setEngineDemand(0.0);
    EXPECT_EQ(group().pumpWrites, writes);  // still a demand: the pump is left alone
    source.setAuxiliaryDemand(0.0);
    EXPECT_EQ(group().pumps[0], 0);

    source.setEngineDemand(0.5);
    // A copy keeps the description, such as the engine number, but starts with no demand of its
    // own.
    std::unique_ptr<CFuelSource> copy(source.clone());
    EXPECT_EQ(copy->engineDemand(), 0.0);
    EXPECT_EQ(copy->auxiliaryDemand(), 0.0);
    EXPECT_EQ(copy->engineNumber(), 1);
}

TEST_F(FuelSubsystemTest, TheEngineAsksTheSourceForFuel) {
    CFuelSource source;
    bind(source, "<eNum>\n1\n");
    ASSERT_EQ(engines.engines[0].attached.size(), 1u);
    // The source is both a subsystem and an engine control, so the cast crosses from the attached
    // pointer to its other base. It gives null if the object lacks that base.
    auto* control = dynamic_cast<CEngineControlLink*>(engines.engines[0].attached[0]);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->controlKind(), CEngineControlLink::kFuelSource);
    group().hasFuel = 0;
    EXPECT_FALSE(control->sourceHasFuel());
    group().hasFuel = 1;
    EXPECT_TRUE(control->sourceHasFuel());

    CFuelSource unbound;
    bind(unbound, "");  // no engine: fuel always there, selector on
    EXPECT_EQ(unbound.hasFuel(), 1);
    EXPECT_EQ(unbound.isSelectorOn(), 1);
}

TEST_F(FuelSubsystemTest, AddressWordsDifferPerClass) {
    CFuelTank tank;
    bind(tank, "<eNum>\n1\n<tNum>\n2\n<uNum>\n3\n");
    CFuelSource source;
    bind(source, "<eNum>\n1\n<uNum>\n3\n");
    CFuelflowGage flow;
    bind(flow, "<eNum>\n1\n<uNum>\n3\n");
    const std::int32_t wrongHardware = hardware::LIGHT;
    const struct {
        CSubsystem* subsystem;
        const char* unitId;
        std::int32_t hardware, unit, engine, tank;
        bool answers;
    } cases[] = {
        {&tank, "ftnk", wrongHardware, 9, 1, 2, true},    // the tank tests neither hardware nor unit
        {&tank, "ftnk", 0, 0, 2, 0, false},               // but the engine
        {&tank, "ftnk", 0, 0, 1, 1, false},               // and the tank
        {&source, "fsrc", wrongHardware, 3, 1, 0, true},  // the source skips the hardware
        {&source, "fsrc", 0, 9, 1, 0, false},             // not the unit
        {&flow, "fflw", wrongHardware, 3, 1, 0, false},   // a gauge tests everything
        {&flow, "fflw", hardware::GAUGE, 3, 1, 0, true},
    };
    for (const auto& c : cases) {
        const double answer =
            ask(*c.subsystem, kMessageGetData, c.unitId, "st8t", c.hardware, c.unit, c.engine, c.tank);
        // Only whether an answer came matters here, not its value.
        EXPECT_EQ(!std::isnan(answer), c.answers)
            << c.unitId << " hw " << c.hardware << " unit " << c.unit << " engine " << c.engine << " tank " << c.tank;
    }
}

TEST_F(FuelSubsystemTest, TankSelectorChangesAreAnnouncedOnce) {
    CFuelTank tank;
    FuelChangeListener listener;
    tank.addReceiver(&listener);
    bind(tank, "<eNum>\n1\n<tNum>\n2\n");
    group().tanks[1].valve = 1;
    // Connecting again makes the tank take its remembered selector from the valve just opened.
    // Setting 1 is then no change, so nothing is announced or written; the first 0 does both, and
    // the second 0 neither.
    tank.connect();
    EXPECT_EQ(ask(tank, kMessageSetData, "ftnk", "valv", 0, 0, 0, 0, 1.0), 1.0);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(group().valveWrites, 0);
    EXPECT_EQ(ask(tank, kMessageSetData, "ftnk", "valv", 0, 0, 0, 0, 0.0), 0.0);
    EXPECT_EQ(group().tanks[1].valve, 0);
    EXPECT_EQ(ask(tank, kMessageSetData, "ftnk", "valv", 0, 0, 0, 0, 0.0), 0.0);
    EXPECT_EQ(listener.values, std::vector<std::int32_t>{0});
    EXPECT_EQ(group().valveWrites, 1);
    EXPECT_EQ(ask(tank, kMessageGetData, "ftnk", "valv", 0, 0, 0, 0), 0.0);
}

TEST_F(FuelSubsystemTest, SourceSelectorIsTheCutoffValveAndEverySetIsAnnounced) {
    CFuelSource source;
    FuelChangeListener listener;
    source.addReceiver(&listener);
    bind(source, "<eNum>\n1\n");
    EXPECT_EQ(ask(source, kMessageSetData, "fsrc", "ctof", 0, 0, 0, 0, 0.0), 0.0);
    EXPECT_EQ(group().selector, 0);
    EXPECT_EQ(ask(source, kMessageSetData, "fsrc", "ctof", 0, 0, 0, 0, 0.0), 0.0);
    // Unlike the tank, the source announces a repeated value too, so two sets to 0 give two
    // entries.
    EXPECT_EQ(listener.values, (std::vector<std::int32_t>{0, 0}));
}

TEST_F(FuelSubsystemTest, ApuSourceFeedsThroughTheSourceItAsked) {
    CFuelSource source;
    bind(source, "<eNum>\n1\n");
    // The source must be listening on the vehicle before the APU source is bound, because binding
    // sends the request that finds it.
    vehicle.addReceiver(&source);
    CAPUFuelSource apu;
    apu.addReceiver(&vehicle);
    bind(apu, "<eNum>\n1\n<mFS_>\n<bgno>\n<grou>\n'fsrc'\n<endo>\n");
    ASSERT_EQ(apu.fuelSource(), &source);
    apu.setApuDemand(0.004);
    EXPECT_EQ(group().flow, 0.004);
    EXPECT_EQ(group().pumps[0], 1);
    group().hasFuel = 0;
    EXPECT_EQ(apu.hasFuel(), 0);
    group().hasFuel = 1;
    EXPECT_EQ(apu.hasFuel(), 1);
    // The group still has fuel, so the 0 comes from the APU source being inactive.
    apu.setActive(0);
    EXPECT_EQ(apu.hasFuel(), 0);
    EXPECT_NE(bodyText(apu).find("<mFS_> -- Fuel Source System --"), std::string::npos);
    // The vehicle belongs to the fixture and outlives the local source, so it must let go of the
    // source before the test returns.
    vehicle.removeReceiver(&source);
}

TEST_F(FuelSubsystemTest, ApuSourceWithoutMessageIsRefusedAndLogged) {
    FuelLogContainer systems;
    CAPUFuelSource apu;
    // The container has to be set before binding, since the refusal is logged during connect.
    apu.setContainer(&systems);
    bind(apu, "<eNum>\n1\n");
    EXPECT_TRUE(apu.refused());
    EXPECT_EQ(apu.fuelSource(), nullptr);
    apu.setApuDemand(0.01);
    EXPECT_EQ(group().flow, 0.0);
    EXPECT_NE(systems.text().find("refused"), std::string::npos) << systems.text();
}

TEST_F(FuelSubsystemTest, DescriptionReadsBack) {
    CFuelGage gage;
    // Engine 2 has no group in this one-group model, yet the number is kept, written and addressed
    // as described.
    bind(gage, "<eNum>\n2\n<tNum>\n1\n<lowF>\n5\n");
    const std::string text = bodyText(gage);
    EXPECT_NE(text.find("<tNum> -- Fuel Tank Number --\n1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<eNum> -- Engine Number --\n2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<lowF> -- Low Fuel Limit (Gallons) --\n5\n"), std::string::npos) << text;
    CFuelGage again;
    readText(again, text + "<endo>\n");
    EXPECT_EQ(again.engineNumber(), 2);
    EXPECT_EQ(again.tankNumber(), 1);
    EXPECT_EQ(again.lowFuelLimit(), 5);
    EXPECT_EQ(bodyText(gage, "levl").find("eNum"), std::string::npos);
    EXPECT_EQ(gage.messageInfo()->addressPart(kAddressEngine), 2);
    EXPECT_EQ(gage.messageInfo()->addressPart(kAddressTank), 1);
}

TEST(FuelSubsystemFatalTest, NoFuelModelOrEngineManagerStopsAtConnect) {
    ScopedFuelVehicleLink link;
    CTestVehicle vehicle;
    CFuelGage gage;
    gage.setOwner(&vehicle);
    EXPECT_FATAL(gage.connect(), "FuelSubsystem: No Zyl1 Fuel System");
    // With a model in place the pump gets past the fuel model check and stops at the missing
    // engine manager instead.
    CTestFuelModel model(1);
    link.model = &model;
    CEngineFuelPump pump;
    pump.setOwner(&vehicle);
    EXPECT_FATAL(pump.connect(), "EngineFuelPump: No Engine");
}

}  // namespace
