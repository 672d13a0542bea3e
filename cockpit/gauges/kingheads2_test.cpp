/*
 * Drives the KAP 140, KFC 150, KFC 200, KLN 89, KR 87 and KX 155 heads through their mouse and key
 * calls and compares what arrives at the radio or panel behind them. Each test sets the head's
 * radio or panel pointer itself, so no vehicle is searched, and places just the click areas it
 * presses. Time comes from two places: the global frameStep drives the knob repeats and the
 * world's elapsedMs drives double clicks. Recording subclasses keep everything sent, in order, so
 * comparing the whole list also proves that nothing else was sent.
 */
#include "cockpit/gauges/kingheads2.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "core/base/framestep.h"
#include "core/radio/adf.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/kln89gps.h"
#include "core/radio/kx155radio.h"
#include "support/tag.h"

namespace {

// An autopilot panel whose lamp states a test sets, and which keeps the modes sent to it.
class KingTestAutopilot : public CAutopilotPanel {
public:
    // Starts switched on, because a panel that is off shows no lamps; the KFC 200 test turns it
    // off to check that.
    KingTestAutopilot() { setActive(1); }
    bool isEngaged() const override { return engaged; }
    bool isAltitudeHold() const override { return altitude; }
    std::int32_t headingModeState() const override { return heading; }
    std::int32_t navModeState() const override { return nav; }
    std::int32_t approachModeState() const override { return approach; }
    std::int32_t backCourseModeState() const override { return backCourse; }
    bool isCoupled() const override { return coupled; }
    bool isRollMode() const override { return roll; }
    bool isLateralArmed() const override { return armed; }
    bool isHeadingShown() const override { return false; }
    std::int32_t testStep() const override { return step; }
    // Records set-data messages alone, with the tag turned back into its four characters, and
    // answers 1 to any message. Other messages therefore pass without disturbing the comparison of
    // the sent list.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id == kMessageSetData) {
            char tag[5] = {};
            tagToString(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)), tag);
            sent.emplace_back(tag, message.intValue());
        }
        return 1;
    }

    bool engaged = false, altitude = false, coupled = false, roll = false, armed = false;
    std::int32_t heading = 0, nav = 0, approach = 0, backCourse = 0, step = 0;
    std::vector<std::pair<std::string, std::int32_t>> sent;
};

// Sets both links to the panel: the pointer that hasUnit() tests and the responder of the head's
// message. The panel stays a local of the test, and the head only points to it.
template <class Head>
void linkAutopilot(Head& head, KingTestAutopilot& panel) {
    head.autopilot = &panel;
    head.message.responder = &panel;
}

// Area n of a head as a 10-pixel square at (20 n, 0).
void placeKingArea(CKingAreaHead& head, int n) { head.area(n)->setRect(20 * n, 0, 20 * n + 10, 10); }
// The middle of area n: area 2 spans x 40 to 50 and is pressed at 45. The gap of 10 between
// neighbours keeps a press from touching two areas.
int kingAreaX(int n) { return 20 * n + 5; }

// Replaces the global frameStep for one scope and puts the old value back even when an ASSERT
// leaves the test early. It can't be copied, since a copy would restore the value a second time.
class KingFrameStep {
public:
    explicit KingFrameStep(std::int32_t step) : saved_(frameStep) { frameStep = step; }
    ~KingFrameStep() { frameStep = saved_; }
    KingFrameStep(const KingFrameStep&) = delete;
    KingFrameStep& operator=(const KingFrameStep&) = delete;

private:
    std::int32_t saved_;
};

}  // namespace

// kap140Window() takes the panel alone, so no gauge or world is built. With every mode off, steps
// 3 to 7 each name one text; the two rows with step 0 show the ordinary modes.
TEST(KAP140Head, ModeWindowFollowsTheTestStepsAndTheArmedMode) {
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

// The press on 2 with its release on 2 must send one toggle, and the press on 1 released over 3
// must send nothing for either button.
TEST(KAP140Head, ReleaseOverTheButtonTogglesItsModeAndNowhereElse) {
    ScopedCockpitWorld world;
    CBKKAP140Gauge head;
    KingTestAutopilot panel;
    linkAutopilot(head, panel);
    for (int n = 1; n <= 5; ++n) placeKingArea(head, n);
    // The toggle works against the panel's state: HDG is already on, so the release has to send 0.
    panel.heading = 1;
    CEventHandler* target = nullptr;
    ASSERT_EQ(head.mouseDown(kingAreaX(2), 5, 1, &target), 1);
    EXPECT_EQ(target, &head);
    head.mouseUp(kingAreaX(2), 5, 1);
    ASSERT_TRUE(head.mouseDown(kingAreaX(1), 5, 1, &target));
    head.mouseUp(kingAreaX(3), 5, 1);  // released over another button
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
        // The rocker rests at frame 4 when lit. Up is one frame above it and down one below, hence
        // 5 for area 8 and 3 for area 9.
        EXPECT_EQ(head.rockerFrame(), c.area == 8 ? 5 : 3);
        head.mouseDrag(kingAreaX(c.area), 5, 1);
        head.mouseDrag(kingAreaX(c.area), 5, 1);
        head.mouseUp(c.releaseX, 5, 1);
        // A press, two drags and a release leave two 1s and one closing 0. The 0 has to come even
        // when the pointer was let go at x 500, or the panel would go on taking the rocker as
        // held.
        EXPECT_EQ(panel.sent, (std::vector<std::pair<std::string, std::int32_t>>{{c.tag, 1}, {c.tag, 1}, {c.tag, 0}}))
            << c.area << " released at " << c.releaseX;
        EXPECT_EQ(head.rockerFrame(), 4);
    }
}

TEST(KFC150Head, AnnunciatorTestLightsAllNine) {
    KingTestAutopilot panel;
    EXPECT_EQ(kfc150Annunciators(panel), 0u);
    panel.step = 2;
    // Nine annunciators are bits 0 to 8, so all of them lit is 0x1FF.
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
    // The test step lights lamps 1 to 13 whatever the modes are; before it, with only the
    // autopilot engaged, lamp 1 was lit and lamp 2 dark.
    for (int n = 1; n <= 13; ++n) EXPECT_EQ(head.lampFrame(n), 1) << n;
    // Being off outranks both the test step, still 1, and the engaged flag, still true.
    panel.setActive(0);
    EXPECT_EQ(head.lampFrame(1), 0);
    for (int n = 9; n <= 16; ++n) {
        placeKingArea(head, n);
        ASSERT_TRUE(head.mouseDown(kingAreaX(n), 5, 1, nullptr)) << n;
        head.mouseUp(kingAreaX(n), 5, 1);
    }
    // Area 17 is the first one past the lamps and sends on release. The panel is still off here,
    // so sending doesn't depend on it being on.
    placeKingArea(head, 17);
    ASSERT_TRUE(head.mouseDown(kingAreaX(17), 5, 1, nullptr));
    head.mouseUp(kingAreaX(17), 5, 1);
    EXPECT_EQ(panel.sent, (std::vector<std::pair<std::string, std::int32_t>>{{"__up", 1}}));
}

namespace {

// Notes each control and then passes it to the real receiver, so that its own state, such as
// isPowerOn(), still changes.
class KingTestGps : public CKLN89GPSRadio {
public:
    void pressControl(std::int32_t control) override {
        controls.push_back(control);
        CKLN89GPSRadio::pressControl(control);
    }
    std::vector<std::int32_t> controls;
};

// A global counter, because GpsWindowOpener is a plain function pointer and has no place for test
// data.
int kingGpsWindows = 0;
void countKingGpsWindow(CKLN89GPSRadio&, CVehicle*) { ++kingGpsWindows; }

}  // namespace

TEST(KLN89Head, KnobDragStepsByFortyPixelsAfterTheFirstWait) {
    ScopedCockpitWorld world;
    // 65536 units are one second, so a step of 4096 is 1/16 s and the knob interval of 12288 is
    // exactly three drags.
    KingFrameStep step(4096);
    struct {
        // The offset from the knob's centre sets how many controls one firing sends, in whole
        // steps of 40 pixels: 85 gives two of control 0, -40 gives one of control 1, and 39 falls
        // short of a step.
        int offset;
        std::vector<std::int32_t> perStep;
    } cases[] = {{85, {0, 0}}, {39, {}}, {-40, {1}}, {0, {}}};
    for (const auto& c : cases) {
        CBKGPSKLN89Gauge head;
        KingTestGps gps;
        head.radio = &gps;
        head.setPosition(100, 0);
        head.area(9)->setRect(0, 0, 200, 20);  // centre at panel x 200
        const int px = 200 + c.offset;
        head.mouseDown(px, 5, 4, nullptr);  // neither left nor right: no control
        EXPECT_TRUE(gps.controls.empty());
        // -0.625 s + 0.8125 s reaches the 0.1875 s mark without passing it.
        for (int i = 0; i < 13; ++i) head.mouseDrag(px, 5, 4);
        EXPECT_TRUE(gps.controls.empty()) << c.offset;
        std::vector<std::int32_t> expected;
        for (int firing = 0; firing < 3; ++firing) {
            // The fourteenth drag takes the timer from 12288 to 16384, past the interval, and it
            // fires. It then counts from 0 again, so three drags stay silent and the fourth fires.
            head.mouseDrag(px, 5, 4);
            expected.insert(expected.end(), c.perStep.begin(), c.perStep.end());
            EXPECT_EQ(gps.controls, expected) << c.offset << " firing " << firing;
            for (int i = 0; i < 3; ++i) head.mouseDrag(px, 5, 4);  // 0.1875 s, not past it
            EXPECT_EQ(gps.controls, expected) << c.offset;
        }
    }
}

TEST(KLN89Head, ButtonsActOnReleasePagesAndPowerOnPress) {
    ScopedCockpitWorld world;
    CBKGPSKLN89Gauge head;
    KingTestGps gps;
    head.radio = &gps;
    for (int n : {3, 9, 12, 22}) placeKingArea(head, n);
    CEventHandler* target = nullptr;
    EXPECT_EQ(head.mouseDown(kingAreaX(3), 5, 1, &target), 1);
    EXPECT_TRUE(gps.controls.empty());
    head.mouseUp(kingAreaX(3), 5, 1);
    // A page key acts on the press itself and returns 0, so the head doesn't take the mouse for a
    // drag or release.
    EXPECT_EQ(head.mouseDown(kingAreaX(12), 5, 1, &target), 0);  // 'ca12': the third page key
    EXPECT_EQ(head.mouseDown(kingAreaX(22), 5, 1, &target), 0);
    head.mouseUp(kingAreaX(22), 5, 1);
    EXPECT_EQ(head.mouseDown(kingAreaX(9), 5, 2, &target), 1);
    // In order: area 3 on its release, page key 12, area 22, and the right press on the knob,
    // which gives the same control 0 as a drag to the right of its centre.
    EXPECT_EQ(gps.controls, (std::vector<std::int32_t>{4, 17, 10, 0}));
    EXPECT_TRUE(gps.isPowerOn());
}

TEST(KLN89Head, TwoQuickPressesOnTheBareFaceOpenTheWindowOnce) {
    ScopedCockpitWorld world;
    setGpsWindowOpener(&countKingGpsWindow);
    kingGpsWindows = 0;
    CBKGPSKLN89Gauge head;
    KingTestGps gps;
    head.radio = &gps;
    // The point 500, 500 lies on no area. Presses at 10000 and 10200 ms are close enough to be a
    // double click; the one at 20000 counts as a new first press.
    world.world().elapsedMs = 10000;
    head.mouseDown(500, 500, 1, nullptr);
    EXPECT_EQ(kingGpsWindows, 0);
    world.world().elapsedMs = 10200;
    head.mouseDown(500, 500, 1, nullptr);
    EXPECT_EQ(kingGpsWindows, 1);
    world.world().elapsedMs = 20000;
    head.mouseDown(500, 500, 1, nullptr);
    EXPECT_EQ(kingGpsWindows, 1);
    // The opener is global, so the silent one must go back or later tests would still count
    // windows here.
    setGpsWindowOpener(nullptr);
}

namespace {

// A KR 87 head on a switched-on ADF tuned to 350. The radio is declared before the head, so it is
// destroyed after it and the head's pointer stays valid.
struct KingAdfRig {
    KingAdfRig() {
        adf.setActive(1);
        adf.setFrequency(CFreq(350.0), 0);
        head.radio = &adf;
    }
    std::string leftText() {
        StringSB text;
        adf.frequencyText(text);
        return text.text();
    }
    CAutoDirectionFinder adf;
    CBKADFKR87Gauge head;
};

}  // namespace

TEST(KR87Head, TypingSkipsTheLeadingBlankAndTheSelectionFollows) {
    ScopedCockpitWorld world;
    KingAdfRig rig;
    ASSERT_EQ(rig.leftText(), " 350");
    rig.head.startHold();
    EXPECT_EQ(rig.head.entryPosition, 2);
    EXPECT_EQ(rig.head.selectedLeftDigit(), 1);
    // Entry position 2 is the hundreds and 0 the units, and the selected digit is 3 minus the
    // position. After the units the entry wraps to 2 and not to 3, the blank thousands.
    const struct { int digit, position, selected; } typed[] = {{3, 1, 2}, {5, 0, 3}, {0, 2, 1}};
    for (const auto& t : typed) {
        rig.head.typeDigit(t.digit);
        EXPECT_EQ(rig.head.entryPosition, t.position) << t.digit;
        EXPECT_EQ(rig.head.selectedLeftDigit(), t.selected) << t.digit;
    }
    // Typing 3, 5, 0 over 350 writes the same digits back.
    EXPECT_EQ(rig.leftText(), " 350");
}

TEST(KR87Head, OnlyDigitKeysTypeAndKeysWithoutASelectionChangeNothing) {
    ScopedCockpitWorld world;
    KingAdfRig rig;
    rig.head.startHold();
    // The values are 49, -1, 10 and -16: two that letter and space keys would give, and the
    // nearest misses on either side of 0 to 9.
    for (int notADigit : {'a' - '0', -1, 10, ' ' - '0'}) rig.head.typeDigit(notADigit);
    EXPECT_EQ(rig.head.entryPosition, 2);
    EXPECT_EQ(rig.head.selectedLeftDigit(), 1);
    EXPECT_EQ(rig.leftText(), " 350");
    // With no digit selected, selectedLeftDigit() is -1 and the keys have nothing to step.
    std::memset(rig.head.leftStates, 0, sizeof rig.head.leftStates);
    rig.head.onIncreaseKey();
    rig.head.onDecreaseKey();
    EXPECT_EQ(rig.leftText(), " 350");
}

TEST(KR87Head, DigitKnobStepsAtThePressThenEveryFiveSixteenths) {
    ScopedCockpitWorld world;
    KingFrameStep step(4096);
    KingAdfRig rig;
    placeKingArea(rig.head, 2);
    ASSERT_TRUE(rig.head.mouseDown(kingAreaX(2), 5, 2, nullptr));
    rig.head.mouseDrag(kingAreaX(2), 5, 2);
    EXPECT_EQ(rig.leftText(), " 450");
    for (int i = 0; i < 5; ++i) rig.head.mouseDrag(kingAreaX(2), 5, 2);
    EXPECT_EQ(rig.leftText(), " 450");
    // Area 2 steps the hundreds. Five drags add up to 20480, which only equals the repeat time;
    // the sixth makes 24576 and passes it.
    rig.head.mouseDrag(kingAreaX(2), 5, 2);
    EXPECT_EQ(rig.leftText(), " 550");
}

namespace {

struct KingNavCommRig {
    KingNavCommRig() {
        // The group keys select nothing on an inactive radio, so the typing test needs it switched
        // on.
        kx155.setActive(1);
        head.radio = &kx155;
    }
    CBKNavCommKX155Radio kx155;
    CBKNavCommKX155Gauge head;
};

}  // namespace

// The volume knobs step before the drag reaches the repeat accumulator, so 50 drags are 50 steps:
// 30 ends at 80, while 70 stops at 100 after 30 of them.
TEST(KX155Head, VolumeKnobStepsEveryDragFrameUpToTheTop) {
    ScopedCockpitWorld world;
    struct {
        int start, expected;
    } cases[] = {{30, 80}, {70, 100}};
    for (const auto& c : cases) {
        KingNavCommRig rig;
        while (rig.kx155.commVolume() > c.start) rig.kx155.commVolumeDown();
        placeKingArea(rig.head, 15);
        ASSERT_TRUE(rig.head.mouseDown(kingAreaX(15), 5, 2, nullptr));
        for (int frame = 0; frame < 50; ++frame) rig.head.mouseDrag(kingAreaX(15), 5, 2);
        EXPECT_EQ(rig.kx155.commVolume(), c.expected) << c.start;
    }
}

TEST(KX155Head, KnobStepsAtOnceThenEveryRepeatWhileOverIt) {
    ScopedCockpitWorld world;
    KingFrameStep step(4096);
    KingNavCommRig rig;
    placeKingArea(rig.head, 5);
    auto navMHz = [&] { return rig.kx155.navFrequency(0).whole; };
    const std::uint32_t start = navMHz();
    ASSERT_TRUE(rig.head.mouseDown(kingAreaX(5), 5, 2, nullptr));
    rig.head.mouseDrag(kingAreaX(5), 5, 2);
    EXPECT_EQ(navMHz(), start + 1);
    for (int i = 0; i < 5; ++i) rig.head.mouseDrag(kingAreaX(5), 5, 2);
    EXPECT_EQ(navMHz(), start + 1);
    rig.head.mouseDrag(kingAreaX(5), 5, 2);
    EXPECT_EQ(navMHz(), start + 2);
    // Twenty drags over the knob would be enough for three more steps; off it they don't even add
    // to the accumulator.
    for (int i = 0; i < 20; ++i) rig.head.mouseDrag(500, 5, 2);  // off the knob
    EXPECT_EQ(navMHz(), start + 2);
}

TEST(KX155Head, FiveTypedDigitsFillTheFrequencyAndTheSelectionMovesToKilohertz) {
    ScopedCockpitWorld world;
    KingNavCommRig rig;
    // The notice loads the tuned comm frequency as the entry and selects the MHz group, as the
    // 'acom' key would from a cleared head.
    rig.head.receiveNotice(static_cast<int>(makeTag("acom")));
    EXPECT_EQ(rig.head.groups[kKx155CommActiveMHz], kKingDigitSelected);
    const struct {
        int digit, position;
        // The fourth and fifth digits land behind the point. The selection moves to kHz as soon as
        // the position drops below 0 and returns to MHz when it wraps to 2.
        bool kHzSelected;
    } typed[] = {{1, 1, false}, {2, 0, false}, {1, -1, true}, {5, -2, true}, {5, 2, false}};
    for (const auto& t : typed) {
        rig.head.typeDigit(t.digit);
        EXPECT_EQ(rig.head.entryPosition, t.position) << t.digit;
        EXPECT_EQ(rig.head.groups[kKx155CommActiveKHz] == kKingDigitSelected, t.kHzSelected) << t.position;
    }
    EXPECT_EQ(rig.kx155.commActive().toKHz(), 121550);
}
