/*
 * Checks the rotor subsystem against a fake manager that stores plain numbers, so a test can put a
 * value into a rotor, send a message and compare both the reply and what the rotor holds
 * afterwards. The fixture hands two rotors to the link before connecting, because connecting is
 * when the subsystem fetches them. Rotor 1 is addressed until a test changes the number.
 */
#include "core/subsystems/rotorsubsystem.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/object/eventmsg.h"
#include "core/subsystems/rotorlink.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// Rotors holding every value as written.
class CTestRotors : public CRotorManagerLink {
public:
    struct SRotor {
        // Sized by the last enumerator, so a value added after kTangentialForce needs the array to
        // follow.
        std::array<double, kTangentialForce + 1> values{};
        SVector axis{0.0, 1.0, 0.0};
    };
    explicit CTestRotors(int count) : rotors(static_cast<std::size_t>(count)) {}
    int rotorCount() const override { return static_cast<int>(rotors.size()); }
    double summedTorque() const override { return torque; }
    double rotorValue(int n, EValue which) const override { return hasRotor(n) ? at(n).values[which] : 0.0; }
    // Takes every value, even those the base class says are to be ignored, so an unwanted write by
    // the subsystem would show.
    void setRotorValue(int n, EValue which, double v) override {
        if (hasRotor(n)) at(n).values[which] = v;
    }
    SVector rotorAxis(int n) const override { return hasRotor(n) ? at(n).axis : SVector{}; }
    void setRotorAxis(int n, const SVector& axis) override {
        if (hasRotor(n)) at(n).axis = axis;
    }
    // Turns the 1-based number into an index and checks nothing, so the rotor must exist. The cast
    // lets the const readers and the writers share one accessor.
    SRotor& at(int n) const { return const_cast<SRotor&>(rotors[static_cast<std::size_t>(n - 1)]); }

    std::vector<SRotor> rotors;
    double torque = 0.0;
};

class CRotorVehicleLink : public ScopedTestVehicleLink {
public:
    // Gives the same rotors for any vehicle, and null until a test sets them.
    CRotorManagerLink* rotorManager(CSimulatedObject*) override { return rotors; }
    CRotorManagerLink* rotors = nullptr;
};

class RotorSubsystemTest : public ::testing::Test {
protected:
    RotorSubsystemTest() {
        link.rotors = &rotors;
        subsystem.setOwner(&vehicle);
        subsystem.connect();
    }
    // Expects the subsystem to answer and returns the number left in the message, also for replies
    // made as integers.
    double send(std::uint32_t id, const char* tag, double value) {
        EventMessage m = addressed("rtrs", tag);
        m.setRealValue(value);
        EXPECT_EQ(subsystem.receiveMessage(id, m.group, m), 1) << tag;
        return m.realValue();
    }
    CTestRotors::SRotor& rotor() { return rotors.at(1); }
    CTestRotors rotors{2};
    CRotorVehicleLink link;
    CTestVehicle vehicle;
    CRotorSubsystem subsystem;
};

TEST_F(RotorSubsystemTest, SpeedsAnswerInRpmAndPercentOfTheRatedSpeed) {
    rotor().values[CRotorManagerLink::kSpeed] = 40.0;
    rotor().values[CRotorManagerLink::kRatedRpm] = 400.0;
    // 40 × 60 / 2π is 381.97 rpm, which is 95.49 percent of 400.
    EXPECT_NEAR(send(kMessageGetData, "_RPM", 0.0), 381.97, 0.01);
    EXPECT_NEAR(send(kMessageGetData, "%RPM", 0.0), 95.49, 0.01);
    EXPECT_NEAR(send(kMessageSetData, "%RPM", 100.0), 100.0, 1e-4);
    EXPECT_NEAR(rotor().values[CRotorManagerLink::kSpeed], 41.89, 0.01);
    EXPECT_NEAR(send(kMessageSetData, "_RPM", 300.0), 300.0, 1e-3);
    EXPECT_NEAR(rotor().values[CRotorManagerLink::kSpeed], 31.4159, 1e-3);
    // Without a rated speed the percentage is of 1 rpm.
    rotor().values[CRotorManagerLink::kRatedRpm] = 0.0;
    // The last set left 300 rpm, and 300 × 100 / 1 is 30000.
    EXPECT_NEAR(send(kMessageGetData, "%RPM", 0.0), 30000.0, 0.1);
}

TEST_F(RotorSubsystemTest, TheTableReadsAndMovesTheRotor) {
    rotor().values[CRotorManagerLink::kTorque] = 2000.0;
    rotor().values[CRotorManagerLink::kSpeed] = 30.0;
    rotor().values[CRotorManagerLink::kBladeAngleOfAttack] = 0.1;
    rotor().values[CRotorManagerLink::kCyclicPitch] = 0.25;
    rotor().values[CRotorManagerLink::kPitchTrim] = 0.5;
    rotor().values[CRotorManagerLink::kCyclicRoll] = 0.125;
    rotor().values[CRotorManagerLink::kRollTrim] = 0.25;
    rotor().values[CRotorManagerLink::kCentred] = 1.0;
    rotor().values[CRotorManagerLink::kInducedVelocity] = 33.0;
    rotors.torque = 1500.0;
    using Case = SRealMessageCase;
    // The cases run in order on one rotor: power is read while the torque is still 2000, before
    // the last case sets 2500. 2000 × 30 / 550 gives 109.09, and 0.1 radians are 5.7296 degrees.
    const Case cases[] = {
        {kMessageGetData, "powr", 0.0, 109.09},   {kMessageSetData, "powr", 5.0, 109.09},
        {kMessageSetData, "%brk", 1.5, 1.0},      {kMessageSetData, "%brk", -2.0, 0.0},
        {kMessageSetData, "baoa", 9.0, 5.7296},   {kMessageGetData, "baoa", 0.0, 5.7296},
        {kMessageGetData, "dscP", 0.0, 0.75},     {kMessageGetData, "dscR", 0.0, 0.375},
        {kMessageGetData, "cntr", 0.0, 1.0},      {kMessageGetData, "indu", 0.0, 33.0},
        {kMessageGetData, "sumQ", 0.0, 1500.0},   {kMessageGetData, "cont", 0.0, 2.0},
        {kMessageSetData, "thru", 4000.0, 4000.0}, {kMessageSetData, "torq", 2500.0, 2500.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(send(c.id, c.dataTag, c.value), c.answer, 0.01) << c.dataTag << " " << c.value;
    EXPECT_DOUBLE_EQ(rotor().values[CRotorManagerLink::kThrust], 4000.0);
    // The set of 9 degrees was answered but not written.
    EXPECT_DOUBLE_EQ(rotor().values[CRotorManagerLink::kBladeAngleOfAttack], 0.1);
}

TEST_F(RotorSubsystemTest, AMissingRotorAnswersZeroAndTakesNoSets) {
    // With two rotors, 3 is accepted as a number but finds no rotor, so the values that follow
    // read 0.
    EXPECT_DOUBLE_EQ(send(kMessageSetData, "rNum", 3.0), 3.0);
    EXPECT_DOUBLE_EQ(send(kMessageSetData, "thru", 50.0), 0.0);
    EXPECT_DOUBLE_EQ(send(kMessageGetData, "cntr", 0.0), 0.0);
    for (const CTestRotors::SRotor& r : rotors.rotors) EXPECT_DOUBLE_EQ(r.values[CRotorManagerLink::kThrust], 0.0);
    EXPECT_DOUBLE_EQ(send(kMessageGetData, "cont", 0.0), 2.0);  // the manager still answers
    send(kMessageSetData, "rNum", 2.0);
    send(kMessageSetData, "thru", 50.0);
    EXPECT_DOUBLE_EQ(rotors.at(2).values[CRotorManagerLink::kThrust], 50.0);
    // `cont` is read only; what the table lacks is the node's.
    EventMessage count = addressed("rtrs", "cont");
    count.setIntValue(0);
    // answerRotor declines this set, so it goes on to the base class.
    subsystem.receiveMessage(kMessageSetData, count.group, count);
    EXPECT_EQ(subsystem.getState(), 0);
}

TEST_F(RotorSubsystemTest, TheAxisIsCopiedThroughTheSendersRecord) {
    SVector record(0.0, 0.0, 1.0);
    EventMessage set = addressed("rtrs", "axis");
    // The message carries the record's address, so the answer arrives in the record itself.
    set.setVoidValue(&record);
    ASSERT_EQ(subsystem.receiveMessage(kMessageSetData, set.group, set), 1);
    EXPECT_DOUBLE_EQ(rotor().axis.z, 1.0);
    // The axis is changed directly in the rotor to show that a get reads it anew and overwrites
    // the record.
    rotor().axis = SVector(1.0, 0.0, 0.0);
    EventMessage get = addressed("rtrs", "axis");
    get.setVoidValue(&record);
    ASSERT_EQ(subsystem.receiveMessage(kMessageGetData, get.group, get), 1);
    EXPECT_DOUBLE_EQ(record.x, 1.0);
    void* answer = nullptr;
    ASSERT_TRUE(get.getVoidPointer(answer));
    EXPECT_EQ(answer, &record);
    // A null address is still answered, and comes back as null.
    EventMessage none = addressed("rtrs", "axis");
    none.setVoidValue(nullptr);
    ASSERT_EQ(subsystem.receiveMessage(kMessageGetData, none.group, none), 1);
    ASSERT_TRUE(none.getVoidPointer(answer));
    EXPECT_EQ(answer, nullptr);
}

TEST(RotorSubsystem, BelongsToRotorOneAndNeedsRotors) {
    CRotorVehicleLink link;
    CTestVehicle vehicle;
    CRotorSubsystem subsystem;
    EXPECT_EQ(subsystem.rotorNumber(), 1);
    EXPECT_EQ(bodyText(subsystem, "sveh").find("rNum"), std::string::npos);
    // Number 2 is read before there is a manager and later meets one with a single rotor;
    // connecting does not compare the number with the rotor count.
    readText(subsystem, "<rNum>\n2\n<endo>\n");
    EXPECT_NE(bodyText(subsystem, "sveh").find("-- rotor number --"), std::string::npos);
    EXPECT_EQ(bodyText(subsystem, "levl").find("rNum"), std::string::npos);
    subsystem.setOwner(&vehicle);
    // The link has no rotors yet, so this connect is fatal; the one after they are set goes
    // through.
    EXPECT_FATAL(subsystem.connect(), "RotorSubsystem: No Rotor Manager");
    CTestRotors rotors(1);
    link.rotors = &rotors;
    subsystem.connect();
    // The copy is never connected, so its manager can only have come from the original.
    const std::unique_ptr<CRotorSubsystem> copy(subsystem.clone());
    EXPECT_EQ(copy->rotorNumber(), 2);
    EXPECT_EQ(copy->rotorManager(), &rotors);
}

}  // namespace
