/*
 * Drives the gauge through text and messages and checks the course it keeps. Units are given their
 * id by readText, since a message is taken only when its address fits. The step tables run against
 * one gauge in order, so an expected answer can depend on the rows before it. The last test sends
 * the course through the written body and back into a second gauge.
 */
#include "core/subsystems/navigationgage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

// What the course deviation indicator sends: 'obs_' to the unit, hardware GAUGE.
EventMessage obsMessage(const char* unitId, const char* action, std::int32_t value) {
    EventMessage m = addressed(unitId, "obs_", 6);
    // An action of 0 makes the gauge take the value instead of stepping.
    m.action = action ? makeTag(action) : 0;
    m.setIntValue(value);
    return m;
}

TEST(NavigationGage, SetsStepsAndAnswersItsCourseWithinACircle) {
    CNavigationGage gage;
    readText(gage, "<bgno>\n<unId>\nnav1\n<endo>\n");
    struct Step {
        std::uint32_t id;
        const char* action;
        std::int32_t value, answer;
    };
    // The rows build on each other: 45 is set, read back and stepped to 46. From 359 a step up
    // gives 0 and a step down returns to 359. 725 is two turns and 5, and -30 is 360 - 30 = 330.
    for (const Step& s : {Step{kMessageSetData, nullptr, 45, 45}, Step{kMessageGetData, nullptr, 0, 45},
                          Step{kMessageSetData, "incr", 0, 46}, Step{kMessageSetData, nullptr, 359, 359},
                          Step{kMessageSetData, "incr", 0, 0}, Step{kMessageSetData, "decr", 0, 359},
                          Step{kMessageSetData, nullptr, 725, 5}, Step{kMessageSetData, nullptr, -30, 330}}) {
        EventMessage m = obsMessage("nav1", s.action, s.value);
        ASSERT_EQ(gage.receiveMessage(s.id, m.group, m), 1);
        EXPECT_EQ(m.intValue(), s.answer) << s.value;
        EXPECT_EQ(m.responder, static_cast<CEventHandler*>(&gage));
        EXPECT_EQ(gage.obsHeading(), s.answer);
    }
}

TEST(NavigationGage, LeavesMessagesOfOtherUnitsAndCopiesItsCourse) {
    CNavigationGage gage;
    readText(gage, "<bgno>\n<unId>\nnav1\n<uNum>\n1\n<endo>\n");
    gage.setObsHeading(120);
    // The first message names another unit, the second the right unit with another hardware
    // number. Both must come back as 0, not taken, and leave 120 in place.
    for (EventMessage m : {obsMessage("nav2", nullptr, 10), addressed("nav1", "obs_", 9)}) {
        m.setIntValue(10);
        EXPECT_EQ(gage.receiveMessage(kMessageSetData, m.group, m), 0);
    }
    EXPECT_EQ(gage.obsHeading(), 120);
    const std::unique_ptr<CNavigationGage> copy(gage.clone());
    EXPECT_EQ(copy->obsHeading(), 120);
    EXPECT_EQ(copy->unitId(), makeTag("nav1"));
}

TEST(NavigationGage, AnswersEachCourseTagAndWrapsIntoACircle) {
    CNavigationGage gage;
    readText(gage, "<bgno>\n<unId>\nnav1\n<endo>\n");
    struct Step {
        std::uint32_t id;
        const char* dataTag;  // none: data tag 0
        std::int32_t value, answer;
    };
    // The 77 sent with 'incr' and 'decr' must be ignored: from 0 'decr' gives 359, and 'incr' then
    // gives 0 again.
    for (const Step& s : {Step{kMessageSetData, "_obs", -10, 350}, Step{kMessageGetData, nullptr, 0, 350},
                          Step{kMessageSetData, "_obs", 360, 0}, Step{kMessageSetData, "decr", 77, 359},
                          Step{kMessageSetData, "incr", 77, 0}, Step{kMessageSetData, "_obs", 725, 5},
                          Step{kMessageGetData, "_obs", 0, 5}, Step{kMessageGetData, "obs_", 0, 5}}) {
        EventMessage m = addressed("nav1", s.dataTag ? s.dataTag : "_obs", 6);
        // The helper is given a tag text in any case, so the data tag is cleared afterwards to get
        // the 0 case.
        if (!s.dataTag) m.setAddressPart(kAddressDataTag, 0);
        m.setIntValue(s.value);
        ASSERT_EQ(gage.receiveMessage(s.id, m.group, m), 1) << (s.dataTag ? s.dataTag : "0");
        EXPECT_EQ(m.intValue(), s.answer) << s.value;
        EXPECT_EQ(gage.obsHeading(), s.answer);
    }
    // The address fits, but the id is neither 'getd' nor 'setd', so the message falls through to
    // the base, which answers 0.
    EventMessage unknown = addressed("nav1", "_obs", 6);
    EXPECT_EQ(gage.receiveMessage(makeTag("chan"), unknown.group, unknown), 0);
}

TEST(NavigationGage, KeepsItsCourseInASituationOnly) {
    CNavigationGage gage;
    // 0 is also the default course; it must still be written to a situation.
    gage.setObsHeading(0);
    const std::string vehicle = bodyText(gage, "sveh");
    EXPECT_EQ(vehicle.find("obs_"), std::string::npos);
    const std::string saved = bodyText(gage, "levl");
    EXPECT_NE(saved.find("<obs_>"), std::string::npos) << "also at 0";
    EXPECT_NE(saved.find("---- OBS Heading ----"), std::string::npos);
    gage.setObsHeading(212);
    CNavigationGage again;
    // The body is written without its enclosing tags, so they are added here for reading.
    readText(again, "<bgno>\n" + bodyText(gage, "levl") + "<endo>\n", "levl");
    EXPECT_EQ(again.obsHeading(), 212);
}

}  // namespace
