/*
 * Draws and operates two radio panels with lit digits, a transponder and an ADF, on top of a
 * shared base, CLedRadioHead. The base reads the panel tags, owns the digit highlights and the
 * timed keyboard entry, and routes key presses to virtual methods that the two gauges fill in.
 * Each gauge looks up its radio again in fetchValue, and drawing, mouse and key code act on that
 * pointer, which may be null. Holding the gauge starts entry on the first digit, and drawNeedles
 * runs the timer that ends it. Mouse presses either act at once or capture the mouse and repeat
 * through mouseDrag until mouseUp.
 */
#include "cockpit/gauges/twinradioheads.h"

#include <algorithm>
#include <cstring>

#include "cockpit/gauges/areagauge.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/object/registry.h"
#include "core/radio/adf.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "engine/bitfont.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

const SClassInfo CGenericTransponderGauge::classRecord("CGenericTransponderGauge", makeTag("xpdr"),
                                                       &newObject<CGenericTransponderGauge>,
                                                       &CBitmapGauge::classRecord, 0);
const SClassInfo CGenericADFRadioGauge::classRecord("CGenericADFRadioGauge", makeTag("adf_"),
                                                    &newObject<CGenericADFRadioGauge>, &CBitmapGauge::classRecord, 0);

namespace {

// Places come from the panel file; kept within this reach their sums stay in range.
constexpr std::int32_t kLedReach = 1 << 20;

struct SLedColour {
    int red, green, blue;
};
constexpr SLedColour kLedOrange{215, 90, 0};
constexpr SLedColour kLedDim{180, 64, 0};
constexpr SLedColour kLedHighlight{255, 127, 52};

void setLedColour(const SLedColour& c) { CBitFont::setTrueColor(c.red, c.green, c.blue); }

constexpr std::uint32_t kIncrementKey = makeTag("ival");
constexpr std::uint32_t kDecrementKey = makeTag("dval");
constexpr std::uint32_t kDigitKey = makeTag("1234");

// Gives null when the event target is some other kind of handler. The key functions below then do
// nothing, but still return 1.
CLedRadioHead* ledHeadOf(CEventHandler* target) { return dynamic_cast<CLedRadioHead*>(target); }

int ledAdvanceKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CLedRadioHead* head = ledHeadOf(target)) head->advanceSelectedDigit();
    return 1;
}
int ledIncrementKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CLedRadioHead* head = ledHeadOf(target)) head->incrementSelectedDigit();
    return 1;
}
int ledDecrementKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CLedRadioHead* head = ledHeadOf(target)) head->decrementSelectedDigit();
    return 1;
}
int ledDigitKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CLedRadioHead* head = ledHeadOf(target)) head->enterTypedDigit();
    return 1;
}

// Order matters here, because an area's place in this list is its index in areas. The first eight
// must stay the digits, two rows of four, since digit d of a row is found at row * 4 + d, counting
// from 0. Names are four characters each, as the constructor copies exactly four bytes.
constexpr const char* kTransponderAreas[] = {"ida1", "ida2", "ida3", "ida4", "idb1", "idb2", "idb3", "idb4",
                                             "vfr_", "idnt", "test", "mode", "tune", "rply", "alt_", "stby"};
constexpr const char* kTransponderButtons[] = {"vfr_", "idnt", "test", "mode", "tune"};
// The digits come first here too, but in two rows of five, the fifth holding the decimal point and
// the tenths. Index 7, "dgb3", is thus row 7 / 5 = 1, digit 7 % 5 + 1 = 3.
constexpr const char* kAdfAreas[] = {"dga1", "dga2", "dga3", "dga4", "dga5", "dgb1", "dgb2", "dgb3",
                                     "dgb4", "dgb5", "mode", "tune", "xfer", "test", "stor"};
constexpr const char* kAdfButtons[] = {"stor", "xfer", "test", "mode", "tune"};

}  // namespace

// ---- CLedRadioHead ----

CLedRadioHead::CLedRadioHead(const char* const* names, int areaCount, int digitCount, const char* const* buttons,
                             int buttonCount, int offsetCount, std::uint32_t advanceKey)
    : areaCount_(areaCount),
      digitCount_(digitCount),
      buttonCount_(buttonCount),
      offsetCount_(offsetCount),
      advanceKey_(advanceKey) {
    for (int i = 0; i < areaCount; ++i) std::memcpy(areas[i].name, names[i], 4);
    // Needs the names copied by the loop above, since areaNamed searches them. A button name that
    // matches no area leaves a null entry, which is why later loops over buttons_ test the
    // pointer.
    for (int i = 0; i < buttonCount; ++i) buttons_[i] = areaNamed(buttons[i]);
    holdBindings->bind(advanceKey, &ledAdvanceKey);
    holdBindings->bind(kIncrementKey, &ledIncrementKey);
    holdBindings->bind(kDecrementKey, &ledDecrementKey);
    holdBindings->bindNewKey(kDigitKey, &ledDigitKey, keyclass::digit);
}

// Compares four characters at most, because the stored names are copied without a terminator.
CClickArea* CLedRadioHead::areaNamed(const char* name) {
    for (int i = 0; i < areaCount_; ++i)
        if (std::strncmp(areas[i].name, name, 4) == 0) return &areas[i];
    return nullptr;
}

int CLedRadioHead::handleTag(const char* tagText, CStream& stream) {
    // Area names are tried before the switch, so a tag that names one of this head's areas is
    // consumed here and never reaches the cases below.
    if (readNamedArea(areas, areaCount_, tagText, stream, kLedReach)) return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("radi"):
            tagToString(stream.readCode(), radioTag);
            stream.readInt(radioUnit);
            return kHandled;
        case makeTag("ft13"):
            largeDigits = true;
            return kHandled;
        case makeTag("sdim"):
            dimStandby = true;
            return kHandled;
        default:
            return readPictureOrGaugeTag(*this, tagText, stream);
    }
}

// Runs once the position has been read, so x and y can be limited before they are passed on as
// offsets. Only the first offsetCount_ areas get the offset: the transponder stops before kReply,
// while the ADF covers all of its areas.
void CLedRadioHead::readFinished() {
    CBitmapGauge::readFinished();
    x = std::clamp(x, -kLedReach, kLedReach);
    y = std::clamp(y, -kLedReach, kLedReach);
    for (int i = 0; i < offsetCount_; ++i) areas[i].setOffset(x, y);
}

// Goes straight to CGauge, passing over CBitmapGauge.
void CLedRadioHead::fetchValue() { CGauge::fetchValue(); }

// x was limited in readFinished, but the draw offset can change later, so it is limited at each
// call. The sum therefore stays within 2 * 2^20 = 2097152 either way, well inside 32 bits.
std::int32_t CLedRadioHead::originX() const { return x + std::clamp(drawOffsetX, -kLedReach, kLedReach); }
std::int32_t CLedRadioHead::originY() const { return y + std::clamp(drawOffsetY, -kLedReach, kLedReach); }

CBitFont* CLedRadioHead::digitFont() const { return largeDigits ? uiFontDg13 : uiFontDigi; }

// Returns what drawChar reports, which the ADF uses as the shift for a second glyph in the same
// area. With no font loaded nothing is drawn and the shift is 0.
int CLedRadioHead::drawGlyph(const CClickArea& where, int code, int dx) const {
    CBitFont* font = digitFont();
    if (!font) return 0;
    return font->drawChar(code, originX() + where.left + dx, originY() + where.top, -2, -1);
}

// The first button under the pointer that has help text wins. A button without text does not end
// the search, and if none answers the gauge's own help is shown.
void CLedRadioHead::showHelp(int px, int py) {
    StringSB text;
    for (int i = 0; i < buttonCount_; ++i) {
        const CClickArea* each = buttons_[i];
        if (!each || !each->contains(px, py) || !each->showHelp(text)) continue;
        drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
        return;
    }
    CGauge::showHelp(px, py);
}

int CLedRadioHead::setCursor(std::int32_t px, std::int32_t py) {
    // Digits are tested before buttons, and a hit also marks the digit as hovered. The mark lasts
    // until clearHovered runs at the end of the next draw, so it has to be set again while the
    // pointer stays there.
    for (int d = 0; d < digitCount_; ++d) {
        if (!areas[d].contains(px, py)) continue;
        setDigitHighlight(d + 1, kHovered);
        return areas[d].setCursor(this);
    }
    for (int i = 0; i < buttonCount_; ++i)
        if (buttons_[i] && buttons_[i]->contains(px, py)) return buttons_[i]->setCursor(this);
    return CGauge::setCursor(px, py);
}

void CLedRadioHead::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    for (int i = 0; i < buttonCount_; ++i)
        if (buttons_[i]) buttons_[i]->setBrightness(level);
}

void CLedRadioHead::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (int i = 0; i < digitCount_; ++i) areas[i].findArtFiles(list);
    for (int i = 0; i < buttonCount_; ++i)
        if (buttons_[i]) buttons_[i]->findArtFiles(list);
}

// Takes a digit counted from 1 over both rows, so the transponder's second row starts at 5.
// Numbers outside the range are ignored.
void CLedRadioHead::setDigitHighlight(int digit, std::uint8_t state) {
    if (digit < 1 || digit > digitCount_) return;
    // At most one digit stays lit: hovering digit 3 resets the others, even a selected one. A new
    // selection resets its own digit as well, so that the next test lets the state through.
    for (int d = 0; d < digitCount_; ++d)
        if (d != digit - 1 || state == kSelected) digitHighlight[d] = kPlain;
    // Hovering over the selected digit must not downgrade it, or clearHovered would then wipe the
    // selection.
    if (digitHighlight[digit - 1] != kSelected) digitHighlight[digit - 1] = state;
}

// Shared start of keyboard entry for both gauges. It selects the first digit and starts the
// countdown that ageEntry runs; the derived startHold then loads the value to be edited.
void CLedRadioHead::beginEntry() {
    CBitmapGauge::startHold();
    std::fill(std::begin(digitHighlight), std::end(digitHighlight), kPlain);
    digitHighlight[0] = kSelected;
    timer = kEntryTime;
}

void CLedRadioHead::advanceSelectedDigit() {
    // The step keys and this one release their key once handled, and each restarts the entry time
    // so that the entry does not expire while in use.
    holdBindings->releaseKey(advanceKey_);
    timer = kEntryTime;
    // The selection moves along the first row, as wide as half the digits.
    const int rowDigits = digitCount_ / 2;
    // Wraps at the end of the row: with four digits, index 3 moves to (3 + 1) % 4 = 0. The return
    // is needed, because the loop would otherwise meet the digit just selected and push it on
    // again.
    for (int d = 0; d < rowDigits; ++d) {
        if (digitHighlight[d] != kSelected) continue;
        digitHighlight[d] = kPlain;
        digitHighlight[(d + 1) % rowDigits] = kSelected;
        return;
    }
}

void CLedRadioHead::stopHold() {
    CBitmapGauge::stopHold();
    std::fill(std::begin(digitHighlight), std::end(digitHighlight), kPlain);
}

// Called at the start of each draw, so the countdown advances by one frame step per draw. A timer
// at 0 means no entry is running, and stopHold is not called again.
void CLedRadioHead::ageEntry() {
    if (timer <= 0) return;
    timer -= frameStep;
    // Reaching 0 ends the entry too, or a frame step that divides the 5 s would leave it on.
    if (timer > 0) return;
    timer = 0;
    stopHold();
}

void CLedRadioHead::clearHovered() {
    for (std::uint8_t& h : digitHighlight)
        if (h == kHovered) h = kPlain;
}

// Turns the current key event into 0 to 9: '7' - '0' gives 7, while 'A' gives 17 and is rejected.
// Having no event manager, no event or no digit all give -1, which callers must test before using
// the value.
int CLedRadioHead::typedDigit() {
    const CControlEvent* event = controlEventManager ? controlEventManager->currentEvent() : nullptr;
    const int digit = event ? event->ch - '0' : -1;
    return digit >= 0 && digit <= 9 ? digit : -1;
}

void CLedRadioHead::checkDoubleClick(CClickArea* area) {
    if (isSecondPress(area, lastPressedArea, lastPressTime)) doubleClick(area);
}

// ---- CGenericTransponderGauge ----

CGenericTransponderGauge::CGenericTransponderGauge()
    : CLedRadioHead(kTransponderAreas, kAreaCount, 8, kTransponderButtons, 5, kReply, makeTag("atns")) {}

CRadio* CGenericTransponderGauge::radio() const { return transponder; }

// The cast gives null if the radio found under this tag and unit is not a transponder. The pointer
// is renewed at each fetch, and the other methods check it before use.
void CGenericTransponderGauge::fetchValue() {
    CLedRadioHead::fetchValue();
    transponder = dynamic_cast<CTransponder*>(findRadio(vehicle, makeTag(radioTag), 0, radioUnit));
}

// Maps the mode setting to a picture of the knob. Modes 1 to 3 share frame 1. With four frames,
// modes 0, 3, 5 and 6 give frames 0, 1, 2 and 3; with five, mode 4 has its own frame 2, and 5 and
// 6 move up to 3 and 4.
int CGenericTransponderGauge::modeFrame(std::int32_t mode, int frames) {
    if (mode <= 0) return 0;
    if (mode <= 3) return 1;
    return mode - 2 - (frames == 4 ? 1 : 0);
}

// Requires a transponder, which drawNeedles checks first. selectedRow is true when the second code
// is the active one, whichever row is being drawn.
void CGenericTransponderGauge::drawRow(int row, bool selectedRow) {
    const CClickArea* first = &areas[row * 4];
    StringSB text;
    transponder->activeText(row, text);
    const char* chars = text.text();
    // The first row is dim while the second is the selected one; the second the other way.
    const SLedColour& plain = (row == 0) == selectedRow ? kLedDim : kLedOrange;
    // Stops at the end of the text, so a code shorter than four characters leaves the remaining
    // places empty.
    for (int i = 0; i < 4 && chars[i]; ++i) {
        setLedColour(digitHighlight[row * 4 + i] != kPlain ? kLedHighlight : plain);
        drawGlyph(first[i], static_cast<unsigned char>(chars[i]));
    }
}

void CGenericTransponderGauge::drawNeedles() {
    // Ageing comes before the digits are drawn, so an entry that runs out loses its highlight in
    // this same frame.
    ageEntry();
    const std::int32_t x0 = originX(), y0 = originY();
    const bool active = transponder && transponder->isActive();
    if (active) {
        const bool second = transponder->activeCodeIndex() != 0;
        drawRow(0, second);
        // The second row is optional: a panel that gives no rectangle for its first digit shows
        // one code only.
        if (hasRect(areas[4])) drawRow(1, second);
        setLedColour(kLedOrange);
        if (CBitFont* tiny = uiFontTiny) {
            // SBY is placed at the corner of the reply area, the same spot as the R. The standby
            // area's own rectangle only decides whether SBY is shown.
            const CClickArea& reply = areas[kReply];
            if (hasRect(areas[kStandby]) && transponder->standbyLight())
                tiny->drawText("SBY", x0 + reply.left, y0 + reply.top, -2, -1);
            if (hasRect(reply) && transponder->replyLight()) tiny->drawChar('R', x0 + reply.left, y0 + reply.top, -2, -1);
            const CClickArea& altitude = areas[kAltitude];
            if (hasRect(altitude) && transponder->altitudeLight())
                tiny->drawText("ALT", x0 + altitude.left, y0 + altitude.top, -2, -1);
        }
    }
    for (int button : {kVfr, kIdent, kTest}) areas[button].drawFrame(x0, y0, active ? 1 : 0);
    // Without a transponder the knob rests at its first frame.
    const std::int32_t mode = transponder ? transponder->modeSwitchSetting() : 0;
    areas[kMode].drawFrame(x0, y0, std::max(modeFrame(mode, areas[kMode].frameCount()), 0));
    areas[kTune].drawFrame(x0, y0, -1);
    clearHovered();
}

// Returns 1 and sets the target only for the test and tune areas, which go on working through
// mouseDrag. Digits, mode, ident and VFR act once on the press and return 0.
int CGenericTransponderGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!transponder) return 0;
    const bool left = (buttons & 1) != 0;
    for (int d = 0; d < 8; ++d) {
        if (!areas[d].contains(px, py)) continue;
        checkDoubleClick(&areas[d]);
        // The left button lowers a digit and any other raises it. Area 6 becomes digit 6 % 4 + 1 =
        // 3 of row 6 / 4 = 1.
        if (left)
            transponder->digitDown(d % 4 + 1, d / 4);
        else
            transponder->digitUp(d % 4 + 1, d / 4);
        return 0;
    }
    if (areas[kMode].contains(px, py)) {
        checkDoubleClick(&areas[kMode]);
        // The knob skips settings 1, 2 and 4. Other buttons go 0, 3, 5, 6 and the left one goes
        // back the same way: from 3, ++m gives 4, which becomes 5; from 3 downwards, --m gives 2,
        // which becomes 0. Both ends hold without wrapping.
        std::int32_t m = transponder->modeSwitchSetting();
        if (!left) {
            if (m < 6) ++m;
            if (m == 1 || m == 2) m = 3;
            if (m == 4) m = 5;
        } else {
            if (m > 0) --m;
            if (m == 1 || m == 2) m = 0;
            if (m == 4) m = 3;
        }
        transponder->setModeSwitch(m);
        return 0;
    }
    for (int held : {kTest, kTune}) {
        if (!areas[held].contains(px, py)) continue;
        checkDoubleClick(&areas[held]);
        pressedArea = &areas[held];
        // Starting from 0 makes the first drag call with a positive frame step go below zero and
        // act at once, instead of waiting a full repeat time.
        repeatTime = 0;
        if (target) *target = this;
        return 1;
    }
    if (areas[kIdent].contains(px, py)) transponder->ident();
    if (areas[kVfr].contains(px, py)) transponder->selectVFR();
    return 0;
}

int CGenericTransponderGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // Leaving the pressed area only pauses the action. The press is kept, so moving back in
    // resumes it until mouseUp.
    if (!transponder || !pressedArea || !pressedArea->contains(px, py)) return 1;
    if (pressedArea == &areas[kTest]) {
        transponder->setTestMode(1);
        return 1;
    }
    repeatTime -= frameStep;
    if (repeatTime >= 0) return 1;
    repeatTime = kTuneRepeat;
    if (buttons & 1)
        transponder->seekIncrementDown();
    else if (buttons & 2)
        transponder->seekIncrementUp();
    return 1;
}

int CGenericTransponderGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // Tests the pressed area before it is cleared below. Test mode ends here even if the pointer
    // has left the area.
    if (transponder && pressedArea == &areas[kTest]) transponder->setTestMode(0);
    pressedArea = nullptr;
    repeatTime = 0;
    return 0;
}

// Copies the active code into entryValue, so typing changes one digit at a time and keeps the
// rest. Position 3 is the leftmost digit and 0 the rightmost, the reverse of the highlight order.
void CGenericTransponderGauge::startHold() {
    beginEntry();
    if (!transponder) return;
    entryValue = transponder->activeCopy(0);
    entryPosition = 3;
}

void CGenericTransponderGauge::stepSelected(bool up) {
    holdBindings->releaseKey(up ? kIncrementKey : kDecrementKey);
    timer = kEntryTime;
    if (!transponder) return;
    // Unlike typing, stepping acts on whichever row holds the selected digit, so the search covers
    // both. Digits are passed on counted from 1.
    for (int row = 0; row < 2; ++row) {
        for (int d = 0; d < 4; ++d) {
            if (digitHighlight[row * 4 + d] != kSelected) continue;
            if (up)
                transponder->digitUp(d + 1, row);
            else
                transponder->digitDown(d + 1, row);
            break;
        }
    }
}

void CGenericTransponderGauge::incrementSelectedDigit() { stepSelected(true); }
void CGenericTransponderGauge::decrementSelectedDigit() { stepSelected(false); }

void CGenericTransponderGauge::enterTypedDigit() {
    timer = kEntryTime;
    const int digit = typedDigit();
    if (digit < 0) return;
    entryValue.setDigit(entryPosition, static_cast<std::uint32_t>(digit));
    // Positions run 3, 2, 1, 0 and back to 3. After the first digit the position is 2, so the line
    // below selects highlight 3 - 2 = 1, the second digit.
    entryPosition = entryPosition <= 0 ? 3 : entryPosition - 1;
    std::fill(digitHighlight, digitHighlight + 4, kPlain);
    digitHighlight[3 - entryPosition] = kSelected;
    // The code is sent after each typed digit, not just when all four are in.
    if (transponder) transponder->setFrequencyChecked(entryValue, 0);
}

// ---- CGenericADFRadioGauge ----

CGenericADFRadioGauge::CGenericADFRadioGauge()
    : CLedRadioHead(kAdfAreas, kAreaCount, 10, kAdfButtons, 5, kAreaCount, makeTag("aadf")) {}

CRadio* CGenericADFRadioGauge::radio() const { return adf; }

void CGenericADFRadioGauge::fetchValue() {
    CLedRadioHead::fetchValue();
    adf = dynamic_cast<CAutoDirectionFinder*>(findRadio(vehicle, makeTag(radioTag), 0, radioUnit));
}

// Expects four whole digits, a separator and then the tenths. For "0350.5" the first place stays
// dark, 3, 5 and 0 fill the next three, and the fifth area gets ".5". Requires a non-null adf.
void CGenericADFRadioGauge::drawRow(int row) {
    StringSB text;
    adf->navFrequencyText(row, text);
    const char* chars = text.text();
    const CClickArea* first = &areas[row * 5];
    const SLedColour& plain = row == 1 && dimStandby ? kLedDim : kLedOrange;
    auto colourOf = [&](int d) { return digitHighlight[row * 5 + d] != kPlain ? kLedHighlight : plain; };
    bool shown = false;
    const std::size_t length = std::strlen(chars);
    // Once a nonzero digit has been met, later zeros are drawn: "0350" keeps its last 0. A text of
    // four zeros lights none of these places.
    for (int d = 0; d < 4 && static_cast<std::size_t>(d) < length; ++d) {
        // Leading zeros stay dark.
        shown = shown || chars[d] != '0';
        if (!shown) continue;
        setLedColour(colourOf(d));
        drawGlyph(first[d], static_cast<unsigned char>(chars[d]));
    }
    // The length test protects the read of chars[5] below, which needs at least six characters.
    if (!adf->tenthsShown() || !hasRect(first[4]) || length < 6) return;
    setLedColour(colourOf(4));
    // The point and the tenths share one area, so the digit is shifted right by what drawing the
    // point returned.
    const int advance = drawGlyph(first[4], '.');
    drawGlyph(first[4], static_cast<unsigned char>(chars[5]), advance);
}

void CGenericADFRadioGauge::drawNeedles() {
    ageEntry();
    if (adf && adf->isActive()) {
        drawRow(0);
        if (hasRect(areas[5])) drawRow(1);
        const std::int32_t x0 = originX(), y0 = originY();
        areas[kMode].drawFrame(x0, y0, -1);
        areas[kTune].drawFrame(x0, y0, -1);
    }
    clearHovered();
}

// Here a press on a digit changes nothing by itself, unlike on the transponder. It captures the
// mouse, and mouseDrag does the stepping. The transfer and store areas are passed over, and mode
// acts at once without capture.
int CGenericADFRadioGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!adf) return 0;
    for (int i = 0; i < kAreaCount; ++i) {
        if (!areas[i].contains(px, py)) continue;
        if (i == kTransfer || i == kStore) continue;
        checkDoubleClick(&areas[i]);
        if (i == kMode) {
            if (buttons & 1)
                adf->modeDown();
            else if (buttons & 2)
                adf->modeUp();
            // Reads the mode back from the radio after the change, so the knob shows what the
            // radio settled on.
            areas[kMode].setFrame(adf->adfMode());
            return 0;
        }
        pressedArea = &areas[i];
        repeatTime = 0;
        if (target) *target = this;
        return 1;
    }
    return 0;
}

// Takes a digit from 1 to 5 counted from the left, with 5 as the fraction. The radio numbers its
// whole digits from the right, hence 4 - digit; row 1, digit 3 gives 4 + 1 = 5, the standby
// digit1.
void CGenericADFRadioGauge::stepDigit(int row, int digit, bool up) {
    if (digit == 5) {
        if (row == 0)
            up ? adf->fractionUp() : adf->fractionDown();
        else
            up ? adf->standbyFractionUp() : adf->standbyFractionDown();
        return;
    }
    // Digit 1 is the thousands.
    switch (row * 4 + (4 - digit)) {
        case 0: up ? adf->digit0Up() : adf->digit0Down(); break;
        case 1: up ? adf->digit1Up() : adf->digit1Down(); break;
        case 2: up ? adf->digit2Up() : adf->digit2Down(); break;
        case 3: up ? adf->digit3Up() : adf->digit3Down(); break;
        case 4: up ? adf->standbyDigit0Up() : adf->standbyDigit0Down(); break;
        case 5: up ? adf->standbyDigit1Up() : adf->standbyDigit1Down(); break;
        case 6: up ? adf->standbyDigit2Up() : adf->standbyDigit2Down(); break;
        case 7: up ? adf->standbyDigit3Up() : adf->standbyDigit3Down(); break;
        default: break;
    }
}

int CGenericADFRadioGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (!adf || !pressedArea || !pressedArea->contains(px, py)) return 1;
    // The distance from the start of areas is the area's index, and the digit sums below rely on
    // it.
    const int n = static_cast<int>(pressedArea - areas);
    if (n == kTest) {
        adf->setTestMode(1);
        return 1;
    }
    repeatTime -= frameStep;
    if (repeatTime >= 0) return 1;
    const bool right = (buttons & 2) != 0;
    if (n == kTune) {
        repeatTime = kTuneRepeat;
        if (!right && !(buttons & 1)) return 1;
        // The ADF counts its frequency in kilohertz as its whole part.
        const CFreq tuned(adf->activeCopy().toMHz() + (right ? 1.0 : -1.0));
        adf->setFrequency(tuned, 0);
        return 1;
    }
    repeatTime = kDigitRepeat;
    // The ten digit areas come first, so the limit keeps any other captured area out of stepDigit.
    // The right button raises the digit; without it the digit goes down.
    if (n < 10) stepDigit(n / 5, n % 5 + 1, right);
    return 1;
}

int CGenericADFRadioGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if (adf && pressedArea == &areas[kTest]) adf->setTestMode(0);
    pressedArea = nullptr;
    repeatTime = 0;
    return 0;
}

// Typing starts at the leftmost place, 3, if the frequency text has a character there. If that is
// blank or the text is empty, it starts one place further right, at 2.
std::int32_t CGenericADFRadioGauge::firstEntryPosition() const {
    if (!adf) return 3;
    StringSB text;
    adf->frequencyText(text);
    return text.text()[0] && text.text()[0] != ' ' ? 3 : 2;
}

void CGenericADFRadioGauge::startHold() {
    beginEntry();
    if (!adf) return;
    entryValue = adf->activeCopy();
    entryPosition = firstEntryPosition();
}

// Row and digit come from the highlight index, so the selected fifth digit reaches stepDigit as 5
// and changes the fraction.
void CGenericADFRadioGauge::stepSelected(bool up) {
    holdBindings->releaseKey(up ? kIncrementKey : kDecrementKey);
    timer = kEntryTime;
    if (!adf) return;
    for (int row = 0; row < 2; ++row)
        for (int d = 0; d < 5; ++d)
            if (digitHighlight[row * 5 + d] == kSelected) {
                stepDigit(row, d + 1, up);
                break;
            }
}

void CGenericADFRadioGauge::incrementSelectedDigit() { stepSelected(true); }
void CGenericADFRadioGauge::decrementSelectedDigit() { stepSelected(false); }

void CGenericADFRadioGauge::enterTypedDigit() {
    timer = kEntryTime;
    const int digit = typedDigit();
    if (digit < 0) return;
    entryValue.setDigit(entryPosition, static_cast<std::uint32_t>(digit));
    // After the last whole digit, entry returns to the first usable place, which can be 2 instead
    // of 3. Positions stay within 0 to 3, so typing never reaches the tenths, and the highlight
    // index below stays within 0 to 3.
    entryPosition = entryPosition <= 0 ? firstEntryPosition() : entryPosition - 1;
    std::fill(digitHighlight, digitHighlight + 5, kPlain);
    digitHighlight[3 - entryPosition] = kSelected;
    // Tunes the active frequency after each digit. Without a radio the highlight still moves on,
    // but nothing is tuned.
    if (adf) adf->setFrequency(CFreq(entryValue), 0);
}
