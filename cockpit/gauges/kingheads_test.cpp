#include "cockpit/gauges/kingheads.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/kingadf.h"
#include "cockpit/gauges/kingaudio.h"
#include "cockpit/gauges/kingautopilots.h"
#include "cockpit/gauges/kinggps.h"
#include "cockpit/gauges/kingnavcomm.h"
#include "cockpit/gauges/kingradios.h"
#include "cockpit/gauges/kingtransponders.h"
#include "cockpit/gauges/testing/course_testing.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/base/framestep.h"
#include "core/base/testing/streamtext.h"
#include "core/input/testing/input_testing.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/radio/adf.h"
#include "core/radio/audiopanel.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/commradio.h"
#include "ui/gps/kln89gps.h"
#include "core/radio/kt76radio.h"
#include "core/radio/kx155radio.h"
#include "core/radio/navradio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/rnavradio.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "platform/system.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"

namespace {

// The running clock as the test moves it: the real counter's reading when the test began,
// plus what the test added.
struct KingTestClock {
    static inline std::uint64_t base = 0;
    static inline std::uint64_t added = 0;
    static std::uint64_t read() { return base + added; }
};

// Fonts without pictures: digits 7 wide and the point 3, one pixel apart, rows 9 high; the
// tiny font's digits 4 wide.
// Every glyph a solid box; the labels' own colour is kLabelPixel.
class ScopedKingFonts {
public:
    static constexpr std::uint32_t kLabelPixel = 0x00ABCDEF;

    ScopedKingFonts() : digits_(uiFontDigi), labels_(uiFontTiny) {
        for (const char* c = "0123456789-"; *c; ++c) solidGlyph(digitFont_, *c, 7, 9);
        solidGlyph(digitFont_, '.', 3, 9);
        digitFont_.tallestGlyph = 9;
        for (const char* c = "0123456789-<>^ACDEFGIKLMNOQRSTUVY"; *c; ++c) solidGlyph(tinyFont_, *c, 4, 6);
        tinyFont_.tallestGlyph = 6;
        tinyFont_.bitmapPixelTables[0][1] = kLabelPixel;
        uiFontDigi = &digitFont_;
        uiFontTiny = &tinyFont_;
    }
    ~ScopedKingFonts() {
        uiFontDigi = digits_;
        uiFontTiny = labels_;
    }
    ScopedKingFonts(const ScopedKingFonts&) = delete;
    ScopedKingFonts& operator=(const ScopedKingFonts&) = delete;

private:
    static void solidGlyph(CBitFont& font, char c, int width, int height) {
        static const std::vector<std::uint8_t> solid(7 * 9, 1);
        const auto code = static_cast<unsigned char>(c);
        font.glyphWidths[code] = width;
        font.glyphHeights[code] = height;
        font.glyphs[code] = solid.data();
        font.bitmapWidths[0] = 7;
    }

    CBitFont* digits_;
    CBitFont* labels_;
    CBitFont digitFont_;
    CBitFont tinyFont_;
};

// A radio's unit id and number, as its subsystem description gives them.
void nameRadio(CRadio& radio, const char* unitId) {
    readFromText(radio, std::string("<bgno>\n<unId>\n") + unitId + "\n<uNum>\n1\n<endo>\n");
}

class KingHeadTest : public ::testing::Test {
protected:
    KingHeadTest() {
        // The running clock never goes back: a test starts where the last one left it when
        // that lies ahead of the real counter.
        KingTestClock::base = std::max(platform::queryCounter(), KingTestClock::read());
        KingTestClock::added = 0;
        platform::setCounterSource(&KingTestClock::read);
        controlEventManager = &events_;
        readFromText(vehicle_, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        radios_ = radioManagerOf(&vehicle_);
    }
    ~KingHeadTest() override {
        platform::setCounterSource(nullptr);
        frameStep = savedStep_;
    }

    static void advanceSeconds(double seconds) {
        KingTestClock::added += static_cast<std::uint64_t>(seconds * 1e9);
    }
    // Adds a powered radio with that unit id to the vehicle.
    void addRadio(CRadio& radio, const char* unitId) {
        nameRadio(radio, unitId);
        radio.setActive(1);
        ASSERT_NE(radios_, nullptr);
        radios_->addRadio(&radio);
    }
    // A head read from its panel-file body and linked to the vehicle.
    template <class Gauge>
    std::unique_ptr<Gauge> head(const std::string& body) {
        auto gauge = gaugeFromBody<Gauge>(body);
        gauge->connect(&vehicle_, nullptr);
        gauge->update();
        return gauge;
    }
    // A typed digit as the keyboard gives it.
    int type(char digit) { return events_.dispatchKey(0x02, digit); }

    ScopedCockpitWorld world_;
    ScopedKingFonts fonts_;
    ScopedKeyManager keys_{true};
    ScopedControlState controls_;
    CControlEventManager events_;
    ScopedVehiclePartMaker maker_{&makeRadioManagerPart};
    std::int32_t savedStep_ = frameStep;
    CVehicle vehicle_{"zylh"};
    CRadioManager* radios_ = nullptr;
};

// ---- shared readouts ----

TEST(KingReadouts, FrequencyTextsHaveSixCharactersWithZerosInFront) {
    const struct {
        double mhz;
        const char* text;
    } cases[] = {{110.3, "110.30"}, {118.025, "118.02"}, {8.5, "008.50"}, {0.0, "000.00"}};
    for (const auto& c : cases) {
        char text[16];
        kingFrequencyText(CFreq(c.mhz), text);
        EXPECT_STREQ(text, c.text) << c.mhz;
    }
}

TEST(KingReadouts, LitDigitsGoBackToNormalAfterOneDrawingAndSelectedOnesStay) {
    std::uint8_t mhz = kKingDigitLit, fraction = kKingDigitSelected;
    drawKingFrequency(nullptr, 0, 0, "110.30", mhz, fraction);
    EXPECT_EQ(mhz, kKingDigitNormal);
    EXPECT_EQ(fraction, kKingDigitSelected);
}

// ---- nav and comm heads ----

const char* const kNavHeadBody = "<conn>\nnavi\n<use_>\n100\n50\n<stby>\n200\n50\n<swap>\n125\n50\n127\n59\n";

TEST_F(KingHeadTest, TypedDigitsFillHundredsToHundredthsAndTheSixthStartsAgain) {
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
        nav.setFrequency(CNavFreq(110.3), 0);
        nav.setFrequency(CNavFreq(115.0), 1);
        auto gauge = head<CBasicKingNavRadioGauge>(kNavHeadBody);
        gauge->mouseUp(c.x, c.y, c.buttons);
        EXPECT_EQ(nav.activeCopy().toKHz(), c.active) << c.x << "," << c.y;
        EXPECT_EQ(nav.standbyCopy().toKHz(), c.standby) << c.x << "," << c.y;
    }
    // A radio that is off takes no clicks.
    nav.setFrequency(CNavFreq(110.3), 0);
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
    events_.dispatchKeyId(makeTag("ival"));
    EXPECT_EQ(com.activeCopy().toKHz(), 119475);
}

TEST_F(KingHeadTest, TheAreaNavigationHeadTakesOnlyItsReceiverAndLightsOneGroup) {
    CNavRadio plain;
    addRadio(plain, "navi");
    auto refused = head<CComplexKingNavRadioGauge>("<conn>\nnavi\n<frq_>\n100\n50\n");
    EXPECT_EQ(refused->radio, nullptr);

    CRNavRadio rnav;
    addRadio(rnav, "rnav");
    rnav.setFrequency(CNavFreq(112.0), 0);
    auto gauge = head<CComplexKingNavRadioGauge>("<conn>\nrnav\n<frq_>\n100\n50\n");
    ASSERT_EQ(gauge->rnavRadio, &rnav);
    gauge->mouseUp(130, 50, 1);
    EXPECT_EQ(rnav.activeCopy().toKHz(), 112050);
    EXPECT_EQ(gauge->entry.activeFraction, kKingDigitLit);
    gauge->mouseUp(110, 50, 1);
    EXPECT_EQ(rnav.activeCopy().toKHz(), 113050);
    EXPECT_EQ(gauge->entry.activeMhz, kKingDigitLit);
    EXPECT_EQ(gauge->entry.activeFraction, kKingDigitNormal);
}

TEST_F(KingHeadTest, HeadsNameThemselvesAndAnswerTheirBasesRecord) {
    const struct {
        std::unique_ptr<CGauge> gauge;
        const char* tag;
        const char* name;
        const SClassInfo* base;
    } cases[] = {
        {std::make_unique<CBasicKingNavRadioGauge>(), "kn53", "CBasicKingNavRadioGauge", &CNavRadioGauge::classRecord},
        {std::make_unique<CComplexKingNavRadioGauge>(), "kn80", "CComplexKingNavRadioGauge",
         &CNavRadioGauge::classRecord},
        {std::make_unique<CBasicKingCommRadioGauge>(), "ky96", "CBasicKingCommRadioGauge",
         &CCommRadioGauge::classRecord},
        {std::make_unique<CBasicKingTransponderGauge>(), "kt79", "CBasicKingTransponderGauge",
         &CBitmapGauge::classRecord},
        {std::make_unique<CBKXPDRKT76Gauge>(), "kt76", "CBKXPDRKT76Gauge", &CBitmapGauge::classRecord},
        {std::make_unique<CBasicKingAutopilotGauge>(), "atop", "CBasicKingAutopilotGauge", &CBitmapGauge::classRecord},
        {std::make_unique<CBKAudioKMA26Gauge>(), "kma2", "CBKAudioKMA26Gauge", &CBitmapGauge::classRecord},
    };
    for (const auto& c : cases) {
        char signature[5] = {};
        c.gauge->classSignature(signature);
        EXPECT_STREQ(signature, c.tag);
        StringSB name;
        c.gauge->className(name);
        EXPECT_STREQ(name.text(), c.name);
        EXPECT_EQ(c.gauge->classInfo(), c.base) << c.tag;
        StringList lines(false);
        c.gauge->addHelpLines(lines);
        ASSERT_GE(lines.count(), 2u);
        EXPECT_STREQ(lines.at(1)->text(), c.name);
        EXPECT_EQ(std::string(lines.at(2)->text()), std::string(c.base->name.text()));
        std::unique_ptr<CGauge> copy(c.gauge->clone());
        ASSERT_NE(copy, nullptr);
        copy->classSignature(signature);
        EXPECT_STREQ(signature, c.tag);
    }
}

// Pixels of a drawn head at 32 bits per pixel; the amber and bright values as the font makes them.
class KingDrawTest : public KingHeadTest {
protected:
    KingDrawTest() {
        setClipWindow(0, 0, 199, 99);
        CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
        amber = fontTextPixel();
        CBitFont::setTrueColor(kKingBright.red, kKingBright.green, kKingBright.blue);
        bright = fontTextPixel();
    }
    ScopedDrawState state_;
    MappedFrame frame_{200, 100, 32};
    std::uint32_t amber = 0, bright = 0;
};

TEST_F(KingDrawTest, DigitsOfALitOrSelectedGroupAreBrightAndALitGroupDimsAfterOneDrawing) {
    CNavRadio nav;
    addRadio(nav, "navi");
    nav.setFrequency(CNavFreq(110.3), 0);
    nav.setFrequency(CNavFreq(115.0), 1);
    auto gauge = head<CBasicKingNavRadioGauge>("<conn>\nnavi\n<use_>\n10\n10\n<stby>\n10\n40\n");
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
    EXPECT_EQ(frame_.pixel(37, 10), 0u);
    EXPECT_EQ(gauge->entry.activeMhz, kKingDigitNormal);
    EXPECT_EQ(gauge->entry.standbyFraction, kKingDigitSelected);

    nav.setActive(0);  // nothing over the bitmap while the radio is off
    gauge->activeY = 70;
    gauge->drawNeedles();
    EXPECT_EQ(frame_.pixel(10, 70), 0u);
}

TEST_F(KingDrawTest, TheAreaNavigationHeadRightAlignsItsUnitsUnderTheirValues) {
    CRNavRadio rnav;
    addRadio(rnav, "rnav");
    auto gauge = head<CComplexKingNavRadioGauge>(
        "<conn>\nrnav\n<frq_>\n10\n10\n<nm__>\n10\n40\n<kt__>\n60\n40\n<min_>\n110\n40\n");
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

TEST_F(KingHeadTest, TheKeypadHeadGivesTheKeysBackFiveSecondsAfterTheLastOne) {
    CBKXPDRKT76Radio kt76;
    addRadio(kt76, "kt76");
    auto gauge = head<CBKXPDRKT76Gauge>("<radi>\nkt76\n1\n");
    gauge->startHold();
    frameStep = 0x4000;
    for (int frame = 0; frame < 19; ++frame) gauge->drawNeedles();
    ASSERT_TRUE(gauge->isHolding());
    events_.dispatchKeyId(makeTag("ival"));  // a key starts the five seconds again
    for (int frame = 0; frame < 19; ++frame) gauge->drawNeedles();
    EXPECT_TRUE(gauge->isHolding());
    gauge->drawNeedles();  // 20 steps of 0x4000 make exactly 5 s
    EXPECT_FALSE(gauge->isHolding());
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
    gauge->mouseUp(21, 15, 1);
    EXPECT_EQ(xpdr.modeSwitchSetting(), CTransponder::kOn);

    // Digit columns of 5 from x 100, one apart: thousands 100..105, hundreds 106..111 ...
    const struct {
        int x, buttons, code;
    } cases[] = {{100, 1, 2200}, {111, 1, 2300}, {112, 2, 2370}, {117, 2, 2360}, {118, 1, 2361}, {123, 2, 2360}};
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
    for (int frame = 0; frame < 12; ++frame) gauge->mouseDrag(125, 205, 2);
    EXPECT_EQ(kt76.code(), 1400);
    gauge->mouseUp(125, 205, 2);
}

TEST_F(KingHeadTest, TheModeSelectorStepsDownWithTheLeftButtonAndAReleaseElsewhereDoesNothing) {
    CBKXPDRKT76Radio kt76;
    addRadio(kt76, "kt76");
    auto gauge = head<CBKXPDRKT76Gauge>(
        "<radi>\nkt76\n1\n<ca16>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n<ca05>\n<bgno>\n<rect>\n20\n0\n29\n9\n<endo>\n");
    kt76.setModeSwitch(CTransponder::kStandby);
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

// ---- click-area heads ----

class DoubleClickProbe : public CBKAudioKMA26Gauge {
public:
    void onDoubleClick(CClickArea* clicked) override { doubles.push_back(areaNumber(clicked)); }
    std::vector<int> doubles;
};

TEST_F(KingHeadTest, TwoQuickClicksOnOneAreaAreADoubleClickAndAThirdIsAnother) {
    CAudioPanelRadio audio;
    addRadio(audio, "adio");
    auto gauge = head<DoubleClickProbe>(
        "<radi>\nadio\n1\n<ca01>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n<ca02>\n<bgno>\n<rect>\n10\n0\n19\n9\n<endo>\n");
    const struct {
        int x;
        std::int32_t ms;
        std::vector<int> doubles;
    } clicks[] = {{5, 1000, {}},     {5, 1500, {1}},    {5, 1900, {1, 1}},   {15, 1950, {1, 1}},
                  {5, 2000, {1, 1}}, {5, 2501, {1, 1}}, {5, 2600, {1, 1, 1}}};
    for (const auto& c : clicks) {
        world_.world().elapsedMs = c.ms;
        CEventHandler* target = nullptr;
        ASSERT_EQ(gauge->mouseDown(c.x, 5, 1, &target), 1);
        gauge->mouseUp(c.x, 5, 1);
        EXPECT_EQ(gauge->doubles, c.doubles) << c.ms;
    }
}

TEST_F(KingHeadTest, AreasMoveWithTheGaugeAndKeepTheirRectangles) {
    CAudioPanelRadio audio;
    addRadio(audio, "adio");
    auto gauge = head<CBKAudioKMA26Gauge>("<size>\n100\n200\n60\n20\n<radi>\nadio\n1\n<ca01>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n");
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge->mouseDown(105, 205, 1, &target), 1);
    gauge->setPosition(300, 400);
    EXPECT_EQ(gauge->area(1)->left, 0);
    EXPECT_EQ(gauge->mouseDown(105, 205, 1, &target), 0);
    EXPECT_EQ(gauge->mouseDown(305, 405, 1, &target), 1);
}

TEST_F(KingHeadTest, AudioSourcesToggleWhereverReleasedAndTheSelectorStopsAtBothEnds) {
    CAudioPanelRadio audio;
    addRadio(audio, "adio");
    auto gauge = head<CBKAudioKMA26Gauge>(
        "<radi>\nadio\n1\n<ca04>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n<ca15>\n<bgno>\n<rect>\n20\n0\n29\n9\n<endo>\n");
    CEventHandler* target = nullptr;
    gauge->mouseDown(5, 5, 1, &target);
    gauge->mouseUp(200, 200, 1);
    EXPECT_TRUE(audio.switches() & CAudioPanelRadio::kNav1);
    gauge->mouseDown(5, 5, 1, &target);
    gauge->mouseUp(5, 5, 1);
    EXPECT_FALSE(audio.switches() & CAudioPanelRadio::kNav1);

    const struct {
        int buttons, position, frame;
    } steps[] = {{2, 4, 2}, {2, 8, 3}, {2, 16, 4}, {2, 16, 4}, {1, 8, 3}, {1, 4, 2},
                 {1, 2, 1}, {1, 1, 0}, {1, 1, 0}, {2, 2, 1}};
    for (const auto& s : steps) {
        ASSERT_EQ(gauge->mouseDown(25, 5, s.buttons, &target), 1);
        gauge->mouseUp(25, 5, s.buttons);
        EXPECT_EQ(audio.selectorPosition(), s.position);
        EXPECT_EQ(CBKAudioKMA26Gauge::selectorFrame(audio.selectorPosition()), s.frame);
    }
}

TEST_F(KingHeadTest, TheInnerMarkerLampFlipsOnTheFirstFramePastAnEighthOfASecond) {
    CAudioPanelRadio audio;
    addRadio(audio, "adio");
    auto gauge = head<CBKAudioKMA26Gauge>("<radi>\nadio\n1\n");
    frameStep = 3000;
    std::vector<int> phases;
    for (int frame = 0; frame < 8; ++frame) {
        gauge->drawNeedles();
        phases.push_back(gauge->blinkPhases[2]);
    }
    // 3,000 a frame: 9,000 is the first sum past 8,192, then it starts again from 0.
    EXPECT_EQ(phases, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0}));
}

// ---- autopilot head ----

// A subsystem answering each data tag with its lamp and keeping the values set.
class AutopilotTestPanel : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        char tag[5];
        tagToString(group, tag);
        if (id == kMessageGetData) {
            message.replyInt(this, lamps[tag]);
            return 1;
        }
        if (id == kMessageSetData) {
            sent.push_back(std::string(tag) + "=" + std::to_string(message.intValue()));
            message.setResponder(this);
            return 1;
        }
        return 0;
    }
    std::map<std::string, int> lamps;
    std::vector<std::string> sent;
};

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
    EXPECT_EQ(panel.sent, (std::vector<std::string>{"HDGH=1", "ALTH=0", "TRUP=-500", "TRDN=500"}));
}

}  // namespace

namespace {

// An autopilot panel whose lamp states a test sets, and which keeps the modes sent to it.
class KingTestAutopilot : public CAutopilotPanel {
public:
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

template <class Head>
void linkAutopilot(Head& head, KingTestAutopilot& panel) {
    head.autopilot = &panel;
    head.message.responder = &panel;
}

// Area n of a head as a 10-pixel square at (20 n, 0).
void placeKingArea(CKingAreaHead& head, int n) { head.area(n)->setRect(20 * n, 0, 20 * n + 10, 10); }
int kingAreaX(int n) { return 20 * n + 5; }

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

TEST(KAP140Head, ReleaseOverTheButtonTogglesItsModeAndNowhereElse) {
    ScopedCockpitWorld world;
    CBKKAP140Gauge head;
    KingTestAutopilot panel;
    linkAutopilot(head, panel);
    for (int n = 1; n <= 5; ++n) placeKingArea(head, n);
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
        EXPECT_EQ(head.rockerFrame(), c.area == 8 ? 5 : 3);
        head.mouseDrag(kingAreaX(c.area), 5, 1);
        head.mouseDrag(kingAreaX(c.area), 5, 1);
        head.mouseUp(c.releaseX, 5, 1);
        EXPECT_EQ(panel.sent, (std::vector<std::pair<std::string, std::int32_t>>{{c.tag, 1}, {c.tag, 1}, {c.tag, 0}}))
            << c.area << " released at " << c.releaseX;
        EXPECT_EQ(head.rockerFrame(), 4);
    }
}

TEST(KFC150Head, AnnunciatorTestLightsAllNine) {
    KingTestAutopilot panel;
    EXPECT_EQ(kfc150Annunciators(panel), 0u);
    panel.step = 2;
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
    for (int n = 1; n <= 13; ++n) EXPECT_EQ(head.lampFrame(n), 1) << n;
    panel.setActive(0);
    EXPECT_EQ(head.lampFrame(1), 0);
    for (int n = 9; n <= 16; ++n) {
        placeKingArea(head, n);
        ASSERT_TRUE(head.mouseDown(kingAreaX(n), 5, 1, nullptr)) << n;
        head.mouseUp(kingAreaX(n), 5, 1);
    }
    placeKingArea(head, 17);
    ASSERT_TRUE(head.mouseDown(kingAreaX(17), 5, 1, nullptr));
    head.mouseUp(kingAreaX(17), 5, 1);
    EXPECT_EQ(panel.sent, (std::vector<std::pair<std::string, std::int32_t>>{{"__up", 1}}));
}

namespace {

class KingTestGps : public CKLN89GPSRadio {
public:
    void command(std::int32_t control) override {
        controls.push_back(control);
        CKLN89GPSRadio::command(control);
    }
    std::vector<std::int32_t> controls;
};

int kingGpsWindows = 0;
void countKingGpsWindow(CKLN89GPSRadio&, CVehicle*) { ++kingGpsWindows; }

}  // namespace

TEST(KLN89Head, KnobDragStepsByFortyPixelsAfterTheFirstWait) {
    ScopedCockpitWorld world;
    KingFrameStep step(4096);
    struct {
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
    EXPECT_EQ(head.mouseDown(kingAreaX(12), 5, 1, &target), 0);  // 'ca12': the third page key
    EXPECT_EQ(head.mouseDown(kingAreaX(22), 5, 1, &target), 0);
    head.mouseUp(kingAreaX(22), 5, 1);
    EXPECT_EQ(head.mouseDown(kingAreaX(9), 5, 2, &target), 1);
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
    world.world().elapsedMs = 10000;
    head.mouseDown(500, 500, 1, nullptr);
    EXPECT_EQ(kingGpsWindows, 0);
    world.world().elapsedMs = 10200;
    head.mouseDown(500, 500, 1, nullptr);
    EXPECT_EQ(kingGpsWindows, 1);
    world.world().elapsedMs = 20000;
    head.mouseDown(500, 500, 1, nullptr);
    EXPECT_EQ(kingGpsWindows, 1);
    setGpsWindowOpener(nullptr);
}

namespace {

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
    const struct { int digit, position, selected; } typed[] = {{3, 1, 2}, {5, 0, 3}, {0, 2, 1}};
    for (const auto& t : typed) {
        rig.head.typeDigit(t.digit);
        EXPECT_EQ(rig.head.entryPosition, t.position) << t.digit;
        EXPECT_EQ(rig.head.selectedLeftDigit(), t.selected) << t.digit;
    }
    EXPECT_EQ(rig.leftText(), " 350");
}

TEST(KR87Head, OnlyDigitKeysTypeAndKeysWithoutASelectionChangeNothing) {
    ScopedCockpitWorld world;
    KingAdfRig rig;
    rig.head.startHold();
    for (int notADigit : {'a' - '0', -1, 10, ' ' - '0'}) rig.head.typeDigit(notADigit);
    EXPECT_EQ(rig.head.entryPosition, 2);
    EXPECT_EQ(rig.head.selectedLeftDigit(), 1);
    EXPECT_EQ(rig.leftText(), " 350");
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
    rig.head.mouseDrag(kingAreaX(2), 5, 2);
    EXPECT_EQ(rig.leftText(), " 550");
}

namespace {

struct KingNavCommRig {
    KingNavCommRig() {
        kx155.setActive(1);
        head.radio = &kx155;
    }
    CBKNavCommKX155Radio kx155;
    CBKNavCommKX155Gauge head;
};

}  // namespace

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
    for (int i = 0; i < 20; ++i) rig.head.mouseDrag(500, 5, 2);  // off the knob
    EXPECT_EQ(navMHz(), start + 2);
}

// Frame steps that add up to exactly the five seconds end the entry too, rather than leaving the
// timer at 0 and the head holding the keys for good.
TEST(KingTypedEntry, TheADFAndNavCommHeadsGiveTheKeysBackAtExactlyFiveSeconds) {
    ScopedCockpitWorld world;
    KingFrameStep step(0x4000);
    KingAdfRig adf;
    KingNavCommRig navComm;
    const struct {
        CGauge* head;
        const char* name;
    } heads[] = {{&adf.head, "kr87"}, {&navComm.head, "k155"}};
    for (const auto& h : heads) {
        h.head->startHold();
        for (int frame = 0; frame < 19; ++frame) h.head->drawNeedles();
        EXPECT_TRUE(h.head->isHolding()) << h.name;
        h.head->drawNeedles();
        EXPECT_FALSE(h.head->isHolding()) << h.name;
    }
}

TEST(KX155Head, FiveTypedDigitsFillTheFrequencyAndTheSelectionMovesToKilohertz) {
    ScopedCockpitWorld world;
    KingNavCommRig rig;
    rig.head.receiveNotice(static_cast<int>(makeTag("acom")));
    EXPECT_EQ(rig.head.groups[kKx155CommActiveMHz], kKingDigitSelected);
    const struct {
        int digit, position;
        bool kHzSelected;
    } typed[] = {{1, 1, false}, {2, 0, false}, {1, -1, true}, {5, -2, true}, {5, 2, false}};
    for (const auto& t : typed) {
        rig.head.typeDigit(t.digit);
        EXPECT_EQ(rig.head.entryPosition, t.position) << t.digit;
        EXPECT_EQ(rig.head.groups[kKx155CommActiveKHz] == kKingDigitSelected, t.kHzSelected) << t.position;
    }
    EXPECT_EQ(rig.kx155.commActive().toKHz(), 121550);
}

namespace {

// A KX 155 whose station the test places around the vehicle: a VOR or a localizer `east` and
// `north` feet from the course tests' origin (the radio's references, released with it).
class CStationKx155Radio : public CBKNavCommKX155Radio {
public:
    void receiveVor(double east, double north) {
        auto* vor = new CNavaid;
        vor->position = courseOffset(east, north);
        tunedStation_ = vor;
    }
    void receiveLocalizer(double east, double north, double localizerCourse) {
        auto* ils = new CILS(newRecord(ilsSchema()).data());
        ils->position = courseOffset(east, north);
        ils->localizerCourse = localizerCourse;
        tunedStation_ = ils;
        ilsLocalizer_ = ils->retain();
    }
    void setCourse(std::int32_t degrees) {
        while (course() != degrees) courseUp();
    }
    void setNavMode(std::int32_t mode) {
        while (navMode() != mode) nextNavDisplayMode();
    }
};

enum class Kx155Station { kNone, kVor, kLocalizer };

}  // namespace

// The KX 155 head at the corner of a 240 by 40 frame with its radio 'kx15' and the vehicle at the
// course tests' origin. Its nav half spans x 168 to 223; the scale line is y 23, the needle
// reaches down to y 31, the tiny labels are 6 rows high. 'R' is narrower than the other labels,
// so that "FR" and "TO" differ in width.
class KX155NavDrawTest : public KingHeadTest {
protected:
    static constexpr int kNeedleRow = 30;  // below the scale's labels

    KX155NavDrawTest() {
        setClipWindow(0, 0, 239, 39);
        vehicle_.setPosition(courseOrigin());
        uiFontTiny->glyphWidths[static_cast<unsigned char>('R')] = 2;
        CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
        amber = fontTextPixel();
    }
    // A head drawn on a cleared frame with a new radio (unique ids "k100", "k101" ...) tuned
    // to that station, in that nav display mode and course.
    void draw(Kx155Station station, std::int32_t mode, std::int32_t course) {
        frame_.bytes().assign(frame_.bytes().size(), 0);
        auto& radio = *radios.emplace_back(std::make_unique<CStationKx155Radio>());
        const std::string id = "k" + std::to_string(100 + radios.size());
        addRadio(radio, id.c_str());
        if (station == Kx155Station::kVor) radio.receiveVor(-6076.0, 500.0);  // 274.7 degrees, a mile away
        if (station == Kx155Station::kLocalizer) radio.receiveLocalizer(0.0, 30380.0, 2.0);
        radio.setNavMode(mode);
        radio.setCourse(course);
        auto gauge = head<CBKNavCommKX155Gauge>("<radi>\n" + id + "\n1\n");
        ASSERT_EQ(gauge->radio, &radio);
        gauge->drawNeedles();
    }
    // The columns lit in a row of the nav half's lower part (right of the separator at 117).
    std::vector<int> litColumns(int row) const {
        std::vector<int> lit;
        for (int x = 120; x < 240; ++x)
            if (frame_.pixel(x, row) != 0) lit.push_back(x);
        return lit;
    }
    bool isLabel(int x, int y) const { return frame_.pixel(x, y) == amber; }

    ScopedDrawState state_;
    MappedFrame frame_{240, 40, 32};
    ScopedHeightDigitFont digits_;
    std::vector<std::unique_ptr<CStationKx155Radio>> radios;
    std::uint32_t amber = 0;
};

TEST_F(KX155NavDrawTest, TheDeviationModeShowsTheScaleAndNeedleOrTheFlagWithoutASignal) {
    // The scale is centred at 175: "------^------" 64 pixels wide, the localizer's
    // "------><------" 69; "TO" ends 3 pixels left of the VOR scale, at 140, and starts at 132,
    // "FR" at 134. The needle moves half the scale's width at full deflection.
    const struct {
        Kx155Station station;
        std::int32_t course;
        bool flag, loc;
        const char* label;
        int needle;
    } cases[] = {
        {Kx155Station::kVor, 274, false, false, "TO", 177},  // 0.7 degrees right of the course
        {Kx155Station::kVor, 279, false, false, "TO", 161},  // 4.3 degrees left
        {Kx155Station::kVor, 269, false, false, "TO", 193},
        {Kx155Station::kVor, 300, false, false, "TO", 143},  // past full scale
        {Kx155Station::kVor, 87, false, false, "FR", 150},   // 7.7 degrees off the reciprocal
        {Kx155Station::kVor, 5, true, false, "", 0},         // abeam
        {Kx155Station::kNone, 274, true, false, "", 0},
        {Kx155Station::kLocalizer, 0, false, true, "", 161},  // 2 of 5 degrees
    };
    for (const auto& c : cases) {
        draw(c.station, CBKNavCommKX155Radio::kNavDeviation, c.course);
        const std::string name = std::to_string(static_cast<int>(c.station)) + " " + std::to_string(c.course);
        EXPECT_EQ(isLabel(163, 22), c.flag) << name;   // "FLAG" ends 5 pixels left of the nav half
        EXPECT_EQ(isLabel(211, 25), c.flag) << name;   // "------" ends at 213
        EXPECT_EQ(isLabel(174, 25), !c.flag) << name;  // the scale's middle
        EXPECT_EQ(isLabel(190, 8), c.loc) << name;     // "LOC" over the nav half, left of the course
        EXPECT_EQ(isLabel(140, 25), *c.label != 0) << name;
        EXPECT_EQ(isLabel(132, 25), std::string(c.label) == "TO") << name;
        EXPECT_EQ(litColumns(kNeedleRow), c.flag ? std::vector<int>{} : std::vector<int>{c.needle}) << name;
    }
}

TEST_F(KX155NavDrawTest, BearingAndRadialModesShowWholeDegreesOrDashes) {
    const struct {
        Kx155Station station;
        std::int32_t mode, course;
        const char* shown;
    } cases[] = {
        {Kx155Station::kVor, CBKNavCommKX155Radio::kNavBearingTo, 274, "274"},
        {Kx155Station::kVor, CBKNavCommKX155Radio::kNavRadialFrom, 274, "094"},
        {Kx155Station::kVor, CBKNavCommKX155Radio::kNavBearingTo, 94, "274"},   // FROM on the course
        {Kx155Station::kVor, CBKNavCommKX155Radio::kNavRadialFrom, 5, "----"},  // abeam
        {Kx155Station::kNone, CBKNavCommKX155Radio::kNavRadialFrom, 274, "----"},
        {Kx155Station::kLocalizer, CBKNavCommKX155Radio::kNavBearingTo, 0, "----"},
    };
    for (const auto& c : cases) {
        draw(c.station, c.mode, c.course);
        // Centred between 173 and 218 on the text line, y 7.
        int first = 170;
        while (first < 222 && frame_.pixel(first, 7) == 0) ++first;
        EXPECT_EQ(ScopedHeightDigitFont::textAt(frame_, first, 7, 4), c.shown) << c.mode << " " << c.course;
    }
}
