/*
 * Draws and operates two transponder heads, one whose code is clicked digit by digit and one with
 * a keypad face. Each head looks its radio up again on its fetch or update, keeps it as an unowned
 * pointer that may be null, and passes it to one shared window drawer. Mouse clicks step the code
 * directly. Keys work through a hold: the digit select key takes it, and the step and digit keys
 * then act on the shared code entry, whose digit states also decide how the code is drawn. The
 * hold must start before typing, since that loads the stored code into the entry.
 */
#include "cockpit/gauges/kingtransponders.h"

#include <cstring>

#include "cockpit/gauges/radiogauges.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/input/controls.h"
#include "core/object/registry.h"
#include "core/radio/kt76radio.h"
#include "support/stringsb.h"
#include "support/tag.h"

// Zeroed states hold no selection, so selected() answers -1 until a digit is selected again. The
// typed code, the position and the stamp stay as they are.
void SKingCodeEntry::clear() { std::memset(states, 0, sizeof states); }

void SKingCodeEntry::start(const CTransponder* transponder) {
    clear();
    states[0] = kKingDigitSelected;
    // Without a transponder the thousands digit is still selected, but the typed code and the
    // position keep their earlier values.
    if (!transponder) return;
    edit = transponder->storedCode(0);
    position = 3;
}

// Moves the highlight only: the step keys follow it, while type() goes by position, which stays.
// With nothing selected nothing changes. From the units, (3 + 1) % 4 gives 0, the thousands.
void SKingCodeEntry::selectNext() {
    const int at = selected();
    if (at < 0) return;
    states[at] = kKingDigitNormal;
    states[(at + 1) % kDigits] = kKingDigitSelected;
}

int SKingCodeEntry::selected() const {
    for (int i = 0; i < kDigits; ++i)
        if (states[i] == kKingDigitSelected) return i;
    return -1;
}

// Positions count down while states count up. From position 3 with 1200 stored, typing 7 makes
// 7200, position becomes 2 and state 4 - 1 - 2 = 1, the hundreds, is selected. After the units the
// position wraps from -1 to 3.
void SKingCodeEntry::type(int digit, CTransponder* transponder) {
    edit.setDigit(position, static_cast<std::uint32_t>(digit));
    if (--position < 0) position = kDigits - 1;
    clear();
    states[kDigits - 1 - position] = kKingDigitSelected;
    // A code outside the range stays in the entry while the transponder keeps its own, so later
    // digits can still bring it within range.
    if (transponder && transponder->isWithinRange(edit)) transponder->setActiveFrequency(edit);
}

const SClassInfo CBasicKingTransponderGauge::classRecord("CBasicKingTransponderGauge", makeTag("kt79"),
                                                         &newObject<CBasicKingTransponderGauge>,
                                                         &CBitmapGauge::classRecord, 0);
const SClassInfo CBKXPDRKT76Gauge::classRecord("CBKXPDRKT76Gauge", makeTag("kt76"), &newObject<CBKXPDRKT76Gauge>,
                                               &CBitmapGauge::classRecord, 0);

namespace {

// The lamps and texts of a transponder's window; each place already moved to the screen.
struct SKingTransponderLayout {
    // Filled by position in both drawNeedles methods, so a change in the order of these fields
    // must be made there too.
    std::int64_t altitudeX, altitudeY, codeX, codeY;
    std::int64_t flX, flY, onX, onY, sbyX, sbyY, altX, altY, replyX, replyY;
};

void drawKingTransponderLabel(std::int64_t px, std::int64_t py, bool lit, const char* text) {
    std::int32_t sx = 0, sy = 0;
    // Draws nothing for a lamp that is out or when gaugeScreenPoint answers false.
    if (lit && gaugeScreenPoint(px, py, sx, sy)) drawKingLabel(kingLabelFont(), sx, sy, text);
}

void drawKingTransponderWindow(CTransponder& transponder, SKingCodeEntry& entry, const SKingTransponderLayout& at) {
    CBitFont* digits = kingDigitFont();
    std::int32_t sx = 0, sy = 0;
    StringSB text;
    // One text buffer serves both values, so the altitude has to be drawn before codeText fills it
    // again.
    transponder.altitudeText(text);
    if (gaugeScreenPoint(at.altitudeX, at.altitudeY, sx, sy)) drawKingValue(digits, sx, sy, text.text());
    transponder.codeText(text);
    // An empty code text leaves the digits out, while the lamps below are drawn by their own
    // lights.
    if (!text.isEmpty() && gaugeScreenPoint(at.codeX, at.codeY, sx, sy))
        drawKingDigits(digits, sx, sy, text.text(), entry.states, SKingCodeEntry::kDigits);
    drawKingTransponderLabel(at.flX, at.flY, transponder.flightLevelLight(), "FL");
    drawKingTransponderLabel(at.onX, at.onY, transponder.onLight(), "ON");
    drawKingTransponderLabel(at.sbyX, at.sbyY, transponder.standbyLight(), "SBY");
    drawKingTransponderLabel(at.altX, at.altY, transponder.altitudeLight(), "ALT");
    drawKingTransponderLabel(at.replyX, at.replyY, transponder.replyLight(), "R");
}

// The transponder heads' keys: the digit select key while shown, the others while held.
template <class G>
void bindKingCodeKeys(G& gauge) {
    // The select key is bound apart from the others because it has to work before the hold: its
    // first press is what asks for it.
    gauge.keyBindings->bind(makeTag("atns"), &kingKeyCall<G, &G::onDigitSelectKey>);
    gauge.holdBindings->bind(makeTag("ival"), &kingKeyCall<G, &G::onIncreaseKey>);
    gauge.holdBindings->bind(makeTag("dval"), &kingKeyCall<G, &G::onDecreaseKey>);
    bindKingDigitKey(*gauge.holdBindings, &kingKeyCall<G, &G::onDigitKey>);
}

// One step of a code digit (0 the thousands) without carry: of the active code, or of code
// register 0 for the entry keys.
void stepKingCodeDigit(CTransponder& transponder, int digit, bool up, bool entryRegister) {
    // Clicks on the kt79 digits change whichever code is active; the step keys and the KT 76
    // windows change register 0, the one start() loads the entry from.
    const int index = entryRegister ? 0 : transponder.activeCodeIndex();
    // The transponder counts digits from 1, so the thousands go in as 1 and the units as 4.
    up ? transponder.digitUp(digit + 1, index) : transponder.digitDown(digit + 1, index);
}

}  // namespace

// ---- CBasicKingTransponderGauge ----

CBasicKingTransponderGauge::CBasicKingTransponderGauge() { bindKeys(); }

CBasicKingTransponderGauge::CBasicKingTransponderGauge(const CBasicKingTransponderGauge& other)
    : CBitmapGauge(other),
      altitudeX(other.altitudeX),
      altitudeY(other.altitudeY),
      codeX(other.codeX),
      codeY(other.codeY),
      modeX(other.modeX),
      modeY(other.modeY),
      knobLeft(other.knobLeft),
      knobTop(other.knobTop),
      knobRight(other.knobRight),
      knobBottom(other.knobBottom),
      transponder(other.transponder) {
    std::memcpy(columnLeft, other.columnLeft, sizeof columnLeft);
    std::memcpy(columnRight, other.columnRight, sizeof columnRight);
    // Only the states and the stamp come along; the typed code and position of the copy begin at
    // their defaults and are loaded by start().
    std::memcpy(entry.states, other.entry.states, sizeof entry.states);
    entry.stamp = other.entry.stamp;
    bindKeys();
}

void CBasicKingTransponderGauge::bindKeys() { bindKingCodeKeys(*this); }

int CBasicKingTransponderGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("alt_"):
            readKingPlace(stream, altitudeX);
            readKingPlace(stream, altitudeY);
            return kHandled;
        case makeTag("iden"):
            readKingPlace(stream, codeX);
            readKingPlace(stream, codeY);
            return kHandled;
        case makeTag("mode"):
            readKingPlace(stream, modeX);
            readKingPlace(stream, modeY);
            return kHandled;
        case makeTag("knob"):
            readKingPlace(stream, knobLeft);
            readKingPlace(stream, knobTop);
            readKingPlace(stream, knobRight);
            readKingPlace(stream, knobBottom);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

// The click columns depend on the code's place, so they are worked out once the tags are read.
// With a digit width of 5 and the code at x 100 they are 100 to 105, 106 to 111, 112 to 117 and
// 118 to 123, both ends included. The wide type of w keeps the sums in 64 bits.
void CBasicKingTransponderGauge::readFinished() {
    CBitmapGauge::readFinished();
    const std::int64_t w = kingAdvance(kingLabelFont(), '0');
    for (int i = 0; i < 4; ++i) {
        columnLeft[i] = kingPlace(codeX + i * (w + 1));
        columnRight[i] = kingPlace(codeX + i * (w + 1) + w);
    }
}

void CBasicKingTransponderGauge::fetchValue() {
    CRadio* found = transponder;
    fetchConnectedRadio(*this, found);
    // Both the signature and the cast must fit; otherwise the pointer becomes null, which the
    // drawing and the handlers test for.
    transponder = radioSignatureIs(found, "xpdr") ? dynamic_cast<CTransponder*>(found) : nullptr;
}

// Clicks, the select key and the step keys go through this test. Drawing uses the plain pointer,
// so the window is drawn for an inactive transponder too.
CTransponder* CBasicKingTransponderGauge::activeTransponder() const {
    return transponder && transponder->isActive() ? transponder : nullptr;
}

void CBasicKingTransponderGauge::drawNeedles() {
    if (!transponder) return;
    const std::int64_t dx = drawOffsetX, dy = drawOffsetY;
    const std::int64_t ax = altitudeX + dx, ay = altitudeY + dy, cx = codeX + dx, cy = codeY + dy;
    const std::int64_t mx = modeX + dx, my = modeY + dy;
    // In the order of the layout's fields: altitude, code, FL, ON, SBY, ALT and R. The lamps have
    // no tags of their own: FL hangs on the altitude's place, R on the code's, and the other three
    // on the mode place.
    drawKingTransponderWindow(
        *transponder, entry,
        {ax, ay, cx, cy, ax - 10, ay + 5, mx + 16, my - 1, mx + 16, my + 5, mx, my - 1, cx - 7, cy - 1});
}

// All four edges belong to the knob: with 10 and 30 as its sides, x 10 and x 30 both hit.
bool CBasicKingTransponderGauge::inKnob(std::int32_t px, std::int32_t py) const {
    return knobLeft <= px && px <= knobRight && knobTop <= py && py <= knobBottom;
}

bool CBasicKingTransponderGauge::inCodeRow(std::int32_t py) const { return kingRowHolds(codeY, py); }

// Acts on the release and needs an active transponder. The knob and the code row are tested one
// after the other, so a point in both would work both.
int CBasicKingTransponderGauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    CTransponder* active = activeTransponder();
    if (!active) return 0;
    if (inKnob(px, py)) {
        // The middle itself turns down: with sides 10 and 30 the middle is 20, so x 20 steps down
        // and x 21 up. The sum is made in 64 bits so that large edges cannot overflow it.
        if (px > (std::int64_t{knobLeft} + knobRight) / 2)
            active->modeSwitchUp();
        else
            active->modeSwitchDown();
    }
    if (inCodeRow(py)) {
        for (int i = 0; i < 4; ++i) {
            if (!kingColumnsHold(columnLeft[i], columnRight[i], px)) continue;
            // Button bit 2 steps the digit down, any other button up. On the KT 76 windows bit 2
            // steps up instead.
            stepKingCodeDigit(*active, i, (buttons & 2) == 0, false);
            entry.states[i] = kKingDigitLit;
        }
    }
    return 0;
}

// Does more than choose a cursor: a digit under the pointer is marked lit, replacing whatever
// state it had, selection included. This happens with or without a transponder or a cursor.
int CBasicKingTransponderGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (inKnob(px, py) && cursor) return CGauge::setCursor(px, py);
    if (!inCodeRow(py)) return 0;
    for (int i = 0; i < 4; ++i)
        if (kingColumnsHold(columnLeft[i], columnRight[i], px)) entry.states[i] = kKingDigitLit;
    // The cursor covers the whole span from the left of the thousands to the right of the units.
    if (kingColumnsHold(columnLeft[0], columnRight[3], px) && cursor) return CGauge::setCursor(px, py);
    return 0;
}

// The thousands are selected before the base starts the hold, so the highlight stands even with no
// transponder. With one, start() also loads its stored code and sets typing back to the thousands.
void CBasicKingTransponderGauge::startHold() {
    entry.clear();
    entry.states[0] = kKingDigitSelected;
    entry.stamp = kingClock();
    CGauge::startHold();
    if (transponder) entry.start(transponder);
}

void CBasicKingTransponderGauge::stopHold() {
    entry.clear();
    CGauge::stopHold();
}

void CBasicKingTransponderGauge::onDigitSelectKey() {
    releaseKingKey(*this, makeTag("atns"));
    if (!activeTransponder()) return;
    // The first press only asks the panel for the hold; the presses after it move the selection.
    if (!isHolding()) {
        if (panel) panel->holdOnly(this);
        return;
    }
    // A press after a pause begins at the thousands again, while quick presses walk on through the
    // digits. The stamp is renewed at each press that gets this far, so the pause is measured from
    // the last one.
    if (kingSecondPassed(entry.stamp)) {
        entry.clear();
        entry.states[0] = kKingDigitSelected;
    } else {
        entry.selectNext();
    }
    entry.stamp = kingClock();
}

void CBasicKingTransponderGauge::onIncreaseKey() {
    CTransponder* active = activeTransponder();
    if (!active) return;
    releaseKingKey(*this, makeTag("ival"));
    // No selected digit means no step, since selected() then answers -1.
    if (const int digit = entry.selected(); digit >= 0) stepKingCodeDigit(*active, digit, true, true);
}

void CBasicKingTransponderGauge::onDecreaseKey() {
    CTransponder* active = activeTransponder();
    if (!active) return;
    releaseKingKey(*this, makeTag("dval"));
    if (const int digit = entry.selected(); digit >= 0) stepKingCodeDigit(*active, digit, false, true);
}

void CBasicKingTransponderGauge::onDigitKey() {
    const int digit = kingTypedDigit();
    if (digit < 0 || digit > 9) return;
    // The transponder may be null here: the digit still goes into the entry and no code is set.
    entry.type(digit, transponder);
}

// classInfo() answers the record of CBitmapGauge, so the name, the help lines and the signature
// are taken from this class's own record instead.
void CBasicKingTransponderGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBasicKingTransponderGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBasicKingTransponderGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

// ---- CBKXPDRKT76Gauge ----

CBKXPDRKT76Gauge::CBKXPDRKT76Gauge() : CKingAreaHead(16) { bindKeys(); }

// The repeat timer is not carried over, so a copy starts with none running. The transponder
// pointer is shared until update() looks it up again.
CBKXPDRKT76Gauge::CBKXPDRKT76Gauge(const CBKXPDRKT76Gauge& other)
    : CKingAreaHead(other), transponder(other.transponder), link(other.link) {
    std::memcpy(entry.states, other.entry.states, sizeof entry.states);
    entry.stamp = other.entry.stamp;
    bindKeys();
}

void CBKXPDRKT76Gauge::bindKeys() { bindKingCodeKeys(*this); }

int CBKXPDRKT76Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

// Looks the radio up afresh through the link each time, so a radio that is no longer found or has
// another signature turns the pointer null.
void CBKXPDRKT76Gauge::update() {
    CGauge::update();
    CRadio* found = link.find(vehicle);
    transponder = radioSignatureIs(found, "kt76") ? dynamic_cast<CTransponder*>(found) : nullptr;
}

CTransponder* CBKXPDRKT76Gauge::activeTransponder() const {
    return transponder && transponder->isActive() ? transponder : nullptr;
}

// Area 5 comes after 14 instead of in number order. The table is static because the caller keeps a
// pointer into it, and with one-byte entries its size is also its count, 16.
int CBKXPDRKT76Gauge::helpOrder(const std::uint8_t*& order) const {
    static constexpr std::uint8_t kOrder[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 5, 15, 16};
    order = kOrder;
    return static_cast<int>(sizeof kOrder);
}

void CBKXPDRKT76Gauge::drawNeedles() {
    // Running down to exactly 0 ends the hold too: steps that add up to 5 s would else keep it.
    if (timer > 0) {
        // Counted before the transponder is tested, so the hold runs out even when the radio is
        // gone. A timer of 0 means none is running.
        timer -= frameStep;
        if (timer <= 0) {
            timer = 0;
            entry.clear();
            stopHold();
        }
    }
    if (!transponder) return;
    const bool active = transponder->isActive();
    // Areas 5 to 15 show frame 1 while the transponder is active and 0 otherwise; the mode knob's
    // frame is the switch setting itself, so it is drawn in either state. Areas 1 to 4 only take
    // the pointer, as the code is drawn as text over them.
    for (int n = 5; n <= 15; ++n) drawArea(n, active ? 1 : 0);
    drawArea(16, transponder->modeSwitchSetting());
    if (!active) return;
    const std::int64_t gx = std::int64_t{x} + drawOffsetX, gy = std::int64_t{y} + drawOffsetY;
    // Fixed distances from the gauge's corner, in the order of the layout's fields. With the
    // corner at 100, 200 and no draw offset the altitude stands at 150, 208 and the code at 215,
    // 208.
    drawKingTransponderWindow(*transponder, entry,
                              {gx + 50, gy + 8, gx + 115, gy + 8, gx + 40, gy + 15, gx + 80, gy + 13, gx + 100, gy + 13,
                               gx + 80, gy + 6, gx + 100, gy + 6});
}

int CBKXPDRKT76Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!CKingAreaHead::mouseDown(px, py, buttons, target)) return 0;
    // A zero timer makes the first drag with a positive frame step change the digit at once
    // instead of after a full repeat time.
    repeatTimer = 0;
    if (const int n = areaNumber(pressedArea); n >= 1 && n <= 4) entry.states[n - 1] = kKingDigitLit;
    return 1;
}

int CBKXPDRKT76Gauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    const int n = areaNumber(pressedArea);
    // These tests come before the timer, so it stands still while the pointer is outside the
    // window and goes on when it returns.
    if (n < 1 || n > 4 || !pressedArea->contains(px, py) || !transponder) return 1;
    repeatTimer -= frameStep;
    // Only a timer below 0 steps. At 4096 a frame the first frame steps and loads 20480, five more
    // bring it to exactly 0, and the sixth steps again.
    if (repeatTimer >= 0) return 1;
    repeatTimer = kRepeatTime;
    // Bit 2 wins when both buttons are down.
    if (buttons & 2)
        stepKingCodeDigit(*transponder, n - 1, true, true);
    else if (buttons & 1)
        stepKingCodeDigit(*transponder, n - 1, false, true);
    return 1;
}

int CBKXPDRKT76Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    const int n = areaNumber(pressedArea);
    // A key works only when released over the area it was pressed on; sliding off cancels it.
    if (n != 0 && transponder && pressedArea->contains(px, py)) {
        // The digit and CLR keys need the keypad radio, while IDT, VFR and the mode knob work with
        // any transponder. Areas 6 to 13 give digits 0 to 7.
        auto* keypad = dynamic_cast<CBKXPDRKT76Radio*>(transponder);
        if (n == 5)
            transponder->ident();
        else if (n >= 6 && n <= 13 && keypad)
            keypad->keyDigit(n - 6);
        else if (n == 14 && keypad)
            keypad->clearDigit();
        else if (n == 15)
            transponder->selectVFR();
        else if (n == 16)
            (buttons & 1) ? transponder->modeSwitchDown() : transponder->modeSwitchUp();
    }
    // Comes last because the code above still needs pressedArea, which is null once the release is
    // done.
    return CKingAreaHead::mouseUp(px, py, buttons);
}

int CBKXPDRKT76Gauge::setCursor(std::int32_t px, std::int32_t py) {
    if (!hasUnit()) return CGauge::setCursor(px, py);
    // The code windows answer only while the transponder is active. The keys and the mode knob
    // below answer without that, so a transponder that is off can still be switched on.
    if (activeTransponder()) {
        for (int n = 1; n <= 4; ++n) {
            if (!area(n)->contains(px, py)) continue;
            entry.states[n - 1] = kKingDigitLit;
            return area(n)->setCursor(this);
        }
    }
    for (int n = 5; n <= 16; ++n)
        if (area(n)->contains(px, py)) return area(n)->setCursor(this);
    return 0;
}

void CBKXPDRKT76Gauge::startHold() {
    entry.clear();
    entry.states[0] = kKingDigitSelected;
    // Starts the five seconds that drawNeedles counts down; each key handler below loads them
    // again.
    timer = kKeyTime;
    CGauge::startHold();
    if (transponder) entry.start(transponder);
}

void CBKXPDRKT76Gauge::stopHold() {
    entry.clear();
    CGauge::stopHold();
}

void CBKXPDRKT76Gauge::onDigitSelectKey() {
    releaseKingKey(*this, makeTag("atns"));
    // Renewed before any test, so the press counts as use even when nothing else comes of it. This
    // head keeps no pause check: each press while holding moves the selection on.
    timer = kKeyTime;
    if (!activeTransponder()) return;
    if (!isHolding()) {
        if (panel) panel->holdOnly(this);
        return;
    }
    entry.selectNext();
}

void CBKXPDRKT76Gauge::onIncreaseKey() {
    timer = kKeyTime;
    releaseKingKey(*this, makeTag("ival"));
    CTransponder* active = activeTransponder();
    // The key has been released by now, whether or not there is an active transponder to step.
    if (const int digit = entry.selected(); active && digit >= 0) stepKingCodeDigit(*active, digit, true, true);
}

void CBKXPDRKT76Gauge::onDecreaseKey() {
    timer = kKeyTime;
    releaseKingKey(*this, makeTag("dval"));
    CTransponder* active = activeTransponder();
    if (const int digit = entry.selected(); active && digit >= 0) stepKingCodeDigit(*active, digit, false, true);
}

void CBKXPDRKT76Gauge::onDigitKey() {
    // Set before the digit is checked, so a key that gives no digit from 0 to 9 also renews the
    // hold.
    timer = kKeyTime;
    const int digit = kingTypedDigit();
    if (digit < 0 || digit > 9) return;
    entry.type(digit, transponder);
}

void CBKXPDRKT76Gauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBKXPDRKT76Gauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBKXPDRKT76Gauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }
