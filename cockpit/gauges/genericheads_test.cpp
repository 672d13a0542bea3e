/*
 * Drives the comm and nav heads through their mouse, key and draw handlers and checks the result
 * on real radios, in drawn pixels and in the heads' entry state. The fixture reads a vehicle
 * holding one radio of each class, and each test builds its heads from a text body whose areas sit
 * at known panel points. A head must be connected to the vehicle and updated before it is used,
 * since the update binds the radio. Time is under the tests' control: a fixed frame step paces
 * held areas and entry timeout, and the world's millisecond count paces double clicks.
 */
#include "cockpit/gauges/genericheads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/base/testing/framestep_testing.h"
#include "core/base/testing/streamtext.h"
#include "core/input/testing/input_testing.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// Registered in the fixture under 'navi', the class tag that follows <subs> in kHeadAircraft. The
// pointer goes through the CSubsystem base before it becomes a CStreamableObject.
CStreamableObject* newHeadNavRadio() { return static_cast<CSubsystem*>(new CNavRadio); }
CStreamableObject* newHeadCommRadio() { return static_cast<CSubsystem*>(new CCommRadio); }

// A vehicle with COM 1 ('com1', unit 1) and NAV 1 ('nav1', unit 1) in its radio list.
const std::string kHeadAircraft =
    "<bgno>\n<elec>\nzylh\n<bgno>\n"
    "<subs>\ncomm\n<bgno>\n<unId>\ncom1\n<uNum>\n1\n<endo>\n"
    "<subs>\nnavi\n<bgno>\n<unId>\nnav1\n<uNum>\n1\n<endo>\n"
    "<endo>\n<rdmn>\n<bgno>\n<rdio>\ncom1\n1\n<rdio>\nnav1\n1\n<endo>\n<endo>\n";

// Active digits in 'ca01' at 4, 3 and standby digits in 'ca03' at 4, 20 of a gauge at 10, 5;
// held areas 'ca02', 'ca04', 'ca05' below, the swap and test buttons at the right.
std::string headBody(const char* radio, const std::string& extra = "") {
    // The rectangles are relative to the gauge, so 'ca01' at 4, 3 lies at panel 14, 8. The unit is
    // fixed at 1, so a test picks the radio by tag alone. The extra text comes last, after the
    // areas.
    return std::string("<size>\n10\n5\n60\n50\n<radi>\n") + radio + "\n1\n" +
           "<ca01>\n<bgno>\n<rect>\n4\n3\n20\n14\n<endo>\n"
           "<ca02>\n<bgno>\n<rect>\n21\n3\n30\n14\n<endo>\n"
           "<ca03>\n<bgno>\n<rect>\n4\n20\n20\n31\n<endo>\n"
           "<ca04>\n<bgno>\n<rect>\n21\n20\n30\n31\n<endo>\n"
           "<ca05>\n<bgno>\n<rect>\n4\n35\n30\n45\n<endo>\n"
           "<ca06>\n<bgno>\n<rect>\n40\n3\n50\n14\n<endo>\n"
           "<ca07>\n<bgno>\n<rect>\n40\n20\n50\n31\n<endo>\n" +
           extra;
}
// Panel points inside each area (the gauge sits at 10, 5).
struct SGenericPoint {
    int x, y;
};
// Indexed by area number, so kGenericIn[5] is in 'ca05'; entry 0 only fills the gap. Moving the
// gauge or a rectangle in headBody() means moving these points too: 'ca02' covers x 31 to 40 and y
// 8 to 19 on the panel, which holds 33, 10.
constexpr SGenericPoint kGenericIn[8] = {{0, 0}, {15, 10}, {33, 10}, {15, 27}, {33, 27}, {20, 45}, {55, 10}, {55, 27}};

// Separate bits, so a press can carry several buttons at once, as the left and right case of the
// held area test does.
constexpr int kGenericLeft = 1, kGenericRight = 2, kGenericMiddle = 4;

// Whole kHz let the tests compare frequencies exactly: 121.5 MHz becomes 121500.
long genericKhz(const CFreq& frequency) { return static_cast<long>(frequency.toKHz()); }

class GenericHeadTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the subsystem registry and the part maker are
    // in place when the vehicle text is read. Both radios are switched on here because a head
    // draws no digits for an inactive one.
    GenericHeadTest() {
        readFromText(*vehicle, kHeadAircraft, "sveh");
        // The same lookup and cast the comm head uses, so the test and the head end up with the
        // same object. The vehicle text must hold this tag and unit, or the pointer is null and
        // setActive() below fails.
        com = dynamic_cast<CCommRadio*>(findRadio(vehicle.get(), makeTag("com1"), 0, 1));
        nav = dynamic_cast<CNavRadio*>(findRadio(vehicle.get(), makeTag("nav1"), 0, 1));
        com->setActive(1);
        nav->setActive(1);
    }
    template <class Head>
    std::unique_ptr<Head> head(const char* radio, const std::string& extra = "") {
        auto gauge = gaugeFromBody<Head>(headBody(radio, extra));
        // connect() has to come before update(): the radio is looked up in the gauge's vehicle,
        // and update() is what runs that lookup.
        gauge->connect(vehicle.get(), nullptr);
        gauge->update();
        return gauge;
    }

    ScopedKeyManager keys{true};
    ScopedControlState controls;
    // Not in use by itself: a test that sends keys points controlEventManager at it first.
    CControlEventManager events;
    ScopedCockpitWorld world;
    // Declared before the vehicle, as is the part maker: members are built in this order and
    // destroyed in reverse, so both outlive the vehicle that is read with their help.
    ScopedSubsystemRegistry registry{{"navi", &newHeadNavRadio}, {"comm", &newHeadCommRadio}};
    ScopedVehiclePartMaker maker{&makeRadioTestPart};
    std::unique_ptr<CVehicle> vehicle = std::make_unique<CVehicle>("zylh");
    CCommRadio* com = nullptr;
    CNavRadio* nav = nullptr;
};

// Packs a colour with the display's own channel shifts, so the expected pixels follow the 32-bit
// layout in use rather than a fixed channel order.
std::uint32_t genericRgb32(int red, int green, int blue) {
    const SChannelLayout& c = displayChannels32;
    return (static_cast<std::uint32_t>(red) << c.redShift) | (static_cast<std::uint32_t>(green) << c.greenShift) |
           (static_cast<std::uint32_t>(blue) << c.blueShift);
}

}  // namespace

TEST_F(GenericHeadTest, BothFrequenciesAreDrawnAtTheirAreasInAmberWithHighlightsForOneFrame) {
    ScopedDrawState drawState;
    ScopedHeightDigitFont font;
    com->setFrequency(CFreq(118.0), 0);
    com->setFrequency(CFreq(121.5), 1);
    // The extra tag makes the head dim its standby digits, which the dim colour below checks.
    auto gauge = head<CGenericCommRadioGauge>("com1", "<sdim>\n");
    gauge->setDrawOffset(1, 2);
    const std::uint32_t amber = genericRgb32(215, 90, 0), bright = genericRgb32(255, 127, 52), dim = genericRgb32(180, 64, 0);

    // Active at 10 + 4 + 1, 5 + 3 + 2; standby at 15, 5 + 20 + 2.
    gauge->setCursor(kGenericIn[2].x, kGenericIn[2].y);  // the active fraction lit for the next frame
    {
        MappedFrame frame(80, 60, 32);
        setClipWindow(0, 0, 79, 59);
        gauge->drawNeedles();
        EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, 15, 10, 6), "118.00");
        EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, 15, 27, 6), "121.50");
        EXPECT_EQ(frame.pixel(15, 10), amber);
        // Characters are 3 pixels apart, so the point of "118.00", the fourth character, starts at
        // 15 + 9 = 24 and the two fraction digits at 27 and 30. Only those two are lit, since the
        // cursor was over 'ca02'.
        EXPECT_EQ(frame.pixel(15 + 3 * 3, 10), amber) << "the point";
        EXPECT_EQ(frame.pixel(15 + 3 * 4, 10), bright);
        EXPECT_EQ(frame.pixel(15 + 3 * 5, 10), bright);
        EXPECT_EQ(frame.pixel(15, 27), dim);
        EXPECT_EQ(frame.pixel(15 + 3 * 3, 27), amber) << "the point is never dimmed";
    }
    {
        MappedFrame frame(80, 60, 32);
        setClipWindow(0, 0, 79, 59);
        // The cursor has not been set again, so the first draw must have cleared the lit flag
        // itself.
        gauge->drawNeedles();
        EXPECT_EQ(frame.pixel(15 + 3 * 4, 10), amber) << "a highlight lasts one frame";
    }
    // Switched off: no digits.
    com->setActive(0);
    MappedFrame frame(80, 60, 32);
    setClipWindow(0, 0, 79, 59);
    gauge->drawNeedles();
    EXPECT_TRUE(frame.lit().empty());
}

// The first step comes with the first drag after the press, then one per threshold of held
// time: 1/4 s for the comm head (4 frames of 1/16 s must exceed it: the fifth), 0.3125 s nav.
TEST_F(GenericHeadTest, HeldAreasStepAtTheFirstDragThenAfterTheirIntervals) {
    // 4096 of 65536 units to the second is 1/16 s a frame.
    ScopedFrameStep step(4096);
    // The fraction wraps without carrying into the MHz: 120.00 stepped down 25 kHz gives 120.975.
    // In 'ca05' both buttons tune upward, right by 25 kHz and left by 1 MHz. The middle button
    // does nothing, and with left and right together the right one wins.
    const struct {
        int area, buttons;
        long active, standby;  // after the first drag, from 120.00 / 121.50
    } cases[] = {
        {1, kGenericRight, 121000, 121500}, {1, kGenericLeft, 119000, 121500},  {2, kGenericRight, 120025, 121500},
        {2, kGenericLeft, 120975, 121500},  {3, kGenericRight, 120000, 122500}, {3, kGenericLeft, 120000, 120500},
        {4, kGenericRight, 120000, 121525}, {4, kGenericLeft, 120000, 121475},  {5, kGenericRight, 120000, 121525},
        {5, kGenericLeft, 120000, 122500},  {1, kGenericMiddle, 120000, 121500}, {1, kGenericLeft | kGenericRight, 121000, 121500},
    };
    auto gauge = head<CGenericCommRadioGauge>("com1");
    for (const auto& c : cases) {
        // Both frequencies are reset for each row, so no case depends on the one before it.
        com->setFrequency(CFreq(120.0), 0);
        com->setFrequency(CFreq(121.5), 1);
        const SGenericPoint at = kGenericIn[c.area];
        CEventHandler* target = nullptr;
        world.world().elapsedMs += 10000;  // no double clicks here
        ASSERT_EQ(gauge->mouseDown(at.x, at.y, c.buttons, &target), 1);
        EXPECT_EQ(genericKhz(com->activeCopy()), 120000) << "nothing at the press";
        gauge->mouseDrag(at.x, at.y, c.buttons);
        EXPECT_EQ(genericKhz(com->activeCopy()), c.active) << c.area << " " << c.buttons;
        EXPECT_EQ(genericKhz(com->standbyCopy()), c.standby) << c.area << " " << c.buttons;
        gauge->mouseUp(at.x, at.y, c.buttons);
    }

    // Held on: comm steps again at the fifth frame (4 x 4096 = 16384 does not exceed it), nav
    // at the sixth (5 x 4096 = 20480 does not exceed its 20480).
    nav->setFrequency(CFreq(110.0), 0);
    auto navGauge = head<CGenericNavRadioGauge>("nav1");
    com->setFrequency(CFreq(120.0), 0);
    CEventHandler* target = nullptr;
    // One press on each head, then the same frames for both: each head keeps its own repeat time,
    // so the two intervals show side by side.
    gauge->mouseDown(kGenericIn[1].x, kGenericIn[1].y, kGenericRight, &target);
    navGauge->mouseDown(kGenericIn[1].x, kGenericIn[1].y, kGenericRight, &target);
    std::vector<long> comSeen, navSeen;
    for (int i = 0; i < 7; ++i) {
        gauge->mouseDrag(kGenericIn[1].x, kGenericIn[1].y, kGenericRight);
        navGauge->mouseDrag(kGenericIn[1].x, kGenericIn[1].y, kGenericRight);
        comSeen.push_back(genericKhz(com->activeCopy()));
        navSeen.push_back(genericKhz(nav->activeCopy()));
    }
    // Index 0 is the step of the first drag. Indexes 1 to 4 gather 4096 each, reaching 16384,
    // which is not yet enough; index 5 makes it 20480 and steps. The nav head passes its 20480 one
    // frame later, at index 6.
    EXPECT_EQ(comSeen, (std::vector<long>{121000, 121000, 121000, 121000, 121000, 122000, 122000}));
    EXPECT_EQ(navSeen, (std::vector<long>{111000, 111000, 111000, 111000, 111000, 111000, 112000}));

    // Dragged off the pressed area: nothing.
    gauge->mouseDrag(kGenericIn[2].x, kGenericIn[2].y, kGenericRight);
    // Eight frames gather 32768, twice the comm interval, so a head that went on counting off its
    // area would have stepped by now.
    for (int i = 0; i < 8; ++i) gauge->mouseDrag(kGenericIn[2].x, kGenericIn[2].y, kGenericRight);
    EXPECT_EQ(genericKhz(com->activeCopy()), 122000);
}

TEST_F(GenericHeadTest, TheSwapButtonSwapsOnReleaseAnywhereAndTheTestButtonTestsWhileHeld) {
    com->setFrequency(CFreq(120.0), 0);
    com->setFrequency(CFreq(121.5), 1);
    auto gauge = head<CGenericCommRadioGauge>("com1");
    CEventHandler* target = nullptr;
    ASSERT_EQ(gauge->mouseDown(kGenericIn[6].x, kGenericIn[6].y, kGenericLeft, &target), 1);
    gauge->mouseDrag(kGenericIn[6].x, kGenericIn[6].y, kGenericLeft);
    EXPECT_EQ(genericKhz(com->activeCopy()), 120000) << "held, nothing yet";
    // The point is far outside the gauge: the release acts on the area that was pressed, not on
    // the one under the pointer.
    gauge->mouseUp(300, 300, kGenericLeft);
    EXPECT_EQ(genericKhz(com->activeCopy()), 121500);
    EXPECT_EQ(genericKhz(com->standbyCopy()), 120000);
    EXPECT_EQ(gauge->pressedArea, nullptr);

    ASSERT_EQ(gauge->mouseDown(kGenericIn[7].x, kGenericIn[7].y, kGenericLeft, &target), 1);
    EXPECT_EQ(com->testModeOn(), 0) << "the test starts with the held button's first drag";
    gauge->mouseDrag(kGenericIn[7].x, kGenericIn[7].y, kGenericLeft);
    EXPECT_EQ(com->testModeOn(), 1);
    // This release is off the gauge as well, and must still end the test mode.
    gauge->mouseUp(0, 0, kGenericLeft);
    EXPECT_EQ(com->testModeOn(), 0);

    // A release with nothing pressed does nothing.
    gauge->mouseUp(kGenericIn[6].x, kGenericIn[6].y, kGenericLeft);
    // A swap here would have brought 120.00 back as the active frequency.
    EXPECT_EQ(genericKhz(com->activeCopy()), 121500);
}

TEST_F(GenericHeadTest, TwoQuickPressesOnTheStandbyTunerToggleTheFineStep) {
    ScopedFrameStep step(4096);
    auto gauge = head<CGenericCommRadioGauge>("com1");
    auto navGauge = head<CGenericNavRadioGauge>("nav1");
    // The starting state of the flag; the checks below look for a change from it, so they hold
    // whichever way the radio starts.
    const std::uint32_t fine = com->commFlags() & CCommRadio::kSteps25kHz;
    CEventHandler* target = nullptr;
    // The limit is inclusive: 500 ms toggles and 501 does not. The press on area 4 becomes the
    // last pressed one, so the next press on 5 counts as a first press and only the one after it
    // toggles.
    const struct {
        int area, waitMs;
        bool toggles;
    } cases[] = {{5, 0, false}, {5, 500, true}, {5, 501, false}, {4, 100, false}, {5, 100, false}, {5, 100, true}};
    // Each case: one press after waitMs (the first press, and one after another area, start over).
    bool toggled = false;
    for (const auto& c : cases) {
        world.world().elapsedMs += c.waitMs;
        gauge->mouseDown(kGenericIn[c.area].x, kGenericIn[c.area].y, kGenericLeft, &target);
        // No drag comes between press and release, so these clicks never tune the standby
        // frequency.
        gauge->mouseUp(kGenericIn[c.area].x, kGenericIn[c.area].y, kGenericLeft);
        if (c.toggles) toggled = !toggled;
        EXPECT_EQ((com->commFlags() & CCommRadio::kSteps25kHz) != fine, toggled) << c.area << " " << c.waitMs;
    }
    // The nav head's double click does nothing.
    nav->setFrequency(CFreq(110.0), 1);
    // No time passes between the two presses, so they do make a double click.
    navGauge->mouseDown(kGenericIn[5].x, kGenericIn[5].y, kGenericLeft, &target);
    navGauge->mouseDown(kGenericIn[5].x, kGenericIn[5].y, kGenericLeft, &target);
    EXPECT_EQ(genericKhz(nav->standbyCopy()), 110000);
}

TEST_F(GenericHeadTest, WithoutARadioTheHeadTakesNoClick) {
    // The tag is in the vehicle's radio list, but the cast to CCommRadio fails, so the head is
    // left unbound just as with the unknown 'nav2' below.
    auto gauge = head<CGenericCommRadioGauge>("nav1");  // not a communication radio
    EXPECT_EQ(gauge->boundRadio, nullptr);
    auto missing = head<CGenericNavRadioGauge>("nav2");
    EXPECT_EQ(missing->boundRadio, nullptr);
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge->mouseDown(kGenericIn[1].x, kGenericIn[1].y, kGenericLeft, &target), 0);
    EXPECT_EQ(missing->mouseDown(kGenericIn[1].x, kGenericIn[1].y, kGenericLeft, &target), 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(gauge->setCursor(kGenericIn[1].x, kGenericIn[1].y), 0);
    EXPECT_EQ(gauge->groupFlags[0], 0);
}

namespace {

// The first argument is the same for every digit, so the head has to tell digits apart by the
// character alone.
void typeGenericDigit(char digit) { controlEventManager->dispatchKey(0x08, digit); }

}  // namespace

// Typing from the start of entry fills hundreds, tens, units, tenths and hundredths; a sixth
// digit starts again at the hundreds. Each digit tunes the radio when the frequency is in band.
TEST_F(GenericHeadTest, TypedDigitsReplaceTheActiveFrequencyDigitByDigit) {
    controlEventManager = &events;
    com->setFrequency(CFreq(118.0), 0);
    auto gauge = head<CGenericCommRadioGauge>("com1");
    gauge->startHold();
    EXPECT_EQ(gauge->groupFlags[0], CGenericRadioGauge::kGroupSelected);
    // The position is the power of ten the next digit replaces, 2 for hundreds down to -2 for
    // hundredths. From 118.00, '2' at position 1 gives 128.00 and '1' at 0 gives 121.00, which
    // moves the selection to the fraction. The last '9' makes 921.75: the entry keeps it while the
    // radio stays at 121.75.
    const struct {
        char digit;
        long entry, active;
        int position;
        bool fractionSelected;
    } cases[] = {
        {'1', 118000, 118000, 1, false}, {'2', 128000, 128000, 0, false}, {'1', 121000, 121000, -1, true},
        {'7', 121700, 121700, -2, true}, {'5', 121750, 121750, 2, false}, {'9', 921750, 121750, 1, false},
    };
    for (const auto& c : cases) {
        typeGenericDigit(c.digit);
        EXPECT_EQ(genericKhz(gauge->entryFrequency), c.entry) << c.digit;
        EXPECT_EQ(genericKhz(com->activeCopy()), c.active) << c.digit << ": out of band stays as it was";
        EXPECT_EQ(gauge->entryPosition, c.position) << c.digit;
        EXPECT_EQ(gauge->groupFlags[1] == CGenericRadioGauge::kGroupSelected, c.fractionSelected) << c.digit;
        EXPECT_EQ(gauge->groupFlags[0] == CGenericRadioGauge::kGroupSelected, !c.fractionSelected) << c.digit;
    }
}

TEST_F(GenericHeadTest, KeysStepTheSelectedGroupAndEntryEndsFiveSecondsAfterTheLastKey) {
    ScopedFrameStep step(4096);
    controlEventManager = &events;
    nav->setFrequency(CFreq(110.0), 0);
    auto gauge = head<CGenericNavRadioGauge>("nav1");
    gauge->startHold();
    controlEventManager->dispatchKeyId(makeTag("ival"));
    EXPECT_EQ(genericKhz(nav->activeCopy()), 111000);
    controlEventManager->dispatchKeyId(makeTag("anav"));
    EXPECT_EQ(gauge->groupFlags[1], CGenericRadioGauge::kGroupSelected);
    controlEventManager->dispatchKeyId(makeTag("dval"));
    // From 111.00 one 50 kHz step down gives 111.95, not 110.95.
    EXPECT_EQ(genericKhz(nav->activeCopy()), 111950) << "the fraction wraps within the MHz";
    controlEventManager->dispatchKeyId(makeTag("acom"));  // the comm head's key: not bound here
    EXPECT_EQ(gauge->groupFlags[1], CGenericRadioGauge::kGroupSelected);

    // 80 frames of 1/16 s after the last key: the selection goes and the keys with it.
    for (int frame = 1; frame < 80; ++frame) gauge->drawNeedles();
    EXPECT_TRUE(gauge->isHolding());
    // The 80th draw brings the time to 80 x 4096 = 327680, which equals kEntryTime; reaching the
    // limit is enough to end the entry. The time is counted in drawNeedles(), so a head that is
    // not drawn does not time out.
    gauge->drawNeedles();
    EXPECT_FALSE(gauge->isHolding());
    for (std::uint8_t flag : gauge->groupFlags) EXPECT_EQ(flag, 0);
    controlEventManager->dispatchKeyId(makeTag("ival"));
    EXPECT_EQ(genericKhz(nav->activeCopy()), 111950);
}

namespace {

// The key callback below is a plain function and captures nothing, so the test hands it the head
// through this pointer and must set it before the key is sent.
CGenericRadioGauge* letterTarget = nullptr;
int typeLetterIntoHead(CEventHandler*, SCallbackItem*, std::intptr_t) {
    letterTarget->enterDigit();
    return 1;
}

}  // namespace

// The nav receiver takes a typed frequency only inside its band, and a key that is no digit
// changes nothing, whatever binding passes it on.
TEST_F(GenericHeadTest, OnlyDigitsTypedIntoTheBandTuneTheReceiver) {
    controlEventManager = &events;
    nav->setFrequency(CFreq(110.3), 0);
    auto gauge = head<CGenericNavRadioGauge>("nav1");
    gauge->startHold();
    typeGenericDigit('9');
    // The first digit replaces the hundreds of 110.30, giving 910.30, which the radio refuses.
    EXPECT_EQ(genericKhz(gauge->entryFrequency), 910300);
    EXPECT_EQ(genericKhz(nav->activeCopy()), 110300);
    typeGenericDigit('1');
    typeGenericDigit('7');
    EXPECT_EQ(genericKhz(nav->activeCopy()), 110300) << "917.30 is still out of band";

    // Holding again restarts the entry from the radio's active frequency at the hundreds, dropping
    // the refused 917.30; the checks after the letter depend on this.
    gauge->startHold();
    CControlManager letters(9);
    // Binds the letter keys to a callback that calls enterDigit() directly, so the head itself has
    // to reject a character that is no digit.
    letters.bindNewKey(makeTag("abcd"), &typeLetterIntoHead, keyclass::letter);
    letters.setActive(&letters);
    letterTarget = gauge.get();
    controlEventManager->dispatchKey(0x1E, 'a');
    letters.setActive(nullptr);
    EXPECT_EQ(genericKhz(gauge->entryFrequency), 110300);
    // The position has not moved either, so the digits that follow start at the hundreds: 1, 1 and
    // 4 turn 110.30 into 114.30, with the fraction kept.
    EXPECT_EQ(gauge->entryPosition, 2);
    typeGenericDigit('1');
    typeGenericDigit('1');
    typeGenericDigit('4');
    EXPECT_EQ(genericKhz(nav->activeCopy()), 114300);
}
