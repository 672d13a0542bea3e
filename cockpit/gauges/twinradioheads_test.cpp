/*
 * Builds a vehicle with a transponder and an ADF from text, puts a radio head read from generated
 * panel text in front of it, and drives the head with presses, drags, pointer moves and keys. The
 * results are read back from the radio itself, from the head's highlight states or from the drawn
 * pixels. Every head is connected to the vehicle and then fetched once before use, because the
 * fetch is what finds its radio. The fixture owns the radios' vehicle and the fixed frame step,
 * and the radios keep their state between the cases of one test, so many expected values build on
 * the row before.
 */
#include "cockpit/gauges/twinradioheads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/pixel_fonts.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/base/testing/framestep_testing.h"
#include "core/base/testing/streamtext.h"
#include "core/input/testing/input_testing.h"
#include "core/radio/adf.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// Button values for the mouse calls. On digits and knobs right steps up and left steps down.
constexpr int kHeadLeft = 1, kHeadRight = 2;

// The cast goes through CSubsystem, so the registry gets the CStreamableObject reached along that
// base.
CStreamableObject* newHeadTransponder() { return static_cast<CSubsystem*>(new CTransponder); }
CStreamableObject* newHeadAdf() { return static_cast<CSubsystem*>(new CAutoDirectionFinder); }

// A vehicle with a transponder ('xpdr', unit 1) and an ADF ('adf1', unit 1) in its radio list.
const std::string kLedHeadAircraft =
    "<bgno>\n<elec>\nzylh\n<bgno>\n"
    "<subs>\nxpdr\n<bgno>\n<unId>\nxpdr\n<uNum>\n1\n<endo>\n"
    "<subs>\nadfr\n<bgno>\n<unId>\nadf1\n<uNum>\n1\n<endo>\n"
    "<endo>\n<rdmn>\n<bgno>\n<rdio>\nxpdr\n1\n<rdio>\nadf1\n1\n<endo>\n<endo>\n";

// The extra text goes inside the area's own object, after its rectangle, which is how a test gives
// one area a bitmap.
std::string headAreaText(const char* tag, int left, int top, int right, int bottom, const std::string& extra = "") {
    return std::string("<") + tag + ">\n<bgno>\n<rect>\n" + std::to_string(left) + "\n" + std::to_string(top) + "\n" +
           std::to_string(right) + "\n" + std::to_string(bottom) + "\n" + extra + "<endo>\n";
}

// The transponder head at (0, 0): code digits 10 pixels apart in rows 0 and 20, buttons in
// row 40, the annunciator places in row 60.
std::string transponderBody(const std::string& extra = "", const char* radio = "xpdr") {
    // The tag and the unit 1 must match a radio in the vehicle's list. A test passes "none" to get
    // a head that finds no radio.
    std::string body = std::string("<size>\n0\n0\n120\n80\n<radi>\n") + radio + "\n1\n";
    // The first row gives digits 1 to 4 and the second 5 to 8, so idb2 at x 10, y 20 is digit 6
    // and has highlight index 5.
    for (int i = 0; i < 4; ++i) {
        body += headAreaText(("ida" + std::to_string(i + 1)).c_str(), 10 * i, 0, 10 * i + 8, 15);
        body += headAreaText(("idb" + std::to_string(i + 1)).c_str(), 10 * i, 20, 10 * i + 8, 35);
    }
    // The mode and stby areas are left out here. Tests that need them add them through extra, so
    // the case without them can be tested too.
    body += headAreaText("vfr_", 0, 40, 9, 49) + headAreaText("idnt", 10, 40, 19, 49) + headAreaText("test", 20, 40, 29, 49) +
            headAreaText("tune", 40, 40, 49, 49) + headAreaText("rply", 0, 60, 9, 69) + headAreaText("alt_", 20, 60, 29, 69);
    return body + extra;
}
// Points well inside the button rectangles; x 35, for example, lies in the mode area from 30 to
// 39.
constexpr int kXpdrModeX = 35, kXpdrTuneX = 45, kXpdrTestX = 25, kXpdrButtonY = 45;
std::string xpdrModeArea(const std::string& extra = "") { return headAreaText("mode", 30, 40, 39, 49, extra); }

class TransponderHeadTest : public ::testing::Test {
protected:
    // Runs after all the members are built, so the registry and the part maker are already in
    // force when the vehicle's text is read.
    TransponderHeadTest() {
        readFromText(*vehicle, kLedHeadAircraft, "sveh");
        transponder = dynamic_cast<CTransponder*>(findRadio(vehicle.get(), makeTag("xpdr"), 0, 1));
        adf = dynamic_cast<CAutoDirectionFinder*>(findRadio(vehicle.get(), makeTag("adf1"), 0, 1));
        // Both radios start switched on. A head draws nothing for an ADF that is off, as
        // LeadingZerosStayDark checks at its end.
        transponder->setActive(1);
        adf->setActive(1);
        // The tests send their keys through this manager, so the global has to point at it before
        // a head starts to hold the keys.
        controlEventManager = &events;
    }
    // Connecting gives the head its vehicle and the fetch then looks the radio up. Until that
    // fetch the head's transponder pointer is null.
    std::unique_ptr<CGenericTransponderGauge> head(const std::string& extra = "", const char* radio = "xpdr") {
        auto g = gaugeFromBody<CGenericTransponderGauge>(transponderBody(extra, radio));
        g->connect(vehicle.get(), nullptr);
        g->fetchValue();
        return g;
    }

    ScopedKeyManager keys{true};
    ScopedControlState controls;
    CControlEventManager events;
    ScopedGaugeArt art;
    // One step is 4096 of 65536 units a second. The tune repeat of 8192 is thus 2 steps, the ADF
    // digit repeat of 20480 is 5, and the entry time of 0x50000 is 80.
    ScopedFrameStep step{4096};  // 1/16 s
    // The registry and the part maker stand before the vehicle, so they are there when it is built
    // and go only after it is destroyed.
    ScopedSubsystemRegistry registry{{"xpdr", &newHeadTransponder}, {"adfr", &newHeadAdf}};
    ScopedVehiclePartMaker maker{&makeRadioTestPart};
    std::unique_ptr<CVehicle> vehicle = std::make_unique<CVehicle>("zylh");
    CTransponder* transponder = nullptr;
    CAutoDirectionFinder* adf = nullptr;
};

}  // namespace

TEST_F(TransponderHeadTest, TheModeKnobStepsThroughOffStandbyOnAndAltitude) {
    auto g = head(xpdrModeArea());
    ASSERT_EQ(g->transponder, transponder);
    // The knob's stops are 0, 3, 5 and 6, and it does not wrap at either end. Mode 4 is not a
    // stop: no press leads to it, but from it the knob goes to the nearest stop, 5 on the right
    // and 3 on the left.
    const struct {
        int from, buttons, to;
    } cases[] = {{0, kHeadRight, 3}, {3, kHeadRight, 5}, {5, kHeadRight, 6}, {6, kHeadRight, 6}, {4, kHeadRight, 5},
                 {5, kHeadLeft, 3},  {3, kHeadLeft, 0},  {6, kHeadLeft, 5},  {4, kHeadLeft, 3},  {0, kHeadLeft, 0}};
    for (const auto& c : cases) {
        transponder->setModeSwitch(c.from);
        // The knob returns 0, unlike the tune knob, which returns 1 and is captured: one press is
        // one step.
        EXPECT_EQ(g->mouseDown(kXpdrModeX, kXpdrButtonY, c.buttons, nullptr), 0);
        EXPECT_EQ(transponder->modeSwitchSetting(), c.to) << c.from << " " << c.buttons;
        // Forgets this press, so the next one on the same knob cannot be paired with it as a
        // double click.
        g->lastPressedArea = nullptr;
    }
}

TEST_F(TransponderHeadTest, TheModeKnobFrameFollowsTheModeAndItsFrameCount) {
    ScopedGaugeArt::writeNeedleFrames("mode4", 4, 4);
    ScopedGaugeArt::writeNeedleFrames("mode5", 5, 4);
    ScopedDrawState drawState;
    // With five frames mode 4 has a picture of its own, frame 2, and modes 5 and 6 follow at 3 and
    // 4. With four frames mode 4 shows frame 1 and mode 6 the last, frame 3. A frame's pixels hold
    // its number plus one, so index 0 still means nothing drawn.
    const struct {
        const char* set;
        int mode;
        std::uint32_t index;  // frame + 1
    } cases[] = {{"mode4.pbg", 4, 2}, {"mode5.pbg", 4, 3}, {"mode5.pbg", 0, 1}, {"mode5.pbg", 3, 2},
                 {"mode5.pbg", 5, 4}, {"mode5.pbg", 6, 5}, {"mode4.pbg", 6, 4}};
    for (const auto& c : cases) {
        transponder->setModeSwitch(c.mode);
        // A new head for each case, because the frame set is part of the panel text.
        auto g = head(xpdrModeArea(std::string("<bmap>\n") + c.set + "\n"));
        MappedFrame frame(120, 80, 8);
        setClipWindow(0, 0, 119, 79);
        g->drawNeedles();
        EXPECT_EQ(frame.pixel(31, 41), c.index) << c.set << " " << c.mode;
    }
    // The vehicle's transponder stands at mode 6, but a head that looks for "none" cannot see it
    // and must not show that mode's frame.
    auto g = head(xpdrModeArea("<bmap>\nmode5.pbg\n"), "none");
    transponder->setModeSwitch(6);
    MappedFrame frame(120, 80, 8);
    setClipWindow(0, 0, 119, 79);
    g->drawNeedles();
    EXPECT_EQ(frame.pixel(31, 41), 1u) << "no transponder: the first frame";
}

TEST_F(TransponderHeadTest, StandbyIsWrittenAtTheReplyPlaceOnlyWithAStandbyArea) {
    ScopedDrawState drawState;
    ScopedPixelFonts fonts;
    transponder->setOperatingMode(CTransponder::kStandby);
    // The stby area itself lies at x 60, yet the text is expected at x 0, the reply place. The
    // area only switches the writing on.
    for (const bool standbyArea : {true, false}) {
        auto g = head(standbyArea ? headAreaText("stby", 60, 60, 69, 69) : "");
        MappedFrame frame(120, 80, 32);
        setClipWindow(0, 0, 119, 79);
        // Each pair is the x where a text starts and its number of letters: 3 for "SBY", or 1 for
        // a lit reply light.
        g->drawNeedles();
        // The reply light's 'R' lies under the first letter of "SBY".
        const std::vector<std::pair<int, int>> expected = {{0, standbyArea ? 3 : (transponder->replyLight() ? 1 : 0)}};
        auto texts = ScopedPixelFonts::textsInRow(frame, 60, 120);
        // A dark row gives an empty list and not a pair with length 0, so that case is compared on
        // its own.
        if (expected[0].second == 0)
            EXPECT_TRUE(texts.empty());
        else
            EXPECT_EQ(texts, expected) << standbyArea;
        // The altitude place shares this row at x 20, so anything written there would count as a
        // second text.
        EXPECT_TRUE(ScopedPixelFonts::textsInRow(frame, 60, 120).size() <= 1u);
    }
}

TEST_F(TransponderHeadTest, HoveringLightsADigitForOneFrameAndKeepsOnlyASelectedOne) {
    auto g = head();
    g->startHold();
    ASSERT_EQ(g->digitHighlight[0], CLedRadioHead::kSelected);
    // Hovering must not downgrade a selected digit, or the next drawn frame would put its
    // highlight out.
    g->setCursor(5, 5);  // over the selected digit 1
    EXPECT_EQ(g->digitHighlight[0], CLedRadioHead::kSelected);
    // Moving on to another digit drops the selection as well as lighting the new one.
    g->setCursor(15, 5);  // over digit 2
    EXPECT_EQ(g->digitHighlight[0], CLedRadioHead::kPlain);
    EXPECT_EQ(g->digitHighlight[1], CLedRadioHead::kHovered);
    // Drawing uses the hover up. It stays lit only if the pointer is reported over the digit again
    // before the next frame.
    g->drawNeedles();
    EXPECT_EQ(g->digitHighlight[1], CLedRadioHead::kPlain) << "one frame";
    g->setCursor(15, 25);  // digit 6, the second row's second
    EXPECT_EQ(g->digitHighlight[5], CLedRadioHead::kHovered);
}

// Each typed digit replaces one digit of the code and leaves the rest, so 7000 becomes 1000 and
// then 1200. After the fourth digit the selection goes round to the first, where '4' turns 1200
// into 4200.
TEST_F(TransponderHeadTest, TypedDigitsWriteTheCodeFromTheLeftAndEntryEndsFiveSecondsAfterTheLastKey) {
    transponder->setCode(7000);
    auto g = head();
    g->startHold();
    EXPECT_TRUE(g->isHolding());
    const struct {
        char key;
        int code, selected;  // the digit selected after the key, 1 to 4
    } cases[] = {{'1', 1000, 2}, {'2', 1200, 3}, {'0', 1200, 4}, {'0', 1200, 1}, {'4', 4200, 2}};
    for (const auto& c : cases) {
        events.dispatchKey(0x08, c.key);
        EXPECT_EQ(transponder->code(), c.code) << c.key;
        for (int d = 1; d <= 4; ++d)
            EXPECT_EQ(g->digitHighlight[d - 1], d == c.selected ? CLedRadioHead::kSelected : CLedRadioHead::kPlain)
                << c.key << " " << d;
    }
    // The value key acts on the selected digit, here the second, since '4' has just moved the
    // selection there.
    events.dispatchKeyId(makeTag("ival"));
    EXPECT_EQ(transponder->code(), 4300) << "the selected second digit up";
    events.dispatchKeyId(makeTag("atns"));
    // The third digit goes from 0 round to 7, because code digits run from 0 to 7. The second
    // digit stays 3, as nothing is borrowed from it.
    events.dispatchKeyId(makeTag("dval"));
    EXPECT_EQ(transponder->code(), 4370) << "the third digit down, without carry";
    // 80 frames of 1/16 s are the 5 s.
    for (int frame = 1; frame < 80; ++frame) g->drawNeedles();
    // After 79 draws one step of 4096 units is left, so the head still holds the keys. The 80th
    // draw uses it up, puts out the highlights and gives the keys back.
    EXPECT_TRUE(g->isHolding());
    g->drawNeedles();
    EXPECT_FALSE(g->isHolding());
    for (std::uint8_t h : g->digitHighlight) EXPECT_EQ(h, CLedRadioHead::kPlain);
}

TEST_F(TransponderHeadTest, DigitClicksStepTheirRowAndTheTuneKnobRepeatsWhileHeld) {
    transponder->setCode(1200);
    auto g = head();
    g->mouseDown(25, 5, kHeadRight, nullptr);  // digit 3 of the code up
    EXPECT_EQ(transponder->code(), 1210);
    // The leading 1 goes down to 0, so the code 0210 reads as the number 210.
    g->mouseDown(5, 5, kHeadLeft, nullptr);  // digit 1 down
    EXPECT_EQ(transponder->code(), 210);
    CEventHandler* captured = nullptr;
    // The tune knob asks for capture, so the drags and the release that follow belong to the head.
    EXPECT_EQ(g->mouseDown(kXpdrTuneX, kXpdrButtonY, kHeadRight, &captured), 1);
    EXPECT_EQ(captured, g.get());
    // The repeat time of two steps runs out before the knob acts again, so it steps on every third
    // drag. The press adds nothing itself: three steps take 210 to 213.
    for (int i = 0; i < 7; ++i) g->mouseDrag(kXpdrTuneX, kXpdrButtonY, kHeadRight);  // at drags 1, 4 and 7
    g->mouseUp(kXpdrTuneX, kXpdrButtonY, kHeadRight);
    EXPECT_EQ(transponder->code(), 213);
    EXPECT_EQ(g->mouseDown(kXpdrTestX, kXpdrButtonY, kHeadLeft, nullptr), 1);
    // Test mode is on while the button is held and ends with the release.
    g->mouseDrag(kXpdrTestX, kXpdrButtonY, kHeadLeft);
    EXPECT_EQ(transponder->testModeOn(), 1);
    g->mouseUp(kXpdrTestX, kXpdrButtonY, kHeadLeft);
    EXPECT_EQ(transponder->testModeOn(), 0);
}

TEST_F(TransponderHeadTest, WithoutATransponderPressesAreIgnoredAndTheButtonsShowTheirFirstFrame) {
    ScopedGaugeArt::writeNeedleFrames("button", 2, 4);
    ScopedDrawState drawState;
    // The vfr_ tag comes a second time here, with the same rectangle but now with a bitmap, and
    // the area takes it.
    auto g = head(headAreaText("vfr_", 0, 40, 9, 49, "<bmap>\nbutton.pbg\n"), "none");
    // With no radio to tune, the same press that is captured elsewhere returns 0.
    EXPECT_EQ(g->mouseDown(kXpdrTuneX, kXpdrButtonY, kHeadRight, nullptr), 0);
    MappedFrame frame(120, 80, 8);
    setClipWindow(0, 0, 119, 79);
    g->drawNeedles();
    EXPECT_EQ(frame.pixel(1, 41), 1u);
    // The second head draws into the same frame, so its frame 1 covers the pixel left by the
    // first.
    g = head(headAreaText("vfr_", 0, 40, 9, 49, "<bmap>\nbutton.pbg\n"));
    g->drawNeedles();
    EXPECT_EQ(frame.pixel(1, 41), 2u) << "a live radio lights it";
}

// ---- the ADF head ----

namespace {

// Digits 3 pixels apart (the test font's advance) in rows 0 and 20, the tenths at the fifth.
std::string adfBody(const std::string& extra = "") {
    // The head asks for the ADF by its tag adf1 and unit 1, as the vehicle's radio list names it.
    std::string body = "<size>\n0\n0\n120\n80\n<radi>\nadf1\n1\n";
    // The first four areas of a row take the whole kilohertz, thousands first. The dga row is the
    // active frequency and the dgb row the standby.
    for (int i = 0; i < 5; ++i) {
        body += headAreaText(("dga" + std::to_string(i + 1)).c_str(), 10 * i, 0, 10 * i + 8, 15);
        body += headAreaText(("dgb" + std::to_string(i + 1)).c_str(), 10 * i, 20, 10 * i + 8, 35);
    }
    body += headAreaText("mode", 0, 40, 9, 49) + headAreaText("tune", 10, 40, 19, 49) + headAreaText("test", 20, 40, 29, 49);
    return body + extra;
}

// Takes over the vehicle with both radios and adds a head for the ADF.
class AdfHeadTest : public TransponderHeadTest {
protected:
    std::unique_ptr<CGenericADFRadioGauge> adfHead() {
        auto g = gaugeFromBody<CGenericADFRadioGauge>(adfBody());
        g->connect(vehicle.get(), nullptr);
        g->fetchValue();
        return g;
    }
};

}  // namespace

TEST_F(AdfHeadTest, LeadingZerosStayDark) {
    ScopedDrawState drawState;
    ScopedHeightDigitFont font;
    // Only zeros in front are dark: 205 keeps its middle zero and 1750 its last one. The fifth
    // area, the tenths, is not checked.
    const struct {
        double khz;
        const char* digits[4];
    } cases[] = {{350.0, {"", "3", "5", "0"}}, {1750.0, {"1", "7", "5", "0"}}, {205.0, {"", "2", "0", "5"}}};
    for (const auto& c : cases) {
        // Both rows get the same frequency, so one list of digits serves for both.
        adf->setFrequency(CFreq(c.khz), 0);
        adf->setStandby(CFreq(c.khz));
        auto g = adfHead();
        // A new frame for each case, so digits of the case before cannot be taken for this one's.
        MappedFrame frame(120, 80, 32);
        setClipWindow(0, 0, 119, 79);
        g->drawNeedles();
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, 10 * d, 0, 1), c.digits[d]) << c.khz << " " << d;
            EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, 10 * d, 20, 1), c.digits[d]) << "standby " << c.khz;
        }
    }
    adf->setActive(0);
    auto g = adfHead();
    MappedFrame frame(120, 80, 32);
    setClipWindow(0, 0, 119, 79);
    g->drawNeedles();
    EXPECT_TRUE(frame.lit().empty()) << "switched off: nothing";
}

TEST_F(AdfHeadTest, HeldDigitsStepEveryFifthOfASecondAndTheTuneKnobByOneKilohertz) {
    adf->setFrequency(CFreq(350.0), 0);
    adf->setStandby(CFreq(400.0));
    auto g = adfHead();
    // The rows build on each other: each starts from the frequencies the one before left. A digit
    // steps alone and wraps, so the units of 380 go down to 389. The tune knob changes the whole
    // active frequency by 1 kHz a step, so 389 goes up to 391 with a carry.
    const struct {
        int x, y, buttons, drags;
        long active, standby;
    } cases[] = {
        {25, 5, kHeadRight, 1, 360, 400},    // digit 3 (the tens) up at once
        {25, 5, kHeadRight, 7, 380, 400},    // then once 0.3125 s have run out (6 more frames)
        {35, 5, kHeadLeft, 1, 389, 400},     // the units down, without borrowing
        {5, 25, kHeadRight, 1, 389, 1400},   // the standby thousands up
        {15, 45, kHeadRight, 4, 391, 1400},  // tune: at drags 1 and 4
        {15, 45, kHeadLeft, 1, 390, 1400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g->mouseDown(c.x, c.y, c.buttons, nullptr), 1);
        // The time to the next step is counted in drags, one frame step each, so the number of
        // drags decides how often a held area acts.
        for (int i = 0; i < c.drags; ++i) g->mouseDrag(c.x, c.y, c.buttons);
        g->mouseUp(c.x, c.y, c.buttons);
        // The first two rows press the same digit, and this keeps the second press from counting
        // as a double click.
        g->lastPressedArea = nullptr;
        EXPECT_EQ(static_cast<long>(adf->activeCopy().whole), c.active) << c.x << " " << c.y;
        EXPECT_EQ(static_cast<long>(adf->standbyCopy().whole), c.standby) << c.x << " " << c.y;
    }
}

TEST_F(AdfHeadTest, TypedEntryStartsAtTheThousandsOrHundredsByTheShownFrequency) {
    adf->setFrequency(CFreq(350.0), 0);
    auto g = adfHead();
    g->startHold();
    // The position is the power of ten the next key sets: 3 for thousands, 2 for hundreds. At 350
    // the thousands are blank, so entry starts at 2.
    EXPECT_EQ(g->entryPosition, 2) << "a blank thousands digit";
    // The keys set hundreds, tens and units in turn: 350, 450, 410, 415.
    for (char key : {'4', '1', '5'}) events.dispatchKey(0x08, key);
    EXPECT_EQ(static_cast<long>(adf->activeCopy().whole), 415);
    EXPECT_EQ(g->entryPosition, 2) << "past the units it starts again";
    // Index 1 is the second digit of the active row, the hundreds, and matches entry position 2.
    EXPECT_EQ(g->digitHighlight[1], CLedRadioHead::kSelected);
    adf->setFrequency(CFreq(1200.0), 0);
    // Starting again works the position out afresh. 1200 shows four digits, so entry now begins
    // with the thousands.
    g->startHold();
    EXPECT_EQ(g->entryPosition, 3);
}
