/*
 * Presses, holds and releases the panel's areas against two fake displays and checks what reaches
 * them. The fixture builds each panel from tag text, connects it to a vehicle offering both fakes
 * and fetches the responders, so a panel is ready for clicks as soon as it is returned. The fakes
 * belong to the fixture, not to the panel: a course, source or height set by one panel is still
 * there for the next one in the same test. Holds are counted in polls, whose length the fixture
 * fixes.
 */
#include "cockpit/gauges/pilatusefis.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/testing/fake_glass_displays.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/base/testing/framestep_testing.h"

namespace {

// Each call moves the height by ten from 200, so a test can read the number and direction of the
// steps off the height.
class CFakePilatusPFD : public CFakeGlassDisplay, public IPilatusPFD {
public:
    CFakePilatusPFD() : CFakeGlassDisplay("ppfd") {}
    void decisionHeightUp() override { height += 10; }
    void decisionHeightDown() override { height -= 10; }
    int height = 200;
};

// Area n lies from x = 30 n to 30 n + 20 of the gauge, rows 10 to 29; the gauge stands at
// (30, 40), so a point inside area n is (40 + 30 n, 60).
constexpr const char* kPefsAreas[] = {"dh__", "brt_", "crs_", "hdg_", "hsi_", "arc_",
                                      "nav_", "rgup", "rgdn", "nav1", "nav2", "1-2_"};
// Area 2, the course knob, gives x = 100: 70 within the gauge, inside the area's 60 to 80. Row 60
// is row 20 of the gauge, inside 10 to 29.
constexpr int pefsX(int area) { return 40 + area * 30; }
constexpr int kPefsY = 60;

class PilatusEfisTest : public ::testing::Test {
protected:
    PilatusEfisTest() { vehicle.below = {&pfd, &nd}; }
    // Leaving out one message gives a panel that lacks that display while the other is still
    // found.
    std::unique_ptr<HelpLinesOf<CPilatusEFISPanel>> panel(bool pfdMessage = true, bool ndMessage = true) {
        std::string body = "<size>\n30\n40\n400\n100\n<help>\nEFIS\n";
        for (int i = 0; i < CPilatusEFISPanel::kAreaCount; ++i)
            body += "<" + std::string(kPefsAreas[i]) + ">\n<bgno>\n<rect>\n" + std::to_string(30 * i) + "\n10\n" +
                    std::to_string(30 * i + 20) + "\n29\n<help>\n" + kPefsAreas[i] + " help\n<endo>\n";
        if (pfdMessage) body += "<pfdm>\n<bgno>\n<grou>\n'ppfd'\n<endo>\n";
        if (ndMessage) body += "<navm>\n<bgno>\n<grou>\n'cnvd'\n<endo>\n";
        auto g = gaugeFromBody<HelpLinesOf<CPilatusEFISPanel>>(body);
        g->connect(&vehicle, nullptr);
        g->fetchValue();
        return g;
    }
    // Presses area `area` with the buttons and holds for `polls` polls; the press's answer.
    int press(CPilatusEFISPanel& g, int area, int buttons, int polls = 0) {
        CEventHandler* target = nullptr;
        const int result = g.mouseDown(pefsX(area), kPefsY, buttons, &target);
        // The drags repeat the point of the press, a hold without movement. The button stays down
        // afterwards: a test that needs the release calls mouseUp itself.
        for (int i = 0; i < polls; ++i) g.mouseDrag(pefsX(area), kPefsY, buttons);
        return result;
    }

    ScopedCockpitWorld world;
    // Times count 65536 to the second, so eight polls make one second.
    ScopedFrameStep step{8192};  // 1/8 s a poll
    COfferingVehicle vehicle;
    CFakePilatusPFD pfd;
    CFakeCollinsND nd;
};

}  // namespace

TEST_F(PilatusEfisTest, FindsItsDisplaysAndIgnoresPressesWithoutBoth) {
    auto g = panel();
    EXPECT_EQ(g->pfd, static_cast<IPilatusPFD*>(&pfd));
    EXPECT_EQ(g->nd, static_cast<ICollinsND*>(&nd));
    EXPECT_EQ(press(*g, CPilatusEFISPanel::kCrs, 2), 1);
    // One display is enough to fail: with either missing, a hold is not taken and a source button
    // changes nothing.
    for (auto [withPfd, withNd] : {std::pair{false, true}, {true, false}}) {
        auto lacking = panel(withPfd, withNd);
        EXPECT_EQ(press(*lacking, CPilatusEFISPanel::kCrs, 2, 4), 0);
        press(*lacking, CPilatusEFISPanel::kNav2, 1);
        EXPECT_EQ(nd.bearingSource(), 0);
    }
    // A responder of another kind counts as missing.
    vehicle.below = {&nd, &pfd};
    // The navigation display answers this group, but it is no IPilatusPFD, so the pointer stays
    // null although somebody replied.
    auto swapped = gaugeFromBody<CPilatusEFISPanel>("<pfdm>\n<bgno>\n<grou>\n'cnvd'\n<endo>\n");
    swapped->connect(&vehicle, nullptr);
    swapped->fetchValue();
    EXPECT_EQ(swapped->pfd, nullptr);
}

TEST_F(PilatusEfisTest, TheCourseWrapsPast359AfterTheFirstEighth) {
    nd.course = 359;
    auto g = panel();
    press(*g, CPilatusEFISPanel::kCrs, 2, 1);
    EXPECT_EQ(nd.course, 359) << "nothing at the first poll";
    g->mouseDrag(pefsX(CPilatusEFISPanel::kCrs), kPefsY, 2);
    EXPECT_EQ(nd.course, 0);
}

// Twelve polls give six steps: four of one degree, then two of three. From 2 the bug passes 0 to
// 359, and 355 - 3 is 352.
TEST_F(PilatusEfisTest, TheHeadingBugStepsDownEveryEighthAndByThreeAfterASecond) {
    nd.bearing = 2;  // the navigation display's heading bug
    auto g = panel();
    press(*g, CPilatusEFISPanel::kHdg, 1);
    std::vector<int> bugs;
    for (int i = 0; i < 12; ++i) {
        const int before = nd.bearing;
        g->mouseDrag(pefsX(CPilatusEFISPanel::kHdg), kPefsY, 1);
        if (nd.bearing != before) bugs.push_back(nd.bearing);
    }
    EXPECT_EQ(bugs, (std::vector<int>{1, 0, 359, 358, 355, 352}));
    g->mouseUp(0, 0, 1);
    press(*g, CPilatusEFISPanel::kHdg, 2, 2);
    EXPECT_EQ(nd.bearing, 353) << "a degree again after the release";
    press(*g, CPilatusEFISPanel::kHdg, 2, 2);
    // The point (0, 0) lies outside the gauge. Two more polls on the knob would have brought
    // another step.
    g->mouseDrag(0, 0, 2);
    g->mouseDrag(0, 0, 2);
    EXPECT_EQ(nd.bearing, 354) << "nothing while the pointer is off the knob";
}

TEST_F(PilatusEfisTest, StepsAreLimitedToTen) {
    auto g = panel();
    press(*g, CPilatusEFISPanel::kCrs, 2);
    std::vector<int> sizes;
    // Eighty polls are ten seconds, long enough for the step to grow to its limit; after 9 it
    // grows to 10 and not to 11.
    for (int i = 0; i < 80; ++i) {
        const int before = nd.course;
        g->mouseDrag(pefsX(CPilatusEFISPanel::kCrs), kPefsY, 2);
        // Adding 360 keeps the difference positive across north: from 358 to 3 it is -355 + 360 =
        // 5. A size is recorded when it differs from the one before.
        const int size = (nd.course - before + 360) % 360;
        if (size != 0 && (sizes.empty() || sizes.back() != size)) sizes.push_back(size);
    }
    EXPECT_EQ(sizes, (std::vector<int>{1, 3, 5, 7, 9, 10}));
}

TEST_F(PilatusEfisTest, SourceButtonsStepTheirSourcesAndWrapPastFour) {
    const struct {
        int area;
        std::int32_t start;
        bool bearing;  // else the course source
        std::int32_t next;
    } cases[] = {
        {CPilatusEFISPanel::kNav2, 4, true, 0}, {CPilatusEFISPanel::kNav2, 1, true, 2},
        {CPilatusEFISPanel::kNav1, 4, false, 0}, {CPilatusEFISPanel::kNav, 2, false, 3},
        {CPilatusEFISPanel::kHsi, 2, false, 2}, {CPilatusEFISPanel::kOneTwo, 2, true, 2},
    };
    for (const auto& c : cases) {
        auto g = panel();
        // Both accessors return references, so the same variable sets the start and shows the
        // result.
        std::int32_t& source = c.bearing ? nd.bearingSource() : nd.courseSource();
        source = c.start;
        // A source button has nothing to repeat, so the press answers 0, unlike the knobs' 1.
        EXPECT_EQ(press(*g, c.area, 1), 0);
        EXPECT_EQ(source, c.next) << kPefsAreas[c.area] << " from " << c.start;
    }
    auto g = panel();
    press(*g, CPilatusEFISPanel::kArc, 2);
    EXPECT_EQ(nd.displayFormat(), 1) << "the next format";
}

// Buttons 3 is both bits, 1 and 2, and shows which bit each area tests first: the course lets 2
// win and rises, while brightness and decision height let 1 win and go down. The height falls from
// 200 to 190, then four polls with 2 alone raise it twice to 210.
TEST_F(PilatusEfisTest, BothButtonsRaiseTheCourseButDimTheDisplaysAndLowerTheDecisionHeight) {
    nd.course = 10;
    auto g = panel();
    press(*g, CPilatusEFISPanel::kCrs, 3, 2);
    EXPECT_EQ(nd.course, 11);
    g->mouseUp(0, 0, 3);
    press(*g, CPilatusEFISPanel::kBrt, 3, 2);
    EXPECT_EQ(pfd.dimmerCalls, 1);
    EXPECT_EQ(nd.dimmerCalls, 1);
    EXPECT_EQ(pfd.brighterCalls + nd.brighterCalls, 0);
    g->mouseUp(0, 0, 3);
    press(*g, CPilatusEFISPanel::kBrt, 2, 2);
    EXPECT_EQ(pfd.brighterCalls, 1);
    EXPECT_EQ(nd.brighterCalls, 1);
    g->mouseUp(0, 0, 2);
    press(*g, CPilatusEFISPanel::kDh, 3, 2);
    EXPECT_EQ(pfd.height, 190);
    g->mouseUp(0, 0, 3);
    press(*g, CPilatusEFISPanel::kDh, 2, 4);
    EXPECT_EQ(pfd.height, 210);
}

// The two knobs put the degrees and their own help on the second line, below the gauge's help;
// other areas show their help alone. Without a navigation display there are no degrees to show,
// and the course knob falls back to that plain form.
TEST_F(PilatusEfisTest, TheHelpOfTheCourseAndHeadingKnobsShowsTheirDegrees) {
    nd.course = 175;
    nd.bearing = 20;
    auto g = panel();
    g->showHelp(pefsX(CPilatusEFISPanel::kCrs), kPefsY);
    EXPECT_EQ(g->lines, (std::vector<std::string>{"EFIS", "175\xAF (crs_ help)", "", ""}));
    g->showHelp(pefsX(CPilatusEFISPanel::kHdg), kPefsY);
    EXPECT_EQ(g->lines[1], "20\xAF (hdg_ help)");
    g->showHelp(pefsX(CPilatusEFISPanel::kNav2), kPefsY);
    EXPECT_EQ(g->lines, (std::vector<std::string>{"nav2 help", "", "", ""}));
    auto lacking = panel(true, false);
    lacking->showHelp(pefsX(CPilatusEFISPanel::kCrs), kPefsY);
    EXPECT_EQ(lacking->lines, (std::vector<std::string>{"crs_ help", "", "", ""}));
}
