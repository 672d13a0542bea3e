/*
 * Tests the two transponder heads against real radio objects, built from short tag texts through
 * the fixture. The tests drive the heads by frames, keys and mouse calls, then compare the radio's
 * code or mode and the entry's digit states. Time passes only through frameStep, which the tests
 * set themselves, so the number of calls decides when a hold ends or a digit repeats.
 */
#include "cockpit/gauges/kingtransponders.h"

#include <gtest/gtest.h>
#include <vector>

#include "cockpit/gauges/testing/king_heads.h"

using namespace kingtesting;

namespace {

TEST_F(KingHeadTest, TheKeypadHeadGivesTheKeysBackFiveSecondsAfterTheLastOne) {
    CBKXPDRKT76Radio kt76;
    addRadio(kt76, "kt76");
    auto gauge = head<CBKXPDRKT76Gauge>("<radi>\nkt76\n1\n");
    gauge->startHold();
    frameStep = 0x4000;
    // 19 quarter-second steps make 4.75 s, one step short of the end.
    for (int frame = 0; frame < 19; ++frame) gauge->drawNeedles();
    ASSERT_TRUE(gauge->isHolding());
    events_.dispatchKeyId(makeTag("ival"));  // a key starts the five seconds again
    for (int frame = 0; frame < 19; ++frame) gauge->drawNeedles();
    EXPECT_TRUE(gauge->isHolding());
    gauge->drawNeedles();  // 20 steps of 0x4000 make exactly 5 s
    EXPECT_FALSE(gauge->isHolding());
    // The end of the hold takes the selection with it.
    EXPECT_EQ(gauge->entry.selected(), -1);
}

// ---- transponder heads ----

const char* const kKt79Body = "<conn>\nxpdr\n<iden>\n100\n50\n<knob>\n10\n10\n30\n20\n<alt_>\n60\n50\n<mode>\n0\n0\n";

TEST_F(KingHeadTest, TheBasicTransponderKnobTurnsDownUpToItsMiddleAndDigitsStepByButton) {
    CTransponder xpdr;
    addRadio(xpdr, "xpdr");
    auto gauge = head<CBasicKingTransponderGauge>(kKt79Body);
    ASSERT_EQ(gauge->transponder, &xpdr);
    xpdr.setModeSwitch(CTransponder::kOn);
    gauge->mouseUp(20, 15, 1);  // (10 + 30) / 2: the middle turns down
    EXPECT_EQ(xpdr.modeSwitchSetting(), CTransponder::kTest);
    // One pixel right of the middle already turns up.
    gauge->mouseUp(21, 15, 1);
    EXPECT_EQ(xpdr.modeSwitchSetting(), CTransponder::kOn);

    // Digit columns of 5 from x 100, one apart: thousands 100..105, hundreds 106..111 ...
    const struct {
        int x, buttons, code;
    } cases[] = {{100, 1, 2200}, {111, 1, 2300}, {112, 2, 2370}, {117, 2, 2360}, {118, 1, 2361}, {123, 2, 2360}};
    // Each case goes on from the code the one before left. From 1200 the thousands go up to 2200
    // and the hundreds to 2300; the tens then step down from 0 to 7, giving 2370 with the hundreds
    // untouched. The x values take both ends of the columns.
    for (const auto& c : cases) {
        gauge->mouseUp(c.x, 55, c.buttons);
        EXPECT_EQ(xpdr.code(), c.code) << c.x;
    }
    EXPECT_EQ(gauge->entry.states[3], kKingDigitLit);
}

// Typing starts at the thousands and highlights where the next digit goes, for both heads.
TEST_F(KingHeadTest, TypedCodesStartAtTheThousandsAndStayInTheFourDigits) {
    CTransponder xpdr;
    addRadio(xpdr, "xpdr");
    CBKXPDRKT76Radio kt76;
    addRadio(kt76, "kt76");
    auto basic = head<CBasicKingTransponderGauge>(kKt79Body);
    auto keypad = head<CBKXPDRKT76Gauge>("<radi>\nkt76\n1\n");
    ASSERT_EQ(keypad->transponder, &kt76);
    // The heads are held one at a time, and stopHold lets the first go before the second starts,
    // so each radio gets its own four digits.
    for (CGauge* gauge : {static_cast<CGauge*>(basic.get()), static_cast<CGauge*>(keypad.get())}) {
        gauge->startHold();
        const struct {
            char digit;
            int selected;  // the digit state 2 afterwards
        } steps[] = {{'1', 1}, {'2', 2}, {'3', 3}, {'4', 0}};
        const SKingCodeEntry& entry = gauge == basic.get() ? basic->entry : keypad->entry;
        for (const auto& s : steps) {
            type(s.digit);
            EXPECT_EQ(entry.selected(), s.selected) << s.digit;
            // selected() reports just the first match, so the count is needed to show that the
            // earlier digit was given up.
            int selectedCount = 0;
            for (std::uint8_t state : entry.states) selectedCount += state == kKingDigitSelected;
            EXPECT_EQ(selectedCount, 1);
        }
        gauge->stopHold();
    }
    EXPECT_EQ(xpdr.code(), 1234);
    EXPECT_EQ(kt76.code(), 1234);
}

TEST_F(KingHeadTest, HoldingACodeWindowStepsAtOnceAndThenEveryFiveSixteenthsUntilMovedOff) {
    CBKXPDRKT76Radio kt76;
    addRadio(kt76, "kt76");
    kt76.setCode(1200);
    // The gauge's corner is 100, 200 and area 2, the hundreds, spans 10 to 19 across, so x 115
    // lies inside it and x 125 outside.
    auto gauge = head<CBKXPDRKT76Gauge>("<size>\n100\n200\n60\n20\n<radi>\nkt76\n1\n<ca02>\n<bgno>\n<rect>\n10\n0\n19\n9\n<endo>\n");
    CEventHandler* target = nullptr;
    ASSERT_EQ(gauge->mouseDown(115, 205, 2, &target), 1);
    EXPECT_EQ(target, gauge.get());
    frameStep = 4096;
    std::vector<int> codes;
    for (int frame = 0; frame < 12; ++frame) {
        gauge->mouseDrag(115, 205, 2);
        codes.push_back(kt76.code());
    }
    // At once, then after 20,480 more: five frames of 4,096 make 20,480, the sixth passes it.
    EXPECT_EQ(codes, (std::vector<int>{1300, 1300, 1300, 1300, 1300, 1300, 1400, 1400, 1400, 1400, 1400, 1400}));
    // Twelve frames would be enough for two more steps if the pointer were still on the window.
    for (int frame = 0; frame < 12; ++frame) gauge->mouseDrag(125, 205, 2);
    EXPECT_EQ(kt76.code(), 1400);
    gauge->mouseUp(125, 205, 2);
}

TEST_F(KingHeadTest, TheModeSelectorStepsDownWithTheLeftButtonAndAReleaseElsewhereDoesNothing) {
    CBKXPDRKT76Radio kt76;
    addRadio(kt76, "kt76");
    // Area 16 is the mode knob and area 5 the IDT key; with no size given, their places are used
    // as they stand.
    auto gauge = head<CBKXPDRKT76Gauge>(
        "<radi>\nkt76\n1\n<ca16>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n<ca05>\n<bgno>\n<rect>\n20\n0\n29\n9\n<endo>\n");
    kt76.setModeSwitch(CTransponder::kStandby);
    // Each case starts from the mode the last one left. Button value 4 has bit 1 clear and so
    // steps up, from standby to test. The last case is released over the IDT area, where the press
    // did not begin, and leaves the mode alone.
    const struct {
        int buttons, releaseX, mode;
    } cases[] = {{1, 5, CTransponder::kOff}, {2, 5, CTransponder::kStandby}, {4, 5, CTransponder::kTest},
                 {1, 25, CTransponder::kTest}};
    for (const auto& c : cases) {
        CEventHandler* target = nullptr;
        ASSERT_EQ(gauge->mouseDown(5, 5, c.buttons, &target), 1);
        gauge->mouseUp(c.releaseX, 5, c.buttons);
        EXPECT_EQ(kt76.modeSwitchSetting(), c.mode) << c.buttons << " " << c.releaseX;
        EXPECT_EQ(gauge->pressedArea, nullptr);
    }
}

}  // namespace
