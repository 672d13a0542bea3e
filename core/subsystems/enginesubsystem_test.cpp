/*
 * Drives a CEngineSubsystem through text, messages and connect against a test vehicle with two
 * engines, then checks both the replies and the engines' own fields. The cases cover which engine
 * a number selects, the tags with special handling, what falls through to the dependent, and what
 * is written out. The fatal stop for a vehicle without engines has its own test outside the
 * fixture, because the fixture always supplies them.
 */
#include "core/subsystems/enginesubsystem.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

// The engines are stored from index 0 but numbered from 1, so engine number 2 is twin.engines[1].
class EngineSubsystemTest : public ::testing::Test {
protected:
    EngineSubsystemTest() {
        link.engines = &twin;
        subsystem.setOwner(&vehicle);
    }
    // Follows the order the subsystem needs: the text gives the engine number, prepareMessages
    // then puts it in the message address, and connect attaches to that engine. The end tag is
    // added here, so a description holds only its own tags.
    void bind(const std::string& description) {
        readText(subsystem, description + "<endo>\n");
        subsystem.prepareMessages();
        subsystem.connect();
    }
    // Sends one message straight to the subsystem and returns it with the reply in it; the return
    // code is kept in answered. The value always travels as a real, even for integer tags such as
    // "eNum".
    EventMessage ask(std::uint32_t id, const char* dataTag, double value = 0.0) {
        EventMessage m = addressed("ngns", dataTag);
        m.setRealValue(value);
        m.dataType = id == kMessageGetData ? msgtype::real : m.dataType;
        answered = subsystem.receiveMessage(id, m.group, m);
        return m;
    }

    // Members are destroyed in reverse order, so the subsystem goes before the vehicle, the
    // engines and the link it points to.
    ScopedTestVehicleLink link;
    CTestEngineManager twin{2};
    CTestVehicle vehicle;
    CEngineSubsystem subsystem;
    int answered = 0;
};

TEST_F(EngineSubsystemTest, ValuesComeFromTheNumberedEngine) {
    bind("<eNum>\n2\n");
    twin.engines[1].throttle = 0.75;
    EXPECT_EQ(ask(kMessageGetData, "thro").realValue(), 0.75);
    EXPECT_EQ(ask(kMessageSetData, "thro", 2.0).realValue(), 1.0);  // the engine clamps
    EXPECT_EQ(twin.engines[1].throttle, 1.0);
    // The other engine is checked too, to show that the write reached only the numbered one.
    EXPECT_EQ(twin.engines[0].throttle, 0.0);
    EXPECT_EQ(subsystem.messageInfo()->addressPart(kAddressEngine), 2);
    ASSERT_EQ(twin.engines[1].attached.size(), 1u);
}

TEST_F(EngineSubsystemTest, AnEngineOutsideTheManagerAnswersZero) {
    // The text may hold a number the vehicle does not have; only setEngineNumber checks the range.
    bind("<eNum>\n3\n");
    twin.engines[0].throttle = twin.engines[1].throttle = 0.5;
    const EventMessage reply = ask(kMessageGetData, "thro");
    // The message still counts as handled: a missing engine gives the answer 0, not a refusal.
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(reply.realValue(), 0.0);
    ask(kMessageSetData, "thro", 0.3);
    EXPECT_EQ(twin.engines[0].throttle, 0.5);
}

TEST_F(EngineSubsystemTest, EngineNumberAndCount) {
    bind("");
    EXPECT_EQ(ask(kMessageGetData, "cont").intValue(), 2);
    ask(kMessageSetData, "eNum", 0);
    EXPECT_EQ(subsystem.getEngineNumber(), 0);  // 0 is taken, and answers 0 for everything
    // A nonzero rpm on engine 1 shows that number 0 does not fall back to the first engine.
    twin.engines[0].rpm = 2000.0;
    EXPECT_EQ(ask(kMessageGetData, "_RPM").realValue(), 0.0);
    ask(kMessageSetData, "eNum", 3);
    EXPECT_EQ(subsystem.getEngineNumber(), 0);  // beyond the count: kept

    // A set of the count is not an engine value: the dependent takes it as a state write.
    EventMessage count = addressed("ngns", "cont");
    count.setIntValue(0);
    ASSERT_EQ(subsystem.receiveMessage(kMessageSetData, count.group, count), 1);
    EXPECT_EQ(subsystem.getState(), 0);
}

TEST_F(EngineSubsystemTest, IgnitionAnswersElementOne) {
    bind("<uNum>\n2\n");
    EventMessage set = addressed("ngns", "igni", 0, 2);
    set.setIntValue(1);
    subsystem.receiveMessage(kMessageSetData, set.group, set);
    // The ignition word has one bit per element: element 2 alone gives 2, and adding element 1
    // below gives 1 + 2 = 3.
    EXPECT_EQ(twin.engines[0].ignition, 2);  // the unit number picks element 2
    EXPECT_EQ(set.intValue(), 0);            // the reply is element 1
    EventMessage plain = addressed("ngns", "igni");
    plain.setIntValue(1);
    subsystem.receiveMessage(kMessageSetData, plain.group, plain);
    EXPECT_EQ(twin.engines[0].ignition, 3);
}

TEST_F(EngineSubsystemTest, ThrustAxisIsCopiedThroughTheSendersRecord) {
    bind("");
    SVector record{1.0, 0.0, 0.0};
    EventMessage set = addressed("ngns", "thrV");
    set.setVoidValue(&record);
    subsystem.receiveMessage(kMessageSetData, set.group, set);
    EXPECT_EQ(twin.engines[0].axis.x, 1.0);
    // Changed behind the subsystem's back, so the get can pass only if it really overwrites the
    // record filled for the set.
    twin.engines[0].axis = SVector(0.0, 1.0, 0.0);
    EventMessage get = addressed("ngns", "thrV");
    get.setVoidValue(&record);
    subsystem.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(record.y, 1.0);
    EXPECT_EQ(get.value.pointer(), static_cast<void*>(&record));
}

TEST_F(EngineSubsystemTest, OtherTagsGetTheDependentsAddressCheck) {
    bind("<hwId>\nGAUGE\n");
    // Both messages carry the same mismatched hardware address, so the data tag alone decides the
    // different results.
    EventMessage state = addressed("ngns", "st8t", 2);  // SWITCH, not GAUGE
    EXPECT_EQ(subsystem.receiveMessage(kMessageGetData, state.group, state), 0);
    EventMessage throttle = addressed("ngns", "thro", 2);  // engine values skip that check
    EXPECT_EQ(subsystem.receiveMessage(kMessageGetData, throttle.group, throttle), 1);
}

TEST_F(EngineSubsystemTest, WritesNumberAndOptionOnlyWhenNotDefault) {
    // Neither vehicle nor connect is needed here, since writing uses only the stored number and
    // option.
    EXPECT_EQ(bodyText(subsystem, "sveh").find("eNum"), std::string::npos);
    readText(subsystem, "<eNum>\n2\n<rpmO>\n1\n<endo>\n");
    const std::string text = bodyText(subsystem, "sveh");
    EXPECT_NE(text.find("<eNum> -- engine number --\n2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<rpmO> -- Rpm Option (0=rpm, 1=N1, 2=N2) --\n1\n"), std::string::npos) << text;
    EXPECT_EQ(bodyText(subsystem, "levl").find("eNum"), std::string::npos);
}

TEST(EngineSubsystemFatalTest, AVehicleWithoutEnginesStopsAtConnect) {
    // No engines are given to this link, so the owner is found but its engine manager is not.
    ScopedTestVehicleLink link;
    CTestVehicle vehicle;
    CEngineSubsystem subsystem;
    subsystem.setOwner(&vehicle);
    EXPECT_FATAL(subsystem.connect(), "EngineSubsystem: No Engine");
}

}  // namespace
