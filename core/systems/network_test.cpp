// The electrical network's parts working in a systems container: battery, meters, ignition.
#include <gtest/gtest.h>

#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/circuitmonitor.h"
#include "core/subsystems/ignition.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/systems.h"

namespace {

// A generating source: counts itself and delivers up to its rating.
class CTestSource : public CDependent {
public:
    CTestSource() : CDependent(makeTag("tsrc")) {}
    void countSources(std::int32_t* count, float* capacity) override {
        // An inactive source adds neither itself nor its 60 to the totals.
        if (!active_) return;
        *count += 1;
        *capacity += 60.0f;
    }
    // Takes an equal share of what is left, at most 60, and lowers both totals so that the next
    // source divides only the rest. With 100 asked of two sources each takes 50; with 40 asked of
    // one it takes all 40. The count must be at least 1 on entry, as it is the divisor.
    void shareDemand(std::int32_t* count, float* demand) override {
        const float share = *demand / static_cast<float>(*count);
        const float take = share < 60.0f ? share : 60.0f;
        delivered += take;
        *demand -= take;
        *count -= 1;
    }
    // Adds up over updates, so a test that compares it with the demand has to run a single step.
    float delivered = 0.0f;
};

// The closing tag is added straight after the body, so a body that is not empty has to end in a
// line break.
std::string entry(const char* classTag, const char* uniqueId, const std::string& body) {
    return std::string("<subs>\n") + classTag + " " + uniqueId + "\n<bgno>\n" + body + "<endo>\n";
}

class NetworkTest : public ::testing::Test {
protected:
    NetworkTest() : systems(makeTag("elec")) {
        link.engines = &engines;
        systems.setVehicle(&vehicle);
        vehicle.addReceiver(&systems);
    }
    // The container leaves the vehicle while both still exist. The two battery settings are
    // globals, so they go back to their former values here or they would leak into later tests.
    ~NetworkTest() override {
        vehicle.removeReceiver(&systems);
        finiteBatteryLife = savedFinite;
        batteryDrainGainTimes10k = savedGain;
    }
    // Reads the entries as a vehicle description and connects the units after the whole text is
    // in. Tests that load in a loop call releaseSubsystems first, so that each pass starts from
    // new units.
    void load(const std::string& entries) {
        readText(systems, "<bgno>\n" + entries + "<endo>\n", "sveh");
        systems.connectAll();
    }
    template <class T = CDependent>
    T* find(const char* unitId) {
        // Compares the unit id, not the unique id: the battery's unique id is b, yet it is found
        // as batt. A unit that is not a T gives nullptr, just as a missing one does.
        for (CSubsystem* s : systems.subsystems())
            if (s->unitId() == makeTag(unitId)) return dynamic_cast<T*>(s);
        return nullptr;
    }
    int send(std::uint32_t id, const char* unitId, int value) {
        EventMessage m = addressed(unitId, "st8t");
        m.setIntValue(value);
        return systems.receiveMessage(id, m.group, m);
    }
    // Splits the time into equal steps: run(2.0, 8) makes eight updates of 0.25 s.
    void run(double seconds, int steps) {
        link.step = seconds / steps;
        for (int i = 0; i < steps; ++i) systems.update();
    }

    // Ties the class tags used in the entries to the classes they create. Declared ahead of
    // systems, it is built before the container and destroyed after it.
    ScopedSubsystemRegistry registry{
        {"dpnd", &newObjectAs<CSubsystem, CDependent>},      {"batt", &newObjectAs<CSubsystem, CBattery>},
        {"tsrc", &newObjectAs<CSubsystem, CTestSource>},     {"amps", &newObjectAs<CSubsystem, CAmmeter>},
        {"volt", &newObjectAs<CSubsystem, CVoltmeter>},      {"rign", &newObjectAs<CSubsystem, CRotoryIgnitionSwitch>},
        {"strt", &newObjectAs<CSubsystem, CStarterControl>}, {"StIg", &newObjectAs<CSubsystem, CStarterIgniter>},
        {"neto", &newObjectAs<CSubsystem, CMagnetoControl>}};
    ScopedTestVehicleLink link;
    CTestEngineManager engines{1};
    CTestVehicle vehicle;
    CSystems systems;
    // Both settings are copied while the fixture is built, before a test body can change them.
    int savedFinite = finiteBatteryLife;
    int savedGain = batteryDrainGainTimes10k;
};

const std::string kBattery = entry("batt", "b", "");
const std::string kBus = entry("dpnd", "u", "<unId>\nbus1\n<batt>\nbatt\n");

TEST_F(NetworkTest, BatteryDrainsByItsLoadAndGain) {
    struct Case {
        int gain;
        double seconds;
    };
    // The three cases expect the same loss of 1 %. A gain of 100 is 100 / 10000 = 0.01, and 3600 s
    // at 0.01 equal 36 s at 1, so a gain of zero or below has to count as 1.
    for (const Case& c : {Case{100, 3600.0}, Case{0, 36.0}, Case{-5, 36.0}}) {
        batteryDrainGainTimes10k = c.gain;
        systems.releaseSubsystems();
        load(kBattery + kBus + entry("dpnd", "l", "<unId>\nlamp\n<eBus>\nbus1\n<load>\n30\n"));
        run(c.seconds, 1);
        auto* battery = find<CBattery>("batt");
        EXPECT_EQ(battery->chargeMode(), 0);
        EXPECT_NEAR(battery->getCharge(), 0.99f, 1e-5f) << "gain " << c.gain;
    }
}

TEST_F(NetworkTest, BatteryNeverRunsFlatUnlessSettingsSaySo) {
    load(kBattery + kBus + entry("dpnd", "l", "<unId>\nlamp\n<eBus>\nbus1\n<load>\n100\n"));
    // Without finite life the charge stops at 0.001 and the battery stays on, however long the
    // lamp draws.
    finiteBatteryLife = 0;
    run(200000.0, 2);
    EXPECT_FLOAT_EQ(find<CBattery>("batt")->getCharge(), 0.001f);
    EXPECT_EQ(find("batt")->getState(), 1);
    // The same battery goes on from 0.001. Now it may reach 0, which switches it off and leaves
    // the lamp without power.
    finiteBatteryLife = 1;
    run(200000.0, 1);
    EXPECT_EQ(find<CBattery>("batt")->getCharge(), 0.0f);
    EXPECT_EQ(find("batt")->getState(), 0);
    EXPECT_EQ(find("lamp")->isActive(), 0);
}

TEST_F(NetworkTest, SourcesCoverTheLoadOfAFullBattery) {
    load(kBattery + kBus + entry("tsrc", "a", "<unId>\naltr\n<eBus>\nbus1\n") +
         entry("dpnd", "l", "<unId>\nlamp\n<eBus>\nbus1\n<load>\n40\n"));
    // One step only: the source covers 40 of its possible 60, and a second step would bring
    // delivered to 80.
    run(0.1, 1);
    auto* battery = find<CBattery>("batt");
    EXPECT_EQ(battery->chargeMode(), 1);
    EXPECT_EQ(battery->load(), 0.0f);
    EXPECT_FLOAT_EQ(find<CTestSource>("altr")->delivered, 40.0f);
}

TEST_F(NetworkTest, BatteryChargeMessagesAndSavedCharge) {
    load(kBattery);
    EventMessage set = addressed("batt", "chrg");
    // The setting is written back into the message, so the sender sees the value that was really
    // applied.
    set.setRealValue(1.5);
    systems.receiveMessage(kMessageSetData, set.group, set);
    EXPECT_EQ(set.realValue(), 1.0);  // clamped
    EventMessage low = addressed("batt", "lowB");
    // Starts at 9 so that the 0 expected below can only come from an answer.
    low.setIntValue(9);
    systems.receiveMessage(kMessageGetData, low.group, low);
    EXPECT_EQ(low.intValue(), 0);  // threshold 0: never low

    // The charging load is 60 in the text but -60 in the battery, because a load that charges
    // counts as negative. Writing has to turn the sign back, or a second reading would flip it.
    CBattery written;
    readText(written, "<chld>\n60\n<life>\n30\n<endo>\n");
    const std::string text = bodyText(written, "sveh");
    CBattery back;
    readText(back, text + "<endo>\n");
    EXPECT_FLOAT_EQ(back.chargingLoad(), -60.0f);
    EXPECT_FLOAT_EQ(back.drainFactor(), written.drainFactor());
    EXPECT_NE(text.find("<chld> -- battery charging load (amps) --\n60"), std::string::npos) << text;
}

const std::string kMonitorSpec = "<mMon>\n<bgno>\n<grou>\n'load'\n<endo>\n";

TEST_F(NetworkTest, ChargeMeterShowsChargingAsPositive) {
    // A load of -20 feeds the network. With the chrg tag the meter turns the sign and shows 20.
    load(entry("dpnd", "s", "<unId>\nload\n<load>\n-20\n") + entry("amps", "m", kMonitorSpec + "<chrg>\n"));
    auto* meter = find<CAmmeter>("amps");
    ASSERT_NE(meter->watched(), nullptr);
    run(0.1, 1);
    EXPECT_EQ(meter->getIndication(), 20.0f);
    // The request tag names no quantity the test knows of; the meter still answers with its
    // indication.
    EventMessage ask = addressed("amps", "xxxx");
    systems.receiveMessage(kMessageGetData, ask.group, ask);
    EXPECT_EQ(ask.realValue(), 20.0);
}

TEST_F(NetworkTest, VoltmeterAnnouncesLowVoltage) {
    // At 23.9 volts a limit of 24 raises the announcer, while a limit of 0 keeps it silent.
    for (int limit : {24, 0}) {
        systems.releaseSubsystems();
        load(entry("dpnd", "s", "<unId>\nload\n") +
             entry("volt", "m", kMonitorSpec + "<lowV>\n" + std::to_string(limit) + "\n"));
        run(0.1, 1);
        // The voltage is set by hand after the network update, and then the meter alone is polled,
        // so no further update comes between the two.
        find("load")->setVoltage(23.9f);
        float dt = 0.1f;
        find<CVoltmeter>("volt")->poll(dt);
        EXPECT_EQ(find<CVoltmeter>("volt")->lowVoltageAnnouncer().getValue(), limit == 24 ? 1 : 0);
        EXPECT_FLOAT_EQ(find("volt")->getIndication(), 23.9f);
    }
}

// The key, powered through bus1 when that is on.
const std::string kKey = entry("rign", "k", "<eBus>\nbus1\n");

TEST_F(NetworkTest, KeyPositionsSetTheIgnitionElements) {
    load(entry("dpnd", "u", "<unId>\nbus1\n") + kKey);
    // The ignition value is a pair of bits, one for each element. Position 1 sets bit 2, position
    // 2 sets bit 1 and position 3 sets both; none of these positions turns the starter.
    const struct { int position, ignition; } cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
    for (const auto& c : cases) {
        EventMessage m = addressed("ignS", "igns");
        m.setIntValue(c.position);
        ASSERT_EQ(systems.receiveMessage(kMessageSetData, m.group, m), 1);
        EXPECT_EQ(engines.engines[0].ignition, c.ignition) << c.position;
        EXPECT_EQ(engines.engines[0].starter, 0);
    }
    EventMessage other = addressed("ignS", "igns");
    // The key does not serve engine 2, so nothing takes the message and the result is 0.
    other.setAddressPart(kAddressEngine, 2);
    other.setIntValue(4);
    EXPECT_EQ(systems.receiveMessage(kMessageSetData, other.group, other), 0);
}

TEST_F(NetworkTest, UnpoweredStartFallsBackToBothAfterHalfASecond) {
    load(entry("dpnd", "u", "<unId>\nbus1\n<st8t>\n0\n") + kKey);
    auto* key = find<CRotoryIgnitionSwitch>("ignS");
    key->setPosition(CRotoryIgnitionSwitch::kStart);
    EXPECT_EQ(engines.engines[0].starter, 0);
    EXPECT_EQ(key->load(), 0.0f);
    // Two steps of 0.25 s reach the half second exactly: after the first the key is still at
    // start, after the second it has sprung back.
    run(0.25, 1);
    EXPECT_EQ(key->position(), CRotoryIgnitionSwitch::kStart);
    run(0.25, 1);
    EXPECT_EQ(key->position(), CRotoryIgnitionSwitch::kBoth);
    // Springing back leaves a change message with the new position, although no one turned the
    // key.
    EXPECT_EQ(key->messageInfo()->id, makeTag("chan"));
    EXPECT_EQ(key->messageInfo()->intValue(), CRotoryIgnitionSwitch::kBoth);
}

TEST_F(NetworkTest, PoweredStartCranksUntilTheEngineRuns) {
    load(entry("dpnd", "u", "<unId>\nbus1\n") + kKey);
    auto* key = find<CRotoryIgnitionSwitch>("ignS");
    key->setPosition(CRotoryIgnitionSwitch::kStart);
    EXPECT_EQ(engines.engines[0].starter, 1);
    EXPECT_EQ(key->load(), 50.0f);
    // Two seconds are well past the half second that ends an unpowered start, so only the running
    // engine can bring the key back.
    run(2.0, 8);
    EXPECT_EQ(key->position(), CRotoryIgnitionSwitch::kStart);
    engines.engines[0].state = CEngineLink::kRunning;
    run(0.1, 1);
    EXPECT_EQ(key->position(), CRotoryIgnitionSwitch::kBoth);
    EXPECT_EQ(engines.engines[0].starter, 0);
}

TEST_F(NetworkTest, StarterSwitchOpensUnlessManual) {
    for (bool manual : {false, true}) {
        systems.releaseSubsystems();
        // The pass before left the engine running, which would open the switch at once.
        engines.engines[0].state = CEngineLink::kOff;
        load(entry("dpnd", "u", "<unId>\nbus1\n") +
             entry("strt", "s", manual ? "<manl>\n<eBus>\nbus1\n" : "<eBus>\nbus1\n"));
        ASSERT_EQ(send(kMessageSetData, "strt", 1), 1);
        EXPECT_EQ(engines.engines[0].starter, 1);
        engines.engines[0].state = CEngineLink::kRunning;
        run(0.1, 1);
        // A running engine opens the automatic switch and ends its 50 amp load; the manual one
        // keeps both until it is switched off.
        EXPECT_EQ(find("strt")->getState(), manual ? 1 : 0) << manual;
        EXPECT_EQ(find("strt")->load(), manual ? 50.0f : 0.0f) << manual;
    }
}

TEST_F(NetworkTest, StarterIgniterSettings) {
    load(entry("dpnd", "u", "<unId>\nbus1\n") + entry("StIg", "s", "<eBus>\nbus1\n"));
    // Setting 2 cranks with ignition, 1 cranks without it and 0 stops. Only the lowest ignition
    // bit is checked.
    send(kMessageSetData, "StIg", 2);
    EXPECT_EQ(engines.engines[0].starter, 1);
    EXPECT_EQ(engines.engines[0].ignition & 1, 1);
    send(kMessageSetData, "StIg", 1);
    EXPECT_EQ(engines.engines[0].starter, 1);
    EXPECT_EQ(engines.engines[0].ignition & 1, 0);
    send(kMessageSetData, "StIg", 0);
    EXPECT_EQ(engines.engines[0].starter, 0);
}

TEST_F(NetworkTest, MagnetoWorksWithoutPower) {
    load(entry("dpnd", "u", "<unId>\nbus1\n<st8t>\n0\n") + entry("neto", "n", "<eBus>\nbus1\n"));
    send(kMessageSetData, "neto", 1);
    // The bus is off, so the unit is inactive, yet its ignition bit is set: the magneto does not
    // depend on the network.
    EXPECT_EQ(find("neto")->isActive(), 0);
    EXPECT_EQ(engines.engines[0].ignition & 1, 1);
}

}  // namespace
