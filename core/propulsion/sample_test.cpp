// The sample trainer's electrical network, loaded as its vehicle loads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/propulsion/polynomial.h"
#include "core/sim/vehiclelights.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/airsubsystem.h"
#include "core/subsystems/alternator.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/circuitmonitor.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/enginesubsystem.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/fuelsubsystems.h"
#include "core/subsystems/ignition.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/lights.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/navigationgage.h"
#include "core/subsystems/oxygen.h"
#include "core/subsystems/pitotstatic.h"
#include "core/subsystems/pneumatic.h"
#include "core/subsystems/steeringcontrol.h"
#include "core/subsystems/testing/fuel_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/subsystems/turncompass.h"
#include "core/systems/attitudeindicator.h"
#include "core/systems/checklist.h"
#include "core/systems/directionalgyro.h"
#include "core/systems/failures.h"
#include "core/systems/ports.h"
#include "core/systems/systems.h"

namespace {

// A file of the trainer as the program reads it, line ends made plain.
std::string trainerFile(const char* name) {
    // Opened in binary so that line ends arrive as stored on every platform; carriage returns are
    // then removed by hand, because the searches below look for plain line feeds. A file that
    // cannot be opened gives an empty string.
    std::ifstream file(std::string(ZYL_SOURCE_DATA) + "/world/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;
    return plain;
}

// The trainer's description, its systems among it.
std::string sampleText() { return trainerFile("zylhawk.amp"); }

// A radio as a plain dependent of its own class tag.
template <char A, char B, char C, char D>
CStreamableObject* radioStandIn() {
    // The tag is part of the type because the registry takes plain functions without arguments,
    // which leaves no other way to tell one radio from another.
    const char tag[5] = {A, B, C, D, 0};
    return static_cast<CSubsystem*>(new CDependent(makeTag(tag)));
}

// The DME panel lives above this library too; its stand-in keeps the two tags the sample gives it.
class DmePanelStandIn : public CDependent {
public:
    DmePanelStandIn() : CDependent(makeTag("dmep")) {}
    int handleTag(const char* tagText, CStream& stream) override {
        switch (makeTag(tagText)) {
            // The tag has no value after it; its presence alone sets the flag, so nothing is read
            // from the stream here.
            case makeTag("hold"): hasHold = true; return kHandled;
            case makeTag("mode"): stream.readInt(mode); return kHandled;
            default: return CDependent::handleTag(tagText, stream);
        }
    }
    // The common part is written first and the panel's own tags after it, matching their order in
    // the description, as the copy is compared character by character.
    void writeBody(CStream& stream) override {
        CDependent::writeBody(stream);
        // Written only if it was read, since writing it otherwise would switch the mode on at the
        // next reading.
        if (hasHold) stream.writeTag("hold", "-- Has Hold Mode --");
        stream.writeTag("mode", "-- Default Mode --");
        stream.writeInt(mode);
    }

private:
    bool hasHold = false;
    std::int32_t mode = 0;
};

// The GPS receiver lives above this library too; its stand-in reads the airspeed link the
// sample gives it and lets it go.
class GpsStandIn : public CDependent {
public:
    GpsStandIn() : CDependent(makeTag("gpsr")) {}
    // The link made while reading belongs to this object, which is also why copying is disabled:
    // two copies would delete the same message.
    ~GpsStandIn() override { delete airspeedLink; }
    GpsStandIn(const GpsStandIn&) = delete;
    GpsStandIn& operator=(const GpsStandIn&) = delete;
    int handleTag(const char* tagText, CStream& stream) override {
        if (makeTag(tagText) != makeTag("mSpd")) return CDependent::handleTag(tagText, stream);
        // Consumes the whole link from the stream, so that reading goes on at the next tag of the
        // entry.
        EventMessage::readSpec(this, stream, airspeedLink);
        return kHandled;
    }
    EventMessage* airspeedLink = nullptr;
};

// The trainer as its exterior lights and stall warning see it: a light manager and a wing.
class TrainerLink : public ScopedFuelVehicleLink {
public:
    // Each tank is filled to its 20 gallons. The model pointer refers to a member of this same
    // object and so stays valid as long as the link does.
    TrainerLink() {
        fuel.groups[0].tanks.resize(2, STestTank{20.0, 20.0, 1.0});
        model = &fuel;
    }
    // Only the light manager is offered; a request for another part gets null.
    void* part(CSimulatedObject*, std::uint32_t tag) override { return tag == makeTag("LITE") ? &lights : nullptr; }
    bool isAirplane(CSimulatedObject*) override { return true; }
    // One wing section is known by name. The pointer serves just as a handle, as wingSectionFlow()
    // below ignores it and returns the same flow each time.
    const void* wingSection(CSimulatedObject*, const char* name) override {
        return std::string(name) == "Left Inner Wing" ? &wing : nullptr;
    }
    SWingSectionFlow wingSectionFlow(CSimulatedObject*, const void*) override { return wing; }
    CVehicleLightManager lights;
    SWingSectionFlow wing{0.0, 0.28, 0.0, 0.0};
    CTestFuelModel fuel{1};  // the trainer's one group of two 20-gal tanks
};

class SampleTest : public ::testing::Test {
protected:
    // The members are complete when this body runs, so their addresses can be handed to the link.
    // Systems loaded inside a case find the engines, brakes and ports there.
    SampleTest() {
        link.engines = &engines;
        link.wheelBrakeMover = &wheels;
        link.ports = &ports;  // the air-data instruments read them
    }

    // A vehicle and its systems, read from the sample as the vehicle reads its `_AMP` file.
    struct Loaded {
        CTestVehicle vehicle;
        CSystems systems{makeTag("plan")};
        explicit Loaded(const std::string& text) {
            systems.setVehicle(&vehicle);
            vehicle.addReceiver(&systems);
            readText(systems, text, "sveh");
            // Connecting comes last because subsystems refer to each other by id, and an entry may
            // name one that stands later in the text.
            systems.connectAll();
        }
        // Runs before the members are destroyed, so the vehicle drops its pointer to the systems
        // while they still exist.
        ~Loaded() { vehicle.removeReceiver(&systems); }
        template <class T = CDependent>
        T* find(const char* unitId) {
            // The first subsystem with the id decides the result. Null means either that the id is
            // unknown or that the subsystem is not of the class asked for, and most callers here
            // use the pointer without a check.
            for (CSubsystem* s : systems.subsystems())
                if (s->unitId() == makeTag(unitId)) return dynamic_cast<T*>(s);
            return nullptr;
        }
        // Moves a switch as a message from the panel would: the value goes to the systems, which
        // pass it on by the address in the message, so the routing is exercised as well.
        void set(const char* unitId, const char* dataTag, int value) {
            EventMessage m = addressed(unitId, dataTag);
            m.setIntValue(value);
            systems.receiveMessage(kMessageSetData, m.group, m);
        }
    };

    // Maps each entry tag of the sample to the function that creates its subsystem. A new kind of
    // entry in the sample needs a line here. As the first member it is in place before the others
    // and removed after them.
    ScopedSubsystemRegistry registry{
        {"dpnd", &newObjectAs<CSubsystem, CDependent>},       {"batt", &newObjectAs<CSubsystem, CBattery>},
        {"amps", &newObjectAs<CSubsystem, CAmmeter>},         {"volt", &newObjectAs<CSubsystem, CVoltmeter>},
        {"ngns", &newObjectAs<CSubsystem, CEngineSubsystem>}, {"rign", &newObjectAs<CSubsystem, CRotoryIgnitionSwitch>},
        {"elvr", &newObjectAs<CSubsystem, CElevatorControl>}, {"ailr", &newObjectAs<CSubsystem, CAileronControl>},
        {"rudr", &newObjectAs<CSubsystem, CRudderControl>},   {"etrm", &newObjectAs<CSubsystem, CElevatorTrimControl>},
        {"flap", &newObjectAs<CSubsystem, CFlapControl>},     {"THRO", &newObjectAs<CSubsystem, CThrottleControl>},
        {"MIXT", &newObjectAs<CSubsystem, CMixtureControl>},  {"PRIM", &newObjectAs<CSubsystem, CPrimeControl>},
        {"CARB", &newObjectAs<CSubsystem, CEngineAntiIce>},   {"lsst", &newObjectAs<CSubsystem, CLightSettingState>},
        {"airS", &newObjectAs<CSubsystem, CAirSubsystem>},    {"navg", &newObjectAs<CSubsystem, CNavigationGage>},
        {"brak", &newObjectAs<CSubsystem, CBrakeControl>},    {"ster", &newObjectAs<CSubsystem, CSteeringControl>},
        // The radios live above this library; their entries here hold only what every dependent reads.
        {"comm", &radioStandIn<'c', 'o', 'm', 'm'>}, {"navi", &radioStandIn<'n', 'a', 'v', 'i'>},
        {"adfr", &radioStandIn<'a', 'd', 'f', 'r'>}, {"xpdr", &radioStandIn<'x', 'p', 'd', 'r'>},
        {"adio", &radioStandIn<'a', 'd', 'i', 'o'>}, {"K140", &radioStandIn<'K', '1', '4', '0'>},
        {"ka14", &radioStandIn<'k', 'a', '1', '4'>}, {"kx15", &radioStandIn<'k', 'x', '1', '5'>},
        {"dmep", &newObjectAs<CSubsystem, DmePanelStandIn>}, {"gpsr", &newObjectAs<CSubsystem, GpsStandIn>},
        {"bulb", &newObjectAs<CSubsystem, CExteriorLight>},   {"stal", &newObjectAs<CSubsystem, CStallWarning>},
        {"pnup", &newObjectAs<CSubsystem, CPneuPump>},        {"vaci", &newObjectAs<CSubsystem, CVacuumIndicator>},
        {"ATTI", &newObjectAs<CSubsystem, CAttitudeIndicator>}, {"GYRO", &newObjectAs<CSubsystem, CDirectionalGyro>},
        {"ALTI", &newObjectAs<CSubsystem, CAltimeter>},       {"SPED", &newObjectAs<CSubsystem, CAirspeedIndicator>},
        {"VSI_", &newObjectAs<CSubsystem, CVerticalSpeedIndicator>},
        {"phsw", &newObjectAs<CSubsystem, CPitotHeatControl>},
        {"TURN", &newObjectAs<CSubsystem, CTurnCoordinater>}, {"mcmp", &newObjectAs<CSubsystem, CMagneticCompass>},
        {"TACH", &newObjectAs<CSubsystem, CTachometer>},      {"oilT", &newObjectAs<CSubsystem, COilTemperatureGage>},
        {"oilP", &newObjectAs<CSubsystem, COilPressureGage>},
        {"eEGT", &newObjectAs<CSubsystem, CExhaustGasTemperatureGage>},
        {"hobs", &newObjectAs<CSubsystem, CHobbsMeter>},      {"takt", &newObjectAs<CSubsystem, CTachTimer>},
        {"natr", &newObjectAs<CSubsystem, CAlternator>},      {"fsrc", &newObjectAs<CSubsystem, CFuelSource>},
        {"fgag", &newObjectAs<CSubsystem, CFuelGage>},        {"fflw", &newObjectAs<CSubsystem, CFuelflowGage>},
        {"ftnk", &newObjectAs<CSubsystem, CFuelTank>},        {"annr", &newObjectAs<CSubsystem, CAnnunciator>},
        {"anlt", &newObjectAs<CSubsystem, CAnnunciatorLight>}, {"doat", &newObjectAs<CSubsystem, CDigitalClockOATSystem>},
        {"elts", &newObjectAs<CSubsystem, CEmergencyLocator>}};
    TrainerLink link;
    // One engine, which is number 1 through getEngine() and index 0 in the engines array.
    CTestEngineManager engines{1};
    CTestBrakes wheels;
    CPortManager ports;
};

TEST_F(SampleTest, AWrittenCopyComparesEqual) {
    const std::string text = sampleText();
    ASSERT_FALSE(text.empty());
    // Read without a vehicle and without connecting, as reading and writing the description need
    // neither.
    CSystems systems(makeTag("plan"));
    readText(systems, text, "sveh");
    CMemoryStream out(1u << 16, "sveh", 1, CStream::kTextMode);
    systems.writeTo(out, nullptr, nullptr);
    // The autopilot panel's stand-in keeps only what every dependent writes; the panel's own
    // tags go back unchanged through the panel itself (the program's tests).
    std::string expected = text;
    // Finds the panel's entry by its id; the next two searches start there so as not to hit the
    // same tags in an earlier entry.
    const std::size_t panel = expected.find("\tK140 appl.");
    ASSERT_NE(panel, std::string::npos);
    const std::size_t own = expected.find("\t\t<hMod>", panel);
    const std::size_t end = expected.find("\n\t<endo>", panel);
    // If the panel had no such tag, the search would run on into a later entry or find nothing; in
    // both cases the position would not lie before this entry's end.
    ASSERT_LT(own, end);
    // Cuts from the first of the panel's own tags through the line feed before the closing tag, so
    // the closing tag moves up to follow the last common line.
    expected.erase(own, end + 1 - own);
    // A light setting keeps its level and its switch in situations only: the description's are
    // read, not written.
    std::size_t level = expected.find("\t\t<levl> ---- light level ----\n");
    ASSERT_NE(level, std::string::npos);
    // Each pass removes two lines, the tag and the value below it: the inner search finds the end
    // of the first and the outer one the end of the second. The next search starts at the same
    // position, because the following text has moved up to it.
    for (; level != std::string::npos; level = expected.find("\t\t<levl> ---- light level ----\n", level))
        expected.erase(level, expected.find('\n', expected.find('\n', level) + 1) + 1 - level);
    const std::string lightOn = "\t\t<stat> ---- light ON ----\n";
    // Here the tag has no value line, so its own length is all that goes.
    for (std::size_t on = expected.find(lightOn); on != std::string::npos; on = expected.find(lightOn, on))
        expected.erase(on, lightOn.size());
    // The vacuum pump and the instruments it drives write only what every dependent writes:
    // neither the pump's figures nor the pump messages go back into a description.
    std::string written(out.getData(), out.tell());
    // Removes one subsystem's entry, from its heading up to the next heading. A failed assertion
    // leaves only this lambda, and the comparison at the end still runs.
    const auto dropEntry = [](std::string& from, const char* head) {
        const std::size_t start = from.find(std::string("\t<subs> -- Subsystem Entry --\n\t") + head);
        ASSERT_NE(start, std::string::npos) << head;
        // Starting one character further on keeps the search from finding the heading it began
        // with.
        std::size_t end = from.find("\t<subs> -- Subsystem Entry --", start + 1);
        // The last entry has no heading after it, so the cut stops at the final closing tag, which
        // has to stay.
        if (end == std::string::npos) end = from.rfind("<endo>");
        from.erase(start, end - start);
    };
    // The receiver's stand-in does not write its link back.
    for (const char* head : {"pnup pnup.", "vaci suct.", "ATTI ATTI.", "GYRO GYRO.", "gpsr gpsr."}) {
        dropEntry(expected, head);
        // Cut from both texts, so these entries are left out of the comparison altogether instead
        // of being expected in a shorter form.
        dropEntry(written, head);
    }
    EXPECT_EQ(written, expected);
    // Searches the output as written, since the other string has lost some entries by now.
    EXPECT_EQ(std::string(out.getData(), out.tell()).find("<Lrpm>"), std::string::npos);
}

TEST_F(SampleTest, MasterPowersTheBusAndTheKeyStartsTheEngine) {
    Loaded loaded(sampleText());
    // Guards the rest of the case: an entry that was skipped or read twice would change the count.
    ASSERT_EQ(loaded.systems.subsystems().size(), 85u);
    // The bus is dead until the master closes, though the battery is charged.
    EXPECT_EQ(loaded.find("bus1")->isActive(), 0);
    loaded.set("mstr", "st8t", 1);
    link.step = 0.1;
    loaded.systems.update();
    // The alternator starts switched on and finds its engine stopped at its first poll.
    loaded.systems.update();
    EXPECT_EQ(loaded.find("natr")->getState(), 0);
    EXPECT_EQ(loaded.find("bus1")->isActive(), 1);
    EXPECT_EQ(loaded.find("bus1")->getVoltage(), 24.0f);  // the battery's 24.6 V in whole volts
    EXPECT_EQ(loaded.find("navl")->getVoltage(), 24.0f);
    // The sum is 12 + 8 + 1 + 0.5 = 21.5 A, all of it drawn from the battery because the
    // alternator has dropped out.
    EXPECT_FLOAT_EQ(loaded.find("batt")->getDependentLoad(), 21.5f);  // lights 12 A, radios 8 A, GPS 1 A, DME 0.5 A
    loaded.systems.update();
    EXPECT_FLOAT_EQ(loaded.find("volt")->getIndication(), 24.0f);
    EXPECT_FLOAT_EQ(loaded.find("amps")->getIndication(), -21.5f);  // discharging

    loaded.set("ignS", "igns", CRotoryIgnitionSwitch::kStart);
    EXPECT_EQ(engines.getEngine(1)->getStarter(), 1);
    // Both ignition circuits must be on while the key is at START; each reports 1, so the sum is
    // 2.
    EXPECT_EQ(engines.getEngine(1)->getIgnition(1) + engines.getEngine(1)->getIgnition(2), 2);
    loaded.systems.update();
    // 21.5 A from before plus the starter's 50 A.
    EXPECT_FLOAT_EQ(loaded.find("batt")->getDependentLoad(), 71.5f);  // the starter's 50 A too

    // The message carries the engine's state, not a speed. It tells the systems that the engine
    // runs, which is what lets the key go back.
    EventMessage rpm = addressed("eng1", "ests");
    rpm.setIntValue(CEngineLink::kRunning);
    loaded.systems.receiveMessage(kMessageSetData, rpm.group, rpm);
    loaded.systems.update();
    // The key leaves START by itself on the update after the engine is reported running, and the
    // starter goes off with it.
    EXPECT_EQ(loaded.find<CRotoryIgnitionSwitch>("ignS")->position(), CRotoryIgnitionSwitch::kBoth);
    EXPECT_EQ(engines.getEngine(1)->getStarter(), 0);
}

// The trainer's engine start, as `setd` `bEng` runs it: every item is answered by a subsystem
// of the trainer, the starter turns the engine until it runs, the key rests at BOTH and the
// after-start list follows.
TEST_F(SampleTest, TheEngineStartChecklistStartsTheEngine) {
    Loaded loaded(sampleText());
    std::string checklists = trainerFile("zylhawk.ckl");
    ASSERT_FALSE(checklists.empty());
    CMemoryStream in(checklists.data(), static_cast<std::uint32_t>(checklists.size()), "sveh", 0, CStream::kTextMode);
    loaded.systems.replaceChecklists(in);
    CCheckSetManager* runner = loaded.systems.checklists();
    ASSERT_NE(runner, nullptr);
    // The start and stop lists are found by these type names, so a renamed list in the file would
    // go unnoticed until a procedure needed it.
    for (const char* type : {"EngineStart", "EngineStop", "PostEngineStart"})
        EXPECT_NE(runner->findByType(type), nullptr) << type;

    // Sends the same request that starts the procedure in the program; from here on only update()
    // moves it forward.
    EventMessage start = addressed("elec", "bEng");
    start.setIntValue(1);
    loaded.systems.receiveMessage(kMessageSetData, start.group, start);
    CTestEngine& engine = engines.engines[0];
    link.step = 0.05;
    double cranked = 0.0;
    double runsAt = -1.0;
    // At most 400 frames of 0.05 s, which is 20 s; the loop ends early once the engine runs.
    for (int frame = 1; frame <= 400 && runsAt < 0.0; ++frame) {
        loaded.systems.update();
        // The engine catches after two seconds of cranking with fuel and spark.
        if (engine.starter) cranked += link.step;
        if (cranked >= 2.0 && engine.mixture > 0.0 && engine.ignition == 3) {
            // The test engine does not start by itself, so the case changes its state, and the
            // checklist has to notice that on a later update.
            engine.state = CEngineLink::kRunning;
            runsAt = frame * link.step;
        }
    }
    ASSERT_GT(runsAt, 0.0) << "the engine ran within 20 s";
    EXPECT_DOUBLE_EQ(engine.mixture, 1.0);
    EXPECT_DOUBLE_EQ(engine.throttle, 0.1);
    // A further 10 s of simulated time for the list that follows the start. The checks below hold
    // only once it has finished.
    for (int frame = 0; frame < 200; ++frame) loaded.systems.update();
    // Three strokes adding up to 1.5 make 0.5 for each.
    EXPECT_DOUBLE_EQ(engine.primer, 1.5) << "three strokes";
    EXPECT_EQ(loaded.find<CRotoryIgnitionSwitch>("ignS")->position(), CRotoryIgnitionSwitch::kBoth);
    EXPECT_EQ(engine.starter, 0);
    EXPECT_EQ(loaded.find("mstr")->getState(), 1);
    EXPECT_EQ(loaded.find("radi")->getState(), 1) << "after the start";
    // Zero means no procedure is in progress; together with the idle runner it shows that the
    // lists ended and did not stall on an item.
    EXPECT_EQ(loaded.systems.procedureState(), 0);
    EXPECT_FALSE(runner->isRunning());

    // The stop request goes the same way as the start and has to undo it: key off, then master and
    // radios off.
    EventMessage stop = addressed("elec", "eEng");
    stop.setIntValue(1);
    loaded.systems.receiveMessage(kMessageSetData, stop.group, stop);
    for (int frame = 0; frame < 200; ++frame) loaded.systems.update();
    EXPECT_EQ(loaded.find<CRotoryIgnitionSwitch>("ignS")->position(), CRotoryIgnitionSwitch::kOff);
    EXPECT_EQ(loaded.find("mstr")->getState(), 0);
    EXPECT_EQ(loaded.find("radi")->getState(), 0);

    // Covers the items of every list in the file, including lists that were not run above. An item
    // without a message has nobody to answer it and is passed over; for the others a missing
    // responder means the address matches no subsystem.
    for (const CCheckSet* set : runner->sets())
        for (const CCheck* item : set->items())
            if (item->message->dataType != msgtype::none) {
                EXPECT_NE(item->message->responder, nullptr) << set->type.text() << ": " << item->name.text();
            }
}

TEST_F(SampleTest, TheFailureSetsRead) {
    std::string failures = trainerFile("zylhawk.fal");
    CFailureSetManager runner;
    CMemoryStream in(failures.data(), static_cast<std::uint32_t>(failures.size()), "sveh", 0, CStream::kTextMode);
    runner.readFrom(in, 1);
    ASSERT_EQ(runner.sets().size(), 2u);
    // Each row ties a failure set to the unit and the data tag that its single item must address.
    const struct {
        const char* type;
        const char* group;
        const char* dataTag;
    } expected[] = {{"VacuumPump", "pnup", "fail"}, {"StaticPort", "sssw", "st8t"}};
    for (const auto& e : expected) {
        const CCheckSet* set = runner.findByType(e.type);
        ASSERT_NE(set, nullptr) << e.type;
        ASSERT_EQ(set->items().size(), 1u);
        EXPECT_EQ(set->items()[0]->message->group, makeTag(e.group));
        // The address part comes back signed while the tag is not, so the cast puts both on one
        // type before comparing.
        EXPECT_EQ(set->items()[0]->message->addressPart(kAddressDataTag), static_cast<std::int32_t>(makeTag(e.dataTag)));
    }
}

// The exterior lights burn while their panel switch is on and the master powers the bus; the
// landing light starts off; the beacon switch runs the wingtip strobes too.
TEST_F(SampleTest, TheExteriorLightsFollowTheirSwitchesAndTheMaster) {
    for (const char* id : {"NAVL", "NAVR", "NAVT", "BCON", "STBL", "STBR", "LAND"})
        link.lights.addLight(id, new CVehicleLight);
    Loaded loaded(sampleText());
    // Gives one digit for each light in the order of the list: three navigation lights, beacon,
    // two strobes, landing light. "1111110" thus means everything but the landing light.
    auto lit = [&] {
        std::string text;
        for (const char* id : {"NAVL", "NAVR", "NAVT", "BCON", "STBL", "STBR", "LAND"})
            text += link.lights.findLight(id)->isOn() ? '1' : '0';
        return text;
    };
    EXPECT_EQ(lit(), "0000000");
    // No update() runs in this case: each message has to reach the lights at once.
    loaded.set("mstr", "st8t", 1);
    EXPECT_EQ(lit(), "1111110");
    loaded.set("lndl", "st8t", 1);
    loaded.set("bcon", "st8t", 0);
    // Turning the beacon off takes digits four to six with it, as its switch also feeds the
    // strobes, while the landing light comes on.
    EXPECT_EQ(lit(), "1110001");
    loaded.set("navl", "st8t", 0);
    EXPECT_EQ(lit(), "0000001");
    loaded.set("mstr", "st8t", 0);
    // The landing light's switch is still on here, so it goes dark only because the master has cut
    // the bus.
    EXPECT_EQ(lit(), "0000000");
}

TEST_F(SampleTest, ASavedSituationRestoresChargeSwitchesAndKey) {
    std::string saved;
    {
        // The first vehicle lives in a block of its own and is gone before the second is loaded,
        // so only the saved text can carry the values across.
        Loaded loaded(sampleText());
        loaded.set("mstr", "st8t", 1);
        loaded.set("ignS", "igns", CRotoryIgnitionSwitch::kBoth);
        loaded.find<CBattery>("batt")->setCharge(0.8f);
        // The "levl" type makes the systems write their changeable state; the description has to
        // come from the sample again.
        CMemoryStream out(1u << 16, "levl", 1, CStream::kTextMode);
        loaded.systems.writeTo(out, nullptr, nullptr);
        saved.assign(out.getData(), out.tell());
    }
    // The sample is read and connected first, and the saved values are then laid over the
    // subsystems it created.
    Loaded restored(sampleText());
    readText(restored.systems, saved, "levl");
    EXPECT_FLOAT_EQ(restored.find<CBattery>("batt")->getCharge(), 0.8f);
    EXPECT_EQ(restored.find("mstr")->getState(), 1);
    EXPECT_EQ(restored.find<CRotoryIgnitionSwitch>("ignS")->position(), CRotoryIgnitionSwitch::kBoth);
}

TEST(ConversionPolynomialTest, MeterReadingsPassThroughThePolynomial) {
    CVoltmeter meter;
    // Coefficients start with the constant term: 0 and 2 stand for 0 + 2x, which turns 12 into 24
    // and, in the copy below, 3 into 6.
    readText(meter, "<cvrt>\n<bgno>\n<coef>\n0 2\n<endo>\n<endo>\n");
    EXPECT_EQ(meter.convert(12.0), 24.0);
    std::unique_ptr<CVoltmeter> copy(meter.clone());
    // The copy must bring its own polynomial along; without one the reading would not be doubled.
    EXPECT_EQ(copy->convert(3.0), 6.0);
    EXPECT_NE(bodyText(meter).find("<cvrt> -- Conversion Polynomial --"), std::string::npos);
}

}  // namespace
