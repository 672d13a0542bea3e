/*
 * Checks how subsystems are made from tags and how the shared base behaves, with CDependent as the
 * concrete class. Most cases feed a short description to a new node through readText and then look
 * at one result. The factory cases bring their own tag table in a ScopedSubsystemRegistry.
 */
#include "core/subsystems/subsystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

TEST(CreateSubsystemTest, MakesTheRegisteredClassAndStopsOnAbstractOrUnknownTags) {
    // A null creator marks an abstract class: its tag is in the table, yet the stop has the same
    // message as for zzzz, which is not in it.
    ScopedSubsystemRegistry registry(
        {{"dpnd", &newObjectAs<CSubsystem, CDependent>}, {"subs", nullptr}, {"anmt", nullptr}});
    std::unique_ptr<CSubsystem> made(CreateSubsystem(makeTag("dpnd")));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CDependent*>(made.get()), nullptr);
    EXPECT_EQ(made->unitId(), makeTag("dpnd"));

    EXPECT_FATAL(CreateSubsystem(makeTag("subs")), "Subsystem is not registered (subs)");
    EXPECT_FATAL(CreateSubsystem(makeTag("anmt")), "Subsystem is not registered (anmt)");
    EXPECT_FATAL(CreateSubsystem(makeTag("zzzz")), "Subsystem is not registered (zzzz)");
}

TEST(CreateSubsystemTest, AClassUnderAnotherTagIsTheWrongType) {
    // The creator under xdep makes a CDependent, whose own class tag is dpnd, so the tag is found
    // but the object does not match it.
    ScopedSubsystemRegistry registry({{"xdep", &newObjectAs<CSubsystem, CDependent>}});
    EXPECT_FATAL(CreateSubsystem(makeTag("xdep")), "CreateSubsystem: wrong system type returned");
}

TEST(ClassInfoTest, NamesAndLineageComeFromTheRecords) {
    CDependent node;
    StringSB text;
    node.className(text);
    EXPECT_STREQ(text.text(), "CDependent");
    node.parentName(text);
    EXPECT_STREQ(text.text(), "CAnnouncement");
    char signature[5];
    node.classSignature(signature);
    EXPECT_STREQ(signature, "dpnd");
    StringList lines;
    node.addHelpLines(lines);
    ASSERT_GE(lines.count(), 3u);
    EXPECT_STREQ(lines.at(1)->text(), "CDependent");
    EXPECT_STREQ(lines.at(2)->text(), "CAnnouncement");
    EXPECT_STREQ(lines.at(3)->text(), "CSubsystem");

    CSubsystem bare(makeTag("subs"));  // a record without parent
    bare.parentName(text);
    EXPECT_STREQ(text.text(), "CEventHandler");
}

TEST(SubsystemTest, UnitNumberLines) {
    struct Case {
        const char* line;
        std::int32_t expected;
    };
    // The unit number starts at 1, so the 0 expected for x shows that the line was taken and not
    // skipped.
    const Case cases[] = {{"2", 2}, {"x", 0}, {"'ENG2", static_cast<std::int32_t>(makeTag("ENG2"))}};
    for (const Case& c : cases) {
        CDependent node;
        readText(node, std::string("<uNum>\n") + c.line + "\n<endo>\n");
        EXPECT_EQ(node.unitNumber(), c.expected) << c.line;
        EXPECT_EQ(node.unitId(), makeTag("dpnd")) << "without unId the class tag addresses it";
    }
}

TEST(SubsystemTest, UpdateGateFiresByPeriodWithThePeriodAsStep) {
    CDependent node;
    readText(node, "<updt>\n0.5\n<endo>\n");
    float fired[8];
    for (float& f : fired) f = node.periodStep(0.25f);
    // The countdown starts at 0, so the first call fires at once. The second fires too, and from
    // then on two steps of 0.25 fill the period of 0.5.
    const float expected[8] = {0.5f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(fired[i], expected[i]) << "call " << i + 1;

    CDependent negative;
    readText(negative, "<updt>\n-1\n<endo>\n");
    EXPECT_EQ(negative.updatePeriod(), 0.0f);
    EXPECT_EQ(negative.periodStep(0.3f), 0.3f);
}

TEST(SubsystemTest, IndicationLagAndRateLimit) {
    struct Case {
        const char* tags;
        float step;
        float expected;  // from 0 toward 1 after one step
    };
    // With timK the move is gap * timK * step, 1 * 2 * 0.1 = 0.2. With ratK it is rate * step, 5 *
    // 0.1 = 0.5, but 0.05 gives 0.01 and not 0.005, so a very small rate is raised. When both are
    // set, timK wins.
    const Case cases[] = {
        {"<timK>\n10\n", 0.1f, 1.0f},
        {"<timK>\n2\n", 0.1f, 0.2f},
        {"<ratK>\n0.05\n", 0.1f, 0.01f},
        {"<ratK>\n5\n", 0.1f, 0.5f},
        {"", 0.1f, 1.0f},
        {"<timK>\n2\n<ratK>\n5\n", 0.1f, 0.2f},
    };
    for (const Case& c : cases) {
        CDependent node;
        readText(node, std::string(c.tags) + "<endo>\n");
        EXPECT_NEAR(node.lagIndication(1.0f, c.step), c.expected, 1e-6f) << c.tags;
    }
}

TEST(SubsystemTest, UniqueIdJoinsTheAddressWords) {
    CDependent light;
    readText(light, "<unId>\nlite\n<uNum>\n2\n<hwId>\nLIGHT\n<endo>\n");
    light.makeUniqueId();
    EXPECT_STREQ(light.uniqueId().text(), "lite.2.3.0.0.0.0.0.0");
    light.setUnitId(makeTag("othr"));
    light.makeUniqueId();  // kept once made
    EXPECT_STREQ(light.uniqueId().text(), "lite.2.3.0.0.0.0.0.0");
}

TEST(SubsystemTest, PublishSendsOnlyChanges) {
    CDependent node;
    // Comes before the sends: the message pointer starts null and is read through below.
    node.prepareMessages();
    std::int32_t member = 3;
    EXPECT_EQ(node.publishInt(member, 3), 0);
    EXPECT_EQ(node.publishInt(member, 4), 1);
    EXPECT_EQ(member, 4);
    EXPECT_EQ(node.messageInfo()->id, makeTag("chan"));
    EXPECT_EQ(node.messageInfo()->intValue(), 4);
}

TEST(SubsystemTest, IndicationIsSavedOnlyInSituations) {
    CDependent node;
    readText(node, "<Indn>\n2.5\n<endo>\n");
    // The same node is written twice: the levl kind keeps the running indication, the sveh kind
    // leaves it out.
    EXPECT_NE(bodyText(node, "levl").find("<Indn>"), std::string::npos);
    EXPECT_EQ(bodyText(node, "sveh").find("<Indn>"), std::string::npos);
}

}  // namespace
