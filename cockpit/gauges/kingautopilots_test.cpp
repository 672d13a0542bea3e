/*
 * Drives the King autopilot heads with scripted mouse calls and checks what lights up and what is
 * sent to the autopilot. The first test runs a gauge read from panel text against a subsystem that
 * answers messages; the later ones link a KingTestAutopilot to a head, or hand it straight to a
 * window or annunciator function. The mouse tests compare the whole list of sent values at the
 * end, so an extra, absent or reordered message fails too.
 */
#include "cockpit/gauges/kingautopilots.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/gauges/testing/king_heads.h"

using namespace kingtesting;

namespace {

// ---- autopilot head ----

// A subsystem answering each data tag with its lamp and keeping the values set.
class AutopilotTestPanel : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        char tag[5];
        tagToString(group, tag);
        if (id == kMessageGetData) {
            // operator[] adds an unknown tag with the value 0, so a lamp the test never set reads
            // as unlit.
            message.replyInt(this, lamps[tag]);
            return 1;
        }
        if (id == kMessageSetData) {
            // Kept in order of arrival, for example "ALTH=0". Setting a value does not change
            // lamps; the test moves those itself.
            sent.push_back(std::string(tag) + "=" + std::to_string(message.intValue()));
            message.setResponder(this);
            return 1;
        }
        return 0;
    }
    std::map<std::string, int> lamps;
    std::vector<std::string> sent;
};

// Each area gives left, top, right and bottom, then its data tags. ALT covers x 0 to 9 and HDG x
// 10 to 19, so x 5 hits ALT and x 15 hits HDG. The rocker spans rows 0 to 10, which makes row 5
// its middle, and it names two tags, TRDN before TRUP.
const char* const kAutopilotBody =
    "<alt_>\n0\n0\n9\n9\n\nALTH\n<hdg_>\n10\n0\n19\n9\n\nHDGH\n<nav_>\n20\n0\n29\n9\n\nNAVH\n"
    "<apr_>\n30\n0\n39\n9\n\nAPRH\n<bc__>\n40\n0\n49\n9\n\nBCH_\n<enga>\n50\n0\n59\n9\n\nENGA\n"
    "<updn>\n70\n0\n79\n10\n\nTRDN\nTRUP\n";

TEST_F(KingHeadTest, AutopilotLampsFollowTheirSubsystemEveryFrameAndReleasesSendTheInverse) {
    COfferingVehicle offering;
    AutopilotTestPanel panel;
    offering.below.push_back(&panel);
    panel.lamps["HDGH"] = 1;
    auto gauge = gaugeFromBody<CBasicKingAutopilotGauge>("");
    gauge->connect(&offering, nullptr);
    readPanelObject(*gauge, std::string("<bgno>\n") + kAutopilotBody + "<endo>\n");
    // The lamps must already be right after reading, before the first update() call.
    EXPECT_TRUE(gauge->lampLit(CBasicKingAutopilotGauge::kHdg));
    EXPECT_FALSE(gauge->lampLit(CBasicKingAutopilotGauge::kAlt));

    panel.lamps["HDGH"] = 0;
    panel.lamps["ALTH"] = 1;
    gauge->update();
    EXPECT_FALSE(gauge->lampLit(CBasicKingAutopilotGauge::kHdg));
    EXPECT_TRUE(gauge->lampLit(CBasicKingAutopilotGauge::kAlt));

    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge->mouseDown(5, 5, 1, &target), 1);
    EXPECT_TRUE(gauge->pressed(CBasicKingAutopilotGauge::kAlt));
    gauge->mouseUp(15, 5, 1);  // released over HDG: that button's value goes, the press ends
    EXPECT_FALSE(gauge->pressed(CBasicKingAutopilotGauge::kAlt));
    gauge->mouseDown(5, 5, 1, &target);
    gauge->mouseUp(5, 5, 1);
    // The rocker: above the middle row the upper half, the middle row itself the lower half.
    EXPECT_EQ(gauge->mouseDown(75, 4, 1, &target), 0);
    EXPECT_TRUE(gauge->stateWord & CBasicKingAutopilotGauge::kRockerUp);
    gauge->mouseUp(75, 4, 1);
    EXPECT_EQ(gauge->mouseDown(75, 5, 1, &target), 0);
    EXPECT_TRUE(gauge->stateWord & CBasicKingAutopilotGauge::kRockerDown);
    // The buttons send the inverse of the lamp last read: HDGH was 0 and gives 1, ALTH was 1 and
    // gives 0. The rocker sends a fixed amount instead, negative for up.
    EXPECT_EQ(panel.sent, (std::vector<std::string>{"HDGH=1", "ALTH=0", "TRUP=-500", "TRDN=500"}));
}

}  // namespace

TEST(KAP140Head, ModeWindowFollowsTheTestStepsAndTheArmedMode) {
    // Steps 3 to 7 each force one mode word although no mode is set; at step 0 the roll, armed and
    // nav values decide.
    struct {
        std::int32_t step;
        bool roll, armed;
        std::int32_t nav;
        const char *first, *second;
    } cases[] = {
        {7, false, false, 0, "ROL", ""}, {5, false, false, 0, "NAV", ""},
        {4, false, false, 0, "APR", ""}, {3, false, false, 0, "REV", ""},
        {6, false, false, 0, "HDG", ""}, {0, true, true, 1, "ROL", ""},  // roll with NAV armed: no second-row NAV
        {0, false, true, 1, "", "NAV"},                                  // NAV armed alone goes to the second row
    };
    for (const auto& c : cases) {
        KingTestAutopilot panel;
        panel.step = c.step;
        panel.roll = c.roll;
        panel.armed = c.armed;
        panel.nav = c.nav;
        const SKap140Window window = kap140Window(panel);
        EXPECT_STREQ(window.first, c.first) << c.step;
        EXPECT_STREQ(window.second, c.second) << c.step;
        EXPECT_EQ(window.armed, c.armed) << c.step;
    }
}

TEST(KAP140Head, ReleaseOverTheButtonTogglesItsModeAndNowhereElse) {
    ScopedCockpitWorld world;
    CBKKAP140Gauge head;
    KingTestAutopilot panel;
    linkAutopilot(head, panel);
    // Area 3 must be placed too, so that the second release lands on a real button.
    for (int n = 1; n <= 5; ++n) placeKingArea(head, n);
    panel.heading = 1;
    CEventHandler* target = nullptr;
    ASSERT_EQ(head.mouseDown(kingAreaX(2), 5, 1, &target), 1);
    EXPECT_EQ(target, &head);
    head.mouseUp(kingAreaX(2), 5, 1);
    ASSERT_TRUE(head.mouseDown(kingAreaX(1), 5, 1, &target));
    head.mouseUp(kingAreaX(3), 5, 1);  // released over another button
    // heading was 1, so the toggle sends 0. A single entry also proves that pressing area 1 and
    // releasing over area 3 sent nothing for either.
    EXPECT_EQ(panel.sent, (std::vector<std::pair<std::string, std::int32_t>>{{"_Hdg", 0}}));
}

TEST(KFC150Head, RockerHoldsWhileDraggedAndRestsOnAnyRelease) {
    ScopedCockpitWorld world;
    struct {
        int area;
        const char* tag;
        int releaseX;
    } cases[] = {{8, "__up", kingAreaX(8)}, {8, "__up", 500}, {9, "__dn", 500}};
    for (const auto& c : cases) {
        CBKKFC150Gauge head;
        KingTestAutopilot panel;
        linkAutopilot(head, panel);
        placeKingArea(head, c.area);
        ASSERT_TRUE(head.mouseDown(kingAreaX(c.area), 5, 1, nullptr));
        // Frame 4 is the rest position; while held, area 8 shows 5 and area 9 shows 3.
        EXPECT_EQ(head.rockerFrame(), c.area == 8 ? 5 : 3);
        head.mouseDrag(kingAreaX(c.area), 5, 1);
        head.mouseDrag(kingAreaX(c.area), 5, 1);
        head.mouseUp(c.releaseX, 5, 1);
        // Press, two drags and release give three messages: 1 twice while held, then one 0,
        // wherever the pointer is let go.
        EXPECT_EQ(panel.sent, (std::vector<std::pair<std::string, std::int32_t>>{{c.tag, 1}, {c.tag, 1}, {c.tag, 0}}))
            << c.area << " released at " << c.releaseX;
        EXPECT_EQ(head.rockerFrame(), 4);
    }
}

TEST(KFC150Head, AnnunciatorTestLightsAllNine) {
    KingTestAutopilot panel;
    EXPECT_EQ(kfc150Annunciators(panel), 0u);
    panel.step = 2;
    // 0x1FF is bits 0 to 8 set, one for each of the nine annunciators.
    EXPECT_EQ(kfc150Annunciators(panel), 0x1FFu);
    panel.step = 0;
    panel.nav = 1;
    panel.armed = true;  // NAV armed shows HDG and NAV
    EXPECT_EQ(kfc150Annunciators(panel), (1u << 2) | (1u << 4));
}

TEST(KFC200Head, LampsFollowThePanelAndItsTestAndLampReleasesSendNothing) {
    ScopedCockpitWorld world;
    CBKFC200Gauge head;
    KingTestAutopilot panel;
    linkAutopilot(head, panel);
    panel.engaged = true;
    EXPECT_EQ(head.lampFrame(1), 1);
    EXPECT_EQ(head.lampFrame(2), 0);
    panel.step = 1;
    // engaged alone left lamp 2 dark, so the full row of 13 comes from the test step.
    for (int n = 1; n <= 13; ++n) EXPECT_EQ(head.lampFrame(n), 1) << n;
    // An inactive panel darkens lamp 1 even though engaged and the test step are both still set.
    panel.setActive(0);
    EXPECT_EQ(head.lampFrame(1), 0);
    for (int n = 9; n <= 16; ++n) {
        placeKingArea(head, n);
        // The press is still accepted with the panel inactive; that nothing was sent shows in the
        // comparison at the end.
        ASSERT_TRUE(head.mouseDown(kingAreaX(n), 5, 1, nullptr)) << n;
        head.mouseUp(kingAreaX(n), 5, 1);
    }
    placeKingArea(head, 17);
    ASSERT_TRUE(head.mouseDown(kingAreaX(17), 5, 1, nullptr));
    head.mouseUp(kingAreaX(17), 5, 1);
    // Area 17 sends one value for press and release together, with no closing 0 as the KFC150
    // rocker has.
    EXPECT_EQ(panel.sent, (std::vector<std::pair<std::string, std::int32_t>>{{"__up", 1}}));
}
