/*
 * Reads dials from panel text and checks that each call on the dial reaches every needle: reading,
 * connecting, moving, drawing, help, copying and file lists. Small solid squares stand in for
 * needle pictures, so the drawing order can be read from single pixels. The helpers at the top
 * write a needle's nested object and turn a StringList into a vector for comparing. The dual
 * tachometer is included to check that a class derived from these dials keeps its own type and
 * lineage.
 */
#include "cockpit/gauges/twoneedlegauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/gauges/enginegauges.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "support/stringsb.h"

namespace {

std::string dialNeedleObject(const std::string& tag, const std::string& body) {
    // The needle's tags stand in an object of their own, so the same tags can be used for the dial
    // and for each needle without mixing.
    return "<" + tag + ">\n<bgno>\n" + body + "<endo>\n";
}

std::vector<std::string> listedLines(const StringList& list) {
    std::vector<std::string> out;
    // StringList counts its entries from 1, so the last index is count() itself.
    for (std::uint32_t i = 1; i <= list.count(); ++i) out.emplace_back(list.at(i)->text());
    return out;
}

}  // namespace

// ---- reading ----

TEST(TwoNeedleDial, EachNeedleReadsItsOwnObjectAndTakesTheDialsRectangle) {
    // The needles name no size, so they take the dial's. From (10, 20) with 64 by 48 the right
    // edge is 74 and the bottom 68. The help tag stands after the needles to show that the dial
    // reads on properly once a nested object has ended.
    const auto dial = gaugeFromBody<CThreeNeedleGauge>(
        "<size>\n10\n20\n64\n48\n" + dialNeedleObject("ndl1", "<conn>\nENGA\n<cntr>\n20\n30\n<gmax>\n100\n") +
        dialNeedleObject("ndl2", "<conn>\nENGB\n<noff>\n3\n4\n") + dialNeedleObject("ndl3", "<conn>\nENGC\n") +
        "<help>\nRPM\n");
    EXPECT_EQ(dial->helpText, "RPM");
    const char* connections[] = {"ENGA", "ENGB", "ENGC"};
    ASSERT_EQ(dial->memberCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CNeedleGauge& needle = dial->member(i);
        EXPECT_STREQ(needle.connection, connections[i]);
        EXPECT_EQ(needle.parent, dial.get());
        std::int32_t left, top, right, bottom;
        needle.getRect(left, top, right, bottom);
        EXPECT_EQ(left, 10);
        EXPECT_EQ(top, 20);
        EXPECT_EQ(right, 74);
        EXPECT_EQ(bottom, 68);
    }
    EXPECT_EQ(dial->needle1.centreX, 20);  // its own centre, not the dial's
    EXPECT_EQ(dial->needle1.maxValue, 100.0);
    EXPECT_EQ(dial->needle2.needleOffsetY, 4);
}

// A needle the dial does not have is an unknown tag: its whole object is passed over.
TEST(TwoNeedleDial, AThirdNeedleInATwoNeedleDialIsPassedOver) {
    // The skipped object holds tags the dial knows as well. If only its opening tag were passed
    // over, "ENGC" and "not mine" would be read as the dial's own until the later tags replaced
    // them.
    const auto dial = gaugeFromBody<CTwoNeedleGauge>(dialNeedleObject("ndl3", "<conn>\nENGC\n<help>\nnot mine\n") +
                                                     "<help>\nTwin tach\n<conn>\nDIAL\n");
    EXPECT_EQ(dial->helpText, "Twin tach");
    EXPECT_STREQ(dial->connection, "DIAL");
    // "NONE" is the connection of a needle that has read none, so nothing of the third needle's
    // object went to the other two.
    EXPECT_STREQ(dial->needle1.connection, "NONE");
    EXPECT_STREQ(dial->needle2.connection, "NONE");
}

// ---- the frame ----

class TwoNeedleValueTest : public ::testing::Test {
protected:
    // The vehicle keeps pointers to the two subsystems, which are members of the fixture and so
    // last as long as the test.
    TwoNeedleValueTest() { vehicle.below = {&left, &right}; }
    CGaugeTestVehicle vehicle;
    CValueTestSubsystem left{"ENGL", 2400.0};
    CValueTestSubsystem right{"ENGR", 2250.0};
};

TEST_F(TwoNeedleValueTest, EachNeedleAsksItsOwnSubsystem) {
    const auto dial = gaugeFromBody<CTwoNeedleGauge>(dialNeedleObject("ndl1", "<conn>\nENGL\n") +
                                                     dialNeedleObject("ndl2", "<conn>\nENGR\n"));
    // The needles need the vehicle before the update, since that is where their questions are
    // sent.
    dial->connect(&vehicle, nullptr);
    EXPECT_EQ(dial->needle1.vehicle, &vehicle);
    EXPECT_EQ(dial->needle2.vehicle, &vehicle);
    dial->update();
    EXPECT_EQ(dial->needle1.message.realValue(), 2400.0);
    // The values alone could be right by chance of order; the responder shows which subsystem
    // answered each needle.
    EXPECT_EQ(dial->needle1.message.responder, &left);
    EXPECT_EQ(dial->needle2.message.realValue(), 2250.0);
    EXPECT_EQ(dial->needle2.message.responder, &right);
}

TEST(TwoNeedleDial, MovingTheDialMovesEveryNeedleByTheSameAmount) {
    const auto dial = gaugeFromBody<CThreeNeedleGauge>(
        "<size>\n10\n20\n64\n64\n" + dialNeedleObject("ndl1", "<cntr>\n10\n10\n") +
        dialNeedleObject("ndl2", "<cntr>\n40\n12\n") + dialNeedleObject("ndl3", "<cntr>\n30\n50\n"));
    // Needle 3 now stands 5 right of and 5 below the dial's corner.
    dial->needle3.setPosition(15, 25);  // a needle placed apart keeps its place relative to the dial
    // The dial moves by (100, 50), so needles 1 and 2 go with it to (110, 70) and needle 3 from
    // (15, 25) to (115, 75).
    dial->setPosition(110, 70);
    EXPECT_EQ(dial->x, 110);
    EXPECT_EQ(dial->y, 70);
    const int expected[3][2] = {{110, 70}, {110, 70}, {115, 75}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dial->member(i).x, expected[i][0]) << i;
        EXPECT_EQ(dial->member(i).y, expected[i][1]) << i;
    }
    // The centres are relative to the gauge's place, so a move leaves them as they were read.
    EXPECT_EQ(dial->needle2.centreX, 40);
    EXPECT_EQ(dial->needle3.centreY, 50);

    // Unlike the position, the offset and the brightness reach each needle as given, with no
    // difference worked out.
    dial->setDrawOffset(-5, 7);
    dial->setBrightness(0.5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dial->member(i).drawOffsetX, -5);
        EXPECT_EQ(dial->member(i).drawOffsetY, 7);
        EXPECT_EQ(dial->member(i).brightness, 0.5f);
    }
}

// ---- drawing ----

// Needles of one frame each around the dial's centre: needle 1 a 3 x 3 square of colour 1,
// needle 2 a 5 x 5 square of colour 2, needle 3 a 7 x 7 square of colour 3.
class MultiNeedleDrawTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the art folder is ready for the files and the
    // frame is mapped before the clip window is set to its size.
    MultiNeedleDrawTest() {
        for (int i = 1; i <= 3; ++i)
            pbmfiles::writePbg("art/hand" + std::to_string(i) + ".pbg", {pbmfiles::solid(2 * i + 1, 2 * i + 1, i)});
        setClipWindow(0, 0, kSize - 1, kSize - 1);
    }
    // Without art the needle still has its centre but no nedl object, which is what makes
    // hasNeedleArt false.
    static std::string hand(int i, bool withArt) {
        const std::string n = std::to_string(i);
        const std::string art = withArt ? "<nedl>\nHND" + n + "\n<bgno>\n<base>\nhand" + n + "\n<endo>\n" : "";
        return dialNeedleObject("ndl" + n, "<cntr>\n10\n10\n" + art);
    }
    static constexpr int kSize = 40;
    ScopedGaugeArt art_;
    ScopedDrawState state_;
    MappedFrame frame_{kSize, kSize, 8};
};

TEST_F(MultiNeedleDrawTest, TheFirstNeedleLiesOverTheOthers) {
    // The dial at (10, 10) and the needle centre at (10, 10) put all three squares around (20,
    // 20).
    const auto dial =
        gaugeFromBody<CThreeNeedleGauge>("<size>\n10\n10\n20\n20\n" + hand(1, true) + hand(2, true) + hand(3, true));
    dial->drawNeedles();
    // Centre (20, 20): needle 1 there, needle 2 in the ring around it, needle 3 outside that.
    EXPECT_EQ(frame_.pixel(20, 20), 1u);
    EXPECT_EQ(frame_.pixel(21, 21), 1u);
    // Needle 1 covers 19 to 21, needle 2 18 to 22 and needle 3 17 to 23, so (22, 22) is the first
    // diagonal pixel that needle 1 leaves free. Drawn in the opposite order, needle 3 would hide
    // both others.
    EXPECT_EQ(frame_.pixel(22, 22), 2u);
    EXPECT_EQ(frame_.pixel(23, 23), 3u);
    EXPECT_EQ(frame_.pixel(24, 24), 0u);
}

TEST_F(MultiNeedleDrawTest, ANeedleWithoutArtIsLeftToTheModelPass) {
    const auto dial = gaugeFromBody<CTwoNeedleGauge>("<size>\n10\n10\n20\n20\n" + hand(1, false) + hand(2, true));
    EXPECT_FALSE(dial->needle1.hasNeedleArt());
    dial->drawNeedles();
    // Needle 1 would lie on top here, so colour 2 shows that it was skipped and not drawn some
    // other way.
    EXPECT_EQ(frame_.pixel(20, 20), 2u);
    EXPECT_FALSE(dial->wantsModelDraw());
}

// ---- help ----

TEST(TwoNeedleHelp, EachLineNamesTheUnitItsValueIsShownIn) {
    // Each row gives the needle's unit, format and value, then the user's temperature and volume
    // units, then the line expected. The preference matters only when there is a format: 212 in
    // unit 7 becomes 100 in unit 8 with "%.0f", but stays 212.000000 in its own unit without one.
    const struct {
        int unit;
        const char* format;
        double value;
        int temperature, volume;
        const char* line;
    } cases[] = {
        {7, "%.0f", 212.0, 8, 5, "100\xAF C"},  // converted: the name is the shown unit's
        {7, "%.0f", 212.0, 7, 5, "212\xAF F"},    {8, "%.0f", 100.0, 7, 5, "212\xAF F"},
        {7, "", 212.0, 8, 5, "212.000000\xAF F"},  // no format: the raw value in its own unit
        {5, "%.1f", 10.0, 7, 6, "37.9 l"},        {1, "", 12.5, 7, 5, "12.500000 ft"},
        {26, "", 0.456, 7, 5, "0.456000%"},       {25, "%.0f", 90.0, 7, 5, "90\xAA"},
        {0, "%.1f", 3.14, 7, 5, "3.1"},           {0, "", 3.14, 7, 5, ""},
    };
    for (const auto& c : cases) {
        SUnitPreferences preferences;
        preferences.temperature = c.temperature;
        preferences.volume = c.volume;
        // The preferences are in force for this case only, so one row's choice cannot reach the
        // next.
        ScopedUnitPreferences units(preferences);
        CNeedleGauge needle;
        needle.unit = c.unit;
        needle.displayFormat = c.format;
        needle.value = c.value;
        EXPECT_EQ(std::string(needleMemberHelpLine(needle).text()), c.line) << c.unit << " " << c.format;
    }
}

TEST(TwoNeedleHelp, TheBoxHoldsTheHelpTextAndOneLinePerNeedleInOrder) {
    // Needle 2 has neither unit nor format. Its line is empty but keeps its place, so the 7 of
    // needle 3 stays on the third needle line.
    HelpLinesOf<CThreeNeedleGauge> dial;
    dial.helpText = "Brakes";
    dial.needle1.unit = 1;
    dial.needle1.value = 2.0;
    dial.needle3.displayFormat = "%.0f";
    dial.needle3.value = 7.0;
    dial.showHelp(-1, -1);
    EXPECT_EQ(dial.lines, (std::vector<std::string>{"Brakes", "2.000000 ft", "", "7"}));

    HelpLinesOf<CTwoNeedleGauge> twin;
    twin.helpText = "Tach";
    twin.needle2.displayFormat = "%.0f";
    twin.needle2.value = 2500.0;
    twin.showHelp(-1, -1);
    // The last entry is the third needle's line, which a two-needle dial does not have and which
    // is recorded as empty.
    EXPECT_EQ(twin.lines, (std::vector<std::string>{"Tach", "", "2500", ""}));
}

// ---- copies, names, files ----

TEST(TwoNeedleDial, ACloneIsOfTheSameClassWithCopiedNeedlesFollowingIt) {
    const auto dial =
        gaugeFromBody<CThreeNeedleGauge>("<size>\n1\n2\n30\n30\n" + dialNeedleObject("ndl3", "<conn>\nENGC\n"));
    const std::unique_ptr<CGauge> copy(dial->clone());
    // The copy is made through the base pointer, so the cast succeeds only if the clone is of the
    // dial's own class and not a two-needle dial.
    auto* three = dynamic_cast<CThreeNeedleGauge*>(copy.get());
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(three->canPopOut());
    EXPECT_EQ(three->memberCount(), 3);
    EXPECT_STREQ(three->needle3.connection, "ENGC");
    for (int i = 0; i < 3; ++i) {
        // The needles must follow the copy. A parent left at the original would tie them to a dial
        // that can be destroyed first.
        EXPECT_EQ(three->member(i).parent, three);
        EXPECT_EQ(three->member(i).x, 1);
    }
    // The copy's table has to point at its own third needle, which its constructor adds after the
    // base part is copied.
    EXPECT_EQ(&three->member(2), &three->needle3);

    // A class derived from the two-needle dial must give its own type as well.
    const CDualTachometerGauge tach;
    const std::unique_ptr<CGauge> tachCopy(tach.clone());
    EXPECT_NE(dynamic_cast<CDualTachometerGauge*>(tachCopy.get()), nullptr);
}

TEST(TwoNeedleDial, EachClassNamesItsTagAndLineage) {
    // The three-needle dial lists no CTwoNeedleGauge line although it derives from that class,
    // because its class record names CBitmapGauge as the base. The dual tachometer's record does
    // name it.
    const struct {
        std::unique_ptr<CGauge> gauge;
        const char* signature;
        std::vector<std::string> lines;
    } cases[] = {
        {std::make_unique<CTwoNeedleGauge>(), "2ned", {"CTwoNeedleGauge", "CBitmapGauge", "CGauge"}},
        {std::make_unique<CThreeNeedleGauge>(), "3ned", {"CThreeNeedleGauge", "CBitmapGauge", "CGauge"}},
        {std::make_unique<CDualTachometerGauge>(),
         "dtch",
         {"CDualTachometerGauge", "CTwoNeedleGauge", "CBitmapGauge", "CGauge"}},
    };
    for (const auto& c : cases) {
        // Four characters of the tag and the closing zero.
        char signature[5];
        c.gauge->classSignature(signature);
        EXPECT_STREQ(signature, c.signature);
        StringList lines(false);
        c.gauge->addHelpLines(lines);
        std::vector<std::string> lineage = listedLines(lines);
        lineage.pop_back();  // the event handler's own line
        EXPECT_EQ(lineage, c.lines) << c.signature;
    }
}

TEST(TwoNeedleDial, TheFileListHasTheDialsArtThenEachNeedles) {
    ScopedGaugeArt art;
    // Each needle's mask is read inside its own object, so the three names belong to three
    // different gauges.
    const auto dial =
        gaugeFromBody<CTwoNeedleGauge>("<mask>\ndial.raw\n" + dialNeedleObject("ndl1", "<mask>\none.raw\n") +
                                       dialNeedleObject("ndl2", "<mask>\ntwo.raw\n"));
    StringList list(false);
    dial->findArtFiles(list);
    const std::vector<std::string> names = listedLines(list);
    ASSERT_EQ(names.size(), 3u);
    // The names are listed in capitals, and only a part is searched for, so what stands around the
    // file name does not matter.
    EXPECT_NE(names[0].find("DIAL.RAW"), std::string::npos);
    EXPECT_NE(names[1].find("ONE.RAW"), std::string::npos);
    EXPECT_NE(names[2].find("TWO.RAW"), std::string::npos);
}
