/*
 * Builds the King radio heads from short panel texts, drives them with clicks, keys, typed digits
 * and drawings, and checks the radio's frequency, the group states and single pixels. The fixtures
 * supply the clock, the event dispatch, the frame and the fonts, so times and pixel places are
 * exact. Most tests run a table of steps; in the typing and group key tables each row builds on
 * the one before, while the click table starts afresh for every row.
 */
#include "cockpit/gauges/kingradios.h"

#include <gtest/gtest.h>

#include "cockpit/gauges/testing/king_heads.h"

using namespace kingtesting;

namespace {

// ---- nav and comm heads ----

const char* const kNavHeadBody = "<conn>\nnavi\n<use_>\n100\n50\n<stby>\n200\n50\n<swap>\n125\n50\n127\n59\n";

TEST_F(KingHeadTest, TypedDigitsFillHundredsToHundredthsAndTheSixthStartsAgain) {
    // The radio starts at 110.30, so the first two digits, both 1, replace equal ones: the
    // frequency stays while the position moves.
    CNavRadio nav;
    addRadio(nav, "navi");
    nav.setFrequency(CNavFreq(110.3), 0);
    auto gauge = head<CBasicKingNavRadioGauge>(kNavHeadBody);
    gauge->startHold();
    const struct {
        char digit;
        int khz;       // the active frequency at once after the digit
        int position;  // where the next digit goes
        bool mhzSelected;
    } steps[] = {{'1', 110300, 1, true}, {'1', 110300, 0, true},  {'3', 113300, -1, false},
                 {'4', 113400, -2, false}, {'5', 113450, 2, true}, {'1', 113450, 1, true}};
    for (const auto& s : steps) {
        EXPECT_EQ(type(s.digit), 1);
        EXPECT_EQ(nav.activeCopy().toKHz(), s.khz) << s.digit;
        EXPECT_EQ(gauge->entry.position, s.position) << s.digit;
        EXPECT_EQ(gauge->entry.activeMhz == kKingDigitSelected, s.mhzSelected) << s.digit;
        EXPECT_EQ(gauge->entry.activeFraction == kKingDigitSelected, !s.mhzSelected) << s.digit;
    }
}

TEST_F(KingHeadTest, ClicksStepTheGroupUnderTheMouseDownWithTheRightButtonBoundsIncluded) {
    // Columns from x 100: MHz 100..124, point, fraction 128..144; standby from 200.
    const struct {
        int x, y, buttons;
        // The cases take the bounds from both sides. In x, 124 and 144 still hit while 145 misses;
        // in y, 50 and 59 hit while 49 and 60 miss.
        int active, standby;  // kHz afterwards
    } cases[] = {
        {100, 50, 1, 111300, 115000}, {124, 59, 2, 109300, 115000}, {144, 50, 1, 110350, 115000},
        {128, 55, 2, 110250, 115000}, {200, 50, 1, 110300, 116000}, {244, 50, 2, 110300, 115950},  // the fraction wraps in its MHz
        {145, 50, 1, 110300, 115000}, {100, 60, 1, 110300, 115000}, {100, 49, 1, 110300, 115000},
        {126, 50, 1, 115000, 110300},  // over the point: no group, but the swap area takes it
    };
    CNavRadio nav;
    addRadio(nav, "navi");
    for (const auto& c : cases) {
        // Both frequencies are set again and the head is built anew for every case, so no step or
        // lit group carries over.
        nav.setFrequency(CNavFreq(110.3), 0);
        nav.setFrequency(CNavFreq(115.0), 1);
        auto gauge = head<CBasicKingNavRadioGauge>(kNavHeadBody);
        gauge->mouseUp(c.x, c.y, c.buttons);
        EXPECT_EQ(nav.activeCopy().toKHz(), c.active) << c.x << "," << c.y;
        EXPECT_EQ(nav.standbyCopy().toKHz(), c.standby) << c.x << "," << c.y;
    }
    // A radio that is off takes no clicks.
    nav.setFrequency(CNavFreq(110.3), 0);
    // The frequency is set back first, so an unchanged 110.30 shows that the click at a valid
    // place was ignored.
    nav.setActive(0);
    head<CBasicKingNavRadioGauge>(kNavHeadBody)->mouseUp(100, 50, 1);
    EXPECT_EQ(nav.activeCopy().toKHz(), 110300);
}

TEST_F(KingHeadTest, TheGroupKeyTogglesWithinASecondAndReturnsToMhzAfterOne) {
    auto gauge = head<CBasicKingNavRadioGauge>(kNavHeadBody);  // no radio: the key still works
    gauge->startHold();
    const struct {
        double wait;
        bool mhz;
    } presses[] = {{0.2, false}, {0.5, true}, {0.9, false}, {1.0, true}, {1.5, true}, {0.1, false}};
    for (const auto& p : presses) {
        advanceSeconds(p.wait);
        EXPECT_EQ(events_.dispatchKeyId(makeTag("anav")), 1);
        EXPECT_EQ(gauge->entry.activeMhz == kKingDigitSelected, p.mhz) << p.wait;
        EXPECT_EQ(gauge->entry.activeFraction == kKingDigitSelected, !p.mhz) << p.wait;
    }
}

TEST_F(KingHeadTest, TheCommHeadsGroupKeyWaitsForAnActiveRadio) {
    CCommRadio com;
    addRadio(com, "comm");
    auto gauge = head<CBasicKingCommRadioGauge>("<conn>\ncomm\n<use_>\n100\n50\n<stby>\n200\n50\n");
    gauge->startHold();
    // The press with the radio off comes well within the second, so a working toggle would have
    // moved to the fraction. MHz staying selected shows that the key was held back by the radio
    // and not by the clock.
    com.setActive(0);
    advanceSeconds(0.1);
    events_.dispatchKeyId(makeTag("acom"));
    EXPECT_EQ(gauge->entry.activeMhz, kKingDigitSelected);
    com.setActive(1);
    advanceSeconds(0.1);
    events_.dispatchKeyId(makeTag("acom"));
    EXPECT_EQ(gauge->entry.activeFraction, kKingDigitSelected);

    // The increase key steps the selected group, once per press.
    com.setFrequency(CComFreq(119.45), 0);
    // The fraction is the selected group by now, so the key takes one fraction step, from 119.45
    // to 119.475, and leaves the MHz alone.
    events_.dispatchKeyId(makeTag("ival"));
    EXPECT_EQ(com.activeCopy().toKHz(), 119475);
}

TEST_F(KingHeadTest, TheAreaNavigationHeadTakesOnlyItsReceiverAndLightsOneGroup) {
    // A plain nav radio is connected by a matching tag, yet the head must not keep it, since its
    // distance, speed and time readouts need the area navigation receiver.
    CNavRadio plain;
    addRadio(plain, "navi");
    auto refused = head<CComplexKingNavRadioGauge>("<conn>\nnavi\n<frq_>\n100\n50\n");
    EXPECT_EQ(refused->radio, nullptr);

    CRNavRadio rnav;
    addRadio(rnav, "rnav");
    rnav.setFrequency(CNavFreq(112.0), 0);
    auto gauge = head<CComplexKingNavRadioGauge>("<conn>\nrnav\n<frq_>\n100\n50\n");
    ASSERT_EQ(gauge->rnavRadio, &rnav);
    // With the frequency at x 100 the fraction spans 128 to 144, so 130 steps 112.00 to 112.05.
    // The next click at 110 is in the MHz group, gives 113.05 and must also reset the fraction lit
    // here.
    gauge->mouseUp(130, 50, 1);
    EXPECT_EQ(rnav.activeCopy().toKHz(), 112050);
    EXPECT_EQ(gauge->entry.activeFraction, kKingDigitLit);
    gauge->mouseUp(110, 50, 1);
    EXPECT_EQ(rnav.activeCopy().toKHz(), 113050);
    EXPECT_EQ(gauge->entry.activeMhz, kKingDigitLit);
    EXPECT_EQ(gauge->entry.activeFraction, kKingDigitNormal);
}

TEST_F(KingDrawTest, DigitsOfALitOrSelectedGroupAreBrightAndALitGroupDimsAfterOneDrawing) {
    CNavRadio nav;
    addRadio(nav, "navi");
    nav.setFrequency(CNavFreq(110.3), 0);
    nav.setFrequency(CNavFreq(115.0), 1);
    auto gauge = head<CBasicKingNavRadioGauge>("<conn>\nnavi\n<use_>\n10\n10\n<stby>\n10\n40\n");
    // The states are set directly so that a single drawing shows both kinds: the lit group has to
    // dim afterwards, the selected one has to stay.
    gauge->entry.activeMhz = kKingDigitLit;
    gauge->entry.standbyFraction = kKingDigitSelected;
    gauge->drawNeedles();
    // Digits 8 apart, the point 4: MHz at 10, 18, 26; the point at 34; fraction at 38, 46.
    const struct {
        int x, y;
        bool lit;
    } pixels[] = {{10, 10, true}, {32, 18, true}, {35, 10, false}, {38, 10, false},
                  {52, 18, false}, {10, 40, false}, {38, 40, true}, {52, 48, true}};
    for (const auto& p : pixels) EXPECT_EQ(frame_.pixel(p.x, p.y), p.lit ? bright : amber) << p.x << "," << p.y;
    // Column 37 is the last one of the point's cell, just before the fraction begins at 38, and
    // must stay empty.
    EXPECT_EQ(frame_.pixel(37, 10), 0u);
    EXPECT_EQ(gauge->entry.activeMhz, kKingDigitNormal);
    EXPECT_EQ(gauge->entry.standbyFraction, kKingDigitSelected);

    nav.setActive(0);  // nothing over the bitmap while the radio is off
    // The row is moved to a part of the frame where nothing was drawn before, so an empty pixel
    // there proves that the second call drew no digits.
    gauge->activeY = 70;
    gauge->drawNeedles();
    EXPECT_EQ(frame_.pixel(10, 70), 0u);
}

TEST_F(KingDrawTest, TheAreaNavigationHeadRightAlignsItsUnitsUnderTheirValues) {
    CRNavRadio rnav;
    addRadio(rnav, "rnav");
    auto gauge = head<CComplexKingNavRadioGauge>(
        "<conn>\nrnav\n<frq_>\n10\n10\n<nm__>\n10\n40\n<kt__>\n60\n40\n<min_>\n110\n40\n");
    // No station is tuned in, so the values are dashes, but the unit labels are drawn all the same
    // and their edges can be checked.
    gauge->drawNeedles();
    // Rows of labels start at the value's y + the tallest digit + 1 = y + 10.
    const struct {
        int x, y;
        std::uint32_t pixel;
    } pixels[] = {
        {20, 20, ScopedKingFonts::kLabelPixel},  // "FRQ" at x + 10
        {19, 20, 0u},
        {10, 40, amber},                         // "---" without a station
        {15, 50, ScopedKingFonts::kLabelPixel},  // "NM" at x + 5
        {64, 50, ScopedKingFonts::kLabelPixel},  // "KT", 9 wide, ends at 60 + 12
        {63, 50, 0u},
        {72, 50, ScopedKingFonts::kLabelPixel},
        {73, 50, 0u},
        {120, 50, ScopedKingFonts::kLabelPixel},  // "MIN", 14 wide, ends at 110 + 10
        {121, 50, 0u},
        {107, 50, ScopedKingFonts::kLabelPixel},
        {106, 50, 0u},
    };
    for (const auto& p : pixels) EXPECT_EQ(frame_.pixel(p.x, p.y), p.pixel) << p.x << "," << p.y;
}

}  // namespace
