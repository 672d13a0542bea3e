/*
 * Drives the engine gauges and hour meters with made-up engine values and checks what they
 * indicate, count, answer and save. A rig builds one gauge from its creator, reads its
 * description, puts it on a test vehicle and connects it with two fake engines reached through the
 * engine link. The tests then write an engine's fields, poll with a chosen step and read the
 * result, directly or from a message reply. An indication follows the engine at the next poll, so
 * the order write, poll, read matters; some data tags read the engine without a poll.
 */
#include "core/subsystems/enginegauges.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/enginelink.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

// An engine whose every gauge quantity the test sets.
class GaugeTestEngine : public CEngineLink {
public:
    double getRpm() const override { return rpm; }
    double getN1() const override { return n1; }
    double getN2() const override { return n2; }
    double getTorque() const override { return torque; }
    double getOilPressure() const override { return oilPressure; }
    double getOilTemperature() const override { return oilTemperature; }
    double getEgt() const override { return egt; }
    double getCht() const override { return cht; }
    double getItt() const override { return itt; }
    double getManifoldPressure() const override { return manifold; }

    // All start at 0, so a gauge that reads a different quantity or a different engine from the
    // one a test has set shows 0.
    double rpm = 0.0, n1 = 0.0, n2 = 0.0, torque = 0.0, oilPressure = 0.0, oilTemperature = 0.0, egt = 0.0, cht = 0.0,
           itt = 0.0, manifold = 0.0;
};

// Engine numbers start at 1: number 2 gives engines[1], while 0 and 3 give null. The running and
// stopped answers are fixed and do not follow the rpm a test sets. The const_cast is needed
// because the interface returns a modifiable engine from a const method.
class GaugeTestEngines : public CEngineManagerLink {
public:
    CEngineLink* getEngine(std::int32_t n) const override {
        return n >= 1 && n <= 2 ? const_cast<GaugeTestEngine*>(&engines[n - 1]) : nullptr;
    }
    std::int32_t getEngineCount() const override { return 2; }
    void startAllAtOnce() override {}
    bool allEnginesRunning() const override { return false; }
    bool allEnginesStopped() const override { return true; }
    bool noEngineRunning() const override { return true; }
    GaugeTestEngine engines[2];
};

// A gauge made by its tag's creator, read from a description, on a vehicle with two engines.
struct GaugeRig {
    GaugeRig(InstanceCreator creator, const std::string& description = "") {
        // creatorOf() makes its creators with CSubsystem as the base type, so the result is taken
        // as a CSubsystem first. The dynamic_cast then gives null if the object is not an engine
        // subsystem.
        gauge.reset(dynamic_cast<CEngineSubsystem*>(static_cast<CSubsystem*>(creator())));
        // The engines are in the link before the gauge is prepared and connected, so a lookup in
        // any of those steps finds them.
        link.engines = &engines;
        // The end tag is added here, so descriptions hold just their own tags. An empty one reads
        // nothing and leaves the constructor's defaults.
        if (!description.empty()) readText(*gauge, description + "<endo>\n");
        gauge->setOwner(&vehicle);
        gauge->prepareMessages();
        gauge->connect();
        gauge->updateActivity();
    }
    GaugeTestEngine& engine(int n = 1) { return engines.engines[n - 1]; }
    // Addresses the message to the gauge's own unit id, with the other address words left open at
    // 0 unless a test fills them in. The reply is written into the message, which is returned,
    // while the handler's result goes to last.
    EventMessage send(std::uint32_t id, const char* dataTag, double value = 0.0, std::int32_t engineWord = 0,
                      std::int32_t unit = 0, std::int32_t hardwareWord = 0) {
        char unitId[5];
        gauge->getUnitIdText(unitId);
        EventMessage m = addressed(unitId, dataTag, hardwareWord, unit);
        m.setAddressPart(kAddressEngine, engineWord);
        m.setRealValue(value);
        last = gauge->receiveMessage(id, m.group, m);
        return m;
    }
    // The message starts with the value 0, so a reply of 0 may also mean that nobody answered;
    // last tells the two apart.
    double get(const char* dataTag) { return send(kMessageGetData, dataTag).realValue(); }
    void poll(float seconds) {
        float step = seconds;
        gauge->poll(step);
    }

    // Members are destroyed in reverse order, so the gauge goes before the vehicle that owns it
    // and the engines it reads. Keep it declared after them.
    ScopedTestVehicleLink link;
    GaugeTestEngines engines;
    CTestVehicle vehicle;
    std::unique_ptr<CEngineSubsystem> gauge;
    int last = 0;
};

// Gives the creator function for T as a plain value, so the case tables can hold gauges of
// different classes.
template <class T>
InstanceCreator creatorOf() {
    return &newObjectAs<CSubsystem, T>;
}

TEST(EngineGauges, EachGaugeShowsItsEngineQuantity) {
    const struct {
        const char* tag;
        InstanceCreator creator;
        double GaugeTestEngine::*quantity;
        const char* description;
        double engineValue;
        double shown;
    } cases[] = {
        {"TACH", creatorOf<CTachometer>(), &GaugeTestEngine::rpm, "", 2400.0, 2400.0},
        {"_N1_", creatorOf<CN1Tachometer>(), &GaugeTestEngine::n1, "", 92.0, 92.0},
        {"_N2_", creatorOf<CN2Tachometer>(), &GaugeTestEngine::n2, "", 97.0, 97.0},
        {"torq", creatorOf<CTorqueMeter>(), &GaugeTestEngine::torque, "", 1300.0, 1300.0},
        {"oilP", creatorOf<COilPressureGage>(), &GaugeTestEngine::oilPressure, "", 62.0, 62.0},
        {"oilT", creatorOf<COilTemperatureGage>(), &GaugeTestEngine::oilTemperature, "", 212.0, 212.0},
        {"oilT", creatorOf<COilTemperatureGage>(), &GaugeTestEngine::oilTemperature, "<degC>\n", 212.0, 100.0},
        {"eEGT", creatorOf<CExhaustGasTemperatureGage>(), &GaugeTestEngine::egt, "<degC>\n", 1400.0, 760.0},
        {"eCHT", creatorOf<CCylinderHeadTemperatureGage>(), &GaugeTestEngine::cht, "", 380.0, 380.0},
        {"eITT", creatorOf<CInterturbineTemperatureGage>(), &GaugeTestEngine::itt, "", 1300.0, 1300.0},
        // the manifold pressure is not a temperature: no conversion
        {"eMAP", creatorOf<CManifoldPressureGage>(), &GaugeTestEngine::manifold, "<degC>\n", 24.0, 24.0},
        // bound to engine 2, engine 1's value does not count
        {"TACH", creatorOf<CTachometer>(), &GaugeTestEngine::rpm, "<eNum>\n2\n", 2400.0, 0.0},
    };
    for (const auto& c : cases) {
        GaugeRig rig(c.creator, c.description);
        EXPECT_EQ(rig.gauge->classTag(), makeTag(c.tag));
        EXPECT_EQ(rig.gauge->getHardware(), hardware::GAUGE);
        // The value goes to engine 1 in each case through the member pointer. That is why the last
        // case, bound to engine 2, expects 0.
        rig.engine().*c.quantity = c.engineValue;
        // No case sets a lag, so a single short step brings the indication all the way. The
        // Celsius cases work out as (212 - 32) * 5 / 9 = 100 and (1400 - 32) * 5 / 9 = 760.
        rig.poll(0.1f);
        EXPECT_NEAR(rig.gauge->getIndication(), c.shown, 1e-3) << c.tag << ' ' << c.description;
        EXPECT_NEAR(rig.send(kMessageGetData, "Indn").realValue(), c.shown, 1e-3) << c.tag;
    }
}

// The part of the gap closed in a step is timK times the seconds. From 0 toward 2100 half the gap
// gives 1050; with the power off, half the way from 1050 to 100 gives 575. The off value is
// therefore approached with the same lag and not jumped to.
TEST(EngineGauges, AnUnpoweredGaugeLagsTowardItsOffValue) {
    GaugeRig rig(creatorOf<CTachometer>(), "<timK>\n0.5\n<offV>\n100\n");
    rig.engine().rpm = 2100.0;
    rig.poll(1.0f);
    EXPECT_FLOAT_EQ(rig.gauge->getIndication(), 1050.0f);
    rig.gauge->setState(0);
    rig.poll(1.0f);
    EXPECT_FLOAT_EQ(rig.gauge->getIndication(), 575.0f);
}

// A word of 0 leaves the address open; an engine word of 2 misses a gauge on engine 1, and a unit
// word of 7 or 9 misses unit 1. The tachometer needs both to fit, the oil gauges just the engine,
// the hour meters neither.
TEST(EngineGauges, EachClassComparesItsOwnAddressWords) {
    const struct {
        InstanceCreator creator;
        const char* dataTag;
        std::int32_t engineWord;
        std::int32_t unit;
        int answered;
    } cases[] = {
        {creatorOf<CTachometer>(), "Indn", 2, 0, 0},         {creatorOf<CTachometer>(), "rpmn", 0, 7, 0},
        {creatorOf<CTachometer>(), "rpmn", 1, 1, 1},         {creatorOf<COilPressureGage>(), "oilP", 2, 0, 0},
        {creatorOf<COilPressureGage>(), "oilP", 1, 7, 1},  // the unit word is not compared
        {creatorOf<COilTemperatureGage>(), "xxxx", 2, 0, 0}, {creatorOf<COilTemperatureGage>(), "xxxx", 0, 9, 1},
        {creatorOf<CHobbsMeter>(), "xxxx", 2, 9, 1},  // neither unit nor engine
        {creatorOf<CTachTimer>(), "xxxx", 2, 9, 1},
    };
    for (const auto& c : cases) {
        GaugeRig rig(c.creator);
        rig.send(kMessageGetData, c.dataTag, 0.0, c.engineWord, c.unit);
        EXPECT_EQ(rig.last, c.answered) << c.dataTag << ' ' << c.engineWord << ' ' << c.unit;
    }
    GaugeRig meter(creatorOf<CHobbsMeter>());
    meter.send(kMessageGetData, "xxxx", 0.0, 0, 0, hardware::SWITCH);  // the hardware word always counts
    EXPECT_EQ(meter.last, 0);
}

TEST(Tachometer, AnswersTheEngineNumbersRpmOnlyForItsOwnEngine) {
    GaugeRig rig(creatorOf<CTachometer>(), "<eNum>\n2\n");
    // The two speeds differ, so an answer from the wrong engine would show as 900. No poll has
    // run, which means that the replies come from the engine and not from the indication.
    rig.engine(2).rpm = 1800.0;
    rig.engine(1).rpm = 900.0;
    EXPECT_EQ(rig.get("rpmn"), 1800.0);
    EXPECT_EQ(rig.get("rpm2"), 1800.0);
    // rpm1 is engine 1's to answer: this tachometer passes it on, to the dependent's state.
    EXPECT_EQ(rig.send(kMessageGetData, "rpm1").realValue(), 1.0);
}

TEST(N1Tachometer, TheReferenceIsHeldWithinItsLimitsAndSaved) {
    GaugeRig rig(creatorOf<CN1Tachometer>());
    const struct {
        double sent;
        double stored;
    } cases[] = {{130.0, 120.0}, {5.0, 10.0}, {95.5, 95.5}};
    // Checked twice: the reply to the set already carries the clamped value, and a separate get
    // shows that it was stored.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(static_cast<float>(rig.send(kMessageSetData, "refr", c.sent).realValue()),
                        static_cast<float>(c.stored));
        EXPECT_FLOAT_EQ(static_cast<float>(rig.get("refr")), static_cast<float>(c.stored));
    }
    // The new maximum lies below the stored 95.5 on purpose. The setting is not clamped again,
    // neither now nor when the saved text is read, so the copy below holds 95.5 with a maximum of
    // 90.
    rig.send(kMessageSetData, "rmax", 90.0);
    rig.engine().n1 = 88.0;
    // Answered without a poll, straight from the engine.
    EXPECT_EQ(rig.get("true"), 88.0);
    // Saving and reading back have to use the same third argument, levl.
    const std::string saved = bodyText(*rig.gauge, "levl");
    GaugeRig copy(creatorOf<CN1Tachometer>());
    readText(*copy.gauge, saved + "<endo>\n", "levl");
    auto* n1 = dynamic_cast<CN1Tachometer*>(copy.gauge.get());
    EXPECT_FLOAT_EQ(n1->referenceSetting(), 95.5f);
    EXPECT_FLOAT_EQ(n1->referenceMax(), 90.0f);
}

TEST(OilPressureGage, WarnsTheStepTheIndicationFallsBelowTheLimit) {
    GaugeRig rig(creatorOf<COilPressureGage>(), "<lowP>\n20\n<timK>\n0.5\n");
    auto* gage = dynamic_cast<COilPressureGage*>(rig.gauge.get());
    EXPECT_EQ(gage->lowPressureAnnouncer().tag(), makeTag("loOP"));
    rig.engine().oilPressure = 60.0;
    // Two seconds at 0.5 close the whole gap, so the indication starts from the full 60 psi. Each
    // later one second step halves it: 30 is still above the limit of 20, and 15 is below it.
    rig.poll(2.0f);
    EXPECT_EQ(gage->lowPressureAnnouncer().getValue(), 0);
    rig.engine().oilPressure = 0.0;
    rig.poll(1.0f);  // 30 psi
    EXPECT_EQ(gage->lowPressureAnnouncer().getValue(), 0);
    EXPECT_EQ(rig.send(kMessageGetData, "loOP").intValue(), 0);
    rig.poll(1.0f);  // 15 psi
    EXPECT_EQ(gage->lowPressureAnnouncer().getValue(), 1);
    EXPECT_EQ(rig.send(kMessageGetData, "loOP").intValue(), 1);

    GaugeRig noLimit(creatorOf<COilPressureGage>());
    // The indication is 0 here, the lowest the engine gives, and still no warning comes because
    // the limit is 0 as well.
    noLimit.poll(1.0f);
    EXPECT_EQ(dynamic_cast<COilPressureGage*>(noLimit.gauge.get())->lowPressureAnnouncer().getValue(), 0);
    EXPECT_NE(bodyText(*rig.gauge).find("<lowP>"), std::string::npos);
    EXPECT_EQ(bodyText(*noLimit.gauge).find("<lowP>"), std::string::npos);
}

// The 1 RPM cases show that a barely moving engine does not count. For the tach timer the ratio
// alone would give 1 / 2400, about 0.0004 hours, which is more than the tolerance of 0.0001.
TEST(HourMeters, CountRunningTimeAndTheTachTimerScalesItByRpm) {
    const struct {
        InstanceCreator creator;
        const char* description;
        double rpm;
        double hoursPerHour;
    } cases[] = {
        {creatorOf<CHobbsMeter>(), "", 700.0, 1.0},
        {creatorOf<CHobbsMeter>(), "", 1.0, 0.0},
        {creatorOf<CTachTimer>(), "", 1200.0, 0.5},
        {creatorOf<CTachTimer>(), "", 1.0, 0.0},
        {creatorOf<CTachTimer>(), "<rpmK>\n1200\n", 1200.0, 1.0},
        {creatorOf<CTachTimer>(), "<rpmK>\n0\n", 1200.0, 0.5},  // a scale of 0 is not taken
    };
    for (const auto& c : cases) {
        GaugeRig rig(c.creator, c.description);
        EXPECT_FLOAT_EQ(rig.gauge->updatePeriod(), 60.0f);
        rig.engine().rpm = c.rpm;
        // Sixty steps of 60 seconds make one hour, so the hours read afterwards equal the rate:
        // 1200 / 2400 = 0.5, or 1200 / 1200 = 1 with the scale changed.
        for (int minute = 0; minute < 60; ++minute) rig.poll(60.0f);
        EXPECT_NEAR(rig.get("hour"), c.hoursPerHour, 1e-4) << c.description << ' ' << c.rpm;
    }
}

TEST(HourMeters, HoursAreSetByAnyDataTagNeverNegativeAndSaved) {
    GaugeRig rig(creatorOf<CHobbsMeter>());
    EXPECT_FLOAT_EQ(static_cast<float>(rig.send(kMessageSetData, "anyt", 1234.5).realValue()), 1234.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(rig.send(kMessageSetData, "hour", -3.0).realValue()), 0.0f);
    // 12.25 is exact in binary, so a difference after saving or cloning would not come from
    // rounding the number itself.
    rig.send(kMessageSetData, "hour", 12.25);
    GaugeRig copy(creatorOf<CHobbsMeter>());
    readText(*copy.gauge, bodyText(*rig.gauge, "levl") + "<endo>\n", "levl");
    EXPECT_FLOAT_EQ(dynamic_cast<CHobbsMeter*>(copy.gauge.get())->getHours(), 12.25f);
    // Cloned through the base pointer, so this also checks that the clone has the meter's own
    // class; otherwise the cast below would give null.
    std::unique_ptr<CSubsystem> clone(rig.gauge->clone());
    EXPECT_FLOAT_EQ(dynamic_cast<CHobbsMeter*>(clone.get())->getHours(), 12.25f);
}

}  // namespace
