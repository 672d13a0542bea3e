/*
 * Draws and operates a radio head with two digit windows, the left for the frequency in use and
 * the right for the standby frequency or a timer. update() looks the radio up again, and the other
 * methods do little or nothing while it is null. With the mouse, mouseDown stores pressedArea,
 * mouseDrag turns knobs from it and mouseUp fires buttons from it. With the keys, onGroupKey takes
 * the hold, and the digit and step keys then change the frequency until the timer, counted down in
 * drawNeedles, runs out. Both ways share leftStates, which says how each left digit is drawn and
 * which one is selected.
 */
#include "cockpit/gauges/kingadf.h"

#include <cstring>

#include "cockpit/framework/cockpit.h"
#include "core/base/framestep.h"
#include "core/input/controls.h"
#include "core/radio/adf.h"
#include "engine/bitfont.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

// The order in which areaAt is given the areas. The entries are one byte each, so sizeof is also
// their count here and in the help order.
constexpr std::uint8_t kKr87ButtonOrder[] = {17, 16, 11, 12, 13, 14, 15};
constexpr std::uint8_t kKr87HelpOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17};
constexpr int kKr87TuningKnob = 17;

}  // namespace

CBKADFKR87Gauge::CBKADFKR87Gauge() : CKingAreaHead(17) { bindKeys(); }

// The radio pointer may be shared because the vehicle owns it, and the copy's next update() looks
// it up anew. The key bindings are made again by bindKeys, as in the default constructor.
CBKADFKR87Gauge::CBKADFKR87Gauge(const CBKADFKR87Gauge& other)
    : CKingAreaHead(other),
      knobRepeat(other.knobRepeat),
      link(other.link),
      radio(other.radio),
      entry(other.entry),
      entryPosition(other.entryPosition) {
    std::memcpy(leftStates, other.leftStates, sizeof leftStates);
    std::memcpy(rightStates, other.rightStates, sizeof rightStates);
    bindKeys();
}

void CBKADFKR87Gauge::bindKeys() {
    // The key that starts the hold goes into keyBindings; the step and digit keys, which work on a
    // selected digit, go into holdBindings.
    keyBindings->bindSdkKey(makeTag("aadf"), &kingKeyCall<CBKADFKR87Gauge, &CBKADFKR87Gauge::onGroupKey>, 0);
    holdBindings->bindSdkKey(makeTag("ival"), &kingKeyCall<CBKADFKR87Gauge, &CBKADFKR87Gauge::onIncreaseKey>, 0);
    holdBindings->bindSdkKey(makeTag("dval"), &kingKeyCall<CBKADFKR87Gauge, &CBKADFKR87Gauge::onDecreaseKey>, 0);
    bindKingDigitKey(*holdBindings, &kingKeyCall<CBKADFKR87Gauge, &CBKADFKR87Gauge::onDigitKey>);
}

void CBKADFKR87Gauge::classSignature(char (&out)[5]) const { kingHeadsSignature("kr87", out); }
void CBKADFKR87Gauge::addHelpLines(StringList& lines) const { kingHeadsHelpLines("CBKADFKR87Gauge", *this, lines); }

int CBKADFKR87Gauge::helpOrder(const std::uint8_t*& order) const {
    order = kKr87HelpOrder;
    return static_cast<int>(sizeof kKr87HelpOrder);
}

int CBKADFKR87Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

void CBKADFKR87Gauge::update() {
    CGauge::update();
    CRadio* found = link.find(vehicle);
    char signature[5] = {};
    if (found) found->classSignature(signature);
    // A radio counts only if its signature is "adfr" and the cast succeeds. With any other radio
    // in the linked place the head acts as if it had none.
    radio = found && std::strcmp(signature, "adfr") == 0 ? dynamic_cast<CAutoDirectionFinder*>(found) : nullptr;
}

bool CBKADFKR87Gauge::standbyShown() const {
    return radio && (radio->adfFlags() & CAutoDirectionFinder::kShowStandby) != 0;
}

// Only kKingDigitSelected counts; a digit that is merely lit by the mouse is passed over.
int CBKADFKR87Gauge::selectedLeftDigit() const {
    for (int i = 0; i < 4; ++i)
        if (leftStates[i] == kKingDigitSelected) return i;
    return -1;
}

void CBKADFKR87Gauge::drawNeedles() {
    // Runs before the radio check, so the key focus also ends when the radio has gone.
    // kKeyFocusTime is 0x50000, 5 s in 1/65,536 s, and each key handler starts it again.
    if (timer > 0) {
        timer -= frameStep;
        if (timer <= 0) {
            timer = 0;
            std::memset(leftStates, 0, sizeof leftStates);
            stopHold();
        }
    }
    if (!radio) return;
    const bool active = radio->isActive() != 0;
    // The button areas are drawn with the radio off too, in state 0; the windows and labels are
    // then left out.
    for (int n = 11; n <= 15; ++n) drawArea(n, active ? 1 : 0);
    if (!active) return;
    // The sum is made in 64 bits, so a large position plus offset cannot overflow before kingPlace
    // gets it.
    const int left = kingPlace(std::int64_t{x} + drawOffsetX);
    const int top = kingPlace(std::int64_t{y} + drawOffsetY);
    CBitFont* digits = kingDigitFont();
    StringSB text;
    radio->frequencyText(text);
    drawKingDigits(digits, left + 30, top + 7, text.text(), leftStates, 4);
    radio->timerText(text);
    // The standby digits need rightStates because knobs 5 to 8 can light them; the timer has no
    // digit to pick and is drawn plain.
    if (standbyShown())
        drawKingDigits(digits, left + 95, top + 7, text.text(), rightStates, 4);
    else
        drawKingValue(digits, left + 95, top + 7, text.text());
    CBitFont* tiny = kingLabelFont();
    // The labels come last, so a missing label font costs nothing but the labels.
    if (!tiny) return;
    CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    if (radio->altitudeLight()) tiny->drawTextLeft(left + 10, top + 5, -2, -1, "ALT");
    if (radio->adfLight()) tiny->drawTextLeft(left + 10, top + 12, -2, -1, "ADF");
    if (radio->bfoLight()) tiny->drawTextLeft(left + 70, top + 5, -2, -1, "BFO");
    if (radio->frqLight()) tiny->drawTextLeft(left + 70, top + 12, -2, -1, "FRQ");
    if (radio->fltLight()) tiny->drawTextRight(left + 140, top + 5, -2, -1, "FLT");
    if (radio->etLight()) tiny->drawTextRight(left + 140, top + 12, -2, -1, "ET");
}

// Tries the buttons and the tuning knob first, then the left digits 1 to 4, then the right digits
// 5 to 8. It changes no frequency itself: the first mouseDrag does the first step.
int CBKADFKR87Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!radio) return 0;
    CClickArea* found = areaAt(px, py, kKr87ButtonOrder, static_cast<int>(sizeof kKr87ButtonOrder));
    for (int n = 1; !found && n <= 4; ++n) {
        if (!area(n)->contains(px, py)) continue;
        found = area(n);
        leftStates[n - 1] = kKingDigitLit;
    }
    // The right digits take a press only while they show the standby frequency, since the timer
    // uses the same window.
    for (int n = 5; !found && standbyShown() && n <= 8; ++n) {
        if (!area(n)->contains(px, py)) continue;
        found = area(n);
        rightStates[n - 5] = kKingDigitLit;
    }
    if (!found) return 0;
    noteClick(found);
    pressedArea = found;
    if (target) *target = this;
    return 1;
}

// Works from pressedArea and not from the pointer, so a knob keeps turning when the pointer slides
// off it. Button bit 2 turns up, anything else down.
int CBKADFKR87Gauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t buttons) {
    const int held = areaNumber(pressedArea);
    if (!held || !radio) return 1;
    const bool up = (buttons & 2) != 0;
    const bool digitKnob = held <= 8;
    if (!digitKnob && held != kKr87TuningKnob) return 1;
    // knobRepeat is 0 at a press, so the first call with time in it goes below zero and steps at
    // once. Exactly zero still waits: at 4096 a call the tuning knob steps on every second call.
    knobRepeat -= frameStep;
    if (knobRepeat >= 0) return 1;
    knobRepeat = digitKnob ? kDigitKnobRepeat : kTuningKnobRepeat;
    if (held <= 4) {
        stepLeftDigit(held - 1, up);
    } else if (held <= 8) {
        // Turns an area into a decimal position: 5 gives 3, the thousands, and 8 gives 0, the
        // units.
        switch (8 - held) {
            case 3:
                up ? radio->standbyDigit3Up() : radio->standbyDigit3Down();
                break;
            case 2:
                up ? radio->standbyDigit2Up() : radio->standbyDigit2Down();
                break;
            case 1:
                up ? radio->standbyDigit1Up() : radio->standbyDigit1Down();
                break;
            default:
                up ? radio->standbyDigit0Up() : radio->standbyDigit0Down();
                break;
        }
    } else if (up) {
        radio->seekUp(0.0);
    } else {
        radio->seekDown(0.0);
    }
    return 1;
}

// Left digit 0 is the thousands (position 3) ... digit 3 the units.
void CBKADFKR87Gauge::stepLeftDigit(int digit, bool up) {
    // selectedLeftDigit() returns -1 without a selection, and this check turns a step key into no
    // change then.
    if (!radio || digit < 0 || digit > 3) return;
    switch (3 - digit) {
        case 3:
            up ? radio->digit3Up() : radio->digit3Down();
            break;
        case 2:
            up ? radio->digit2Up() : radio->digit2Down();
            break;
        case 1:
            up ? radio->digit1Up() : radio->digit1Down();
            break;
        default:
            up ? radio->digit0Up() : radio->digit0Down();
            break;
    }
}

// Buttons act on release, and by the area that was pressed, wherever the pointer is now.
int CBKADFKR87Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (radio) {
        switch (areaNumber(pressedArea)) {
            case 11:
                radio->adfButton();
                break;
            case 12:
                radio->bfoButton();
                break;
            case 13:
                radio->frqButton();
                break;
            case 14:
                radio->fltEtButton();
                break;
            case 15:
                radio->resetButton();
                break;
            default:
                break;
        }
    }
    // Lets the next press step at its first drag instead of waiting out the rest of this interval.
    knobRepeat = 0;
    return CKingAreaHead::mouseUp(px, py, buttons);
}

int CBKADFKR87Gauge::setCursor(std::int32_t px, std::int32_t py) {
    if (!radio) return CGauge::setCursor(px, py);
    if (radio->isActive()) {
        for (int n = 1; n <= 4; ++n) {
            if (!area(n)->contains(px, py)) continue;
            // A selected digit keeps its state, so passing the mouse over it does not lose the key
            // selection.
            if (leftStates[n - 1] == kKingDigitNormal) leftStates[n - 1] = kKingDigitLit;
            return area(n)->setCursor(this);
        }
        for (int n = 5; standbyShown() && n <= 8; ++n) {
            if (!area(n)->contains(px, py)) continue;
            if (rightStates[n - 5] == kKingDigitNormal) rightStates[n - 5] = kKingDigitLit;
            return area(n)->setCursor(this);
        }
    }
    for (int n = 11; n <= 17; ++n)
        if (area(n)->contains(px, py)) return area(n)->setCursor(this);
    return 0;
}

void CBKADFKR87Gauge::startHold() {
    StringSB text;
    if (radio) radio->frequencyText(text);
    std::memset(leftStates, 0, sizeof leftStates);
    // A blank thousands place is skipped: " 350" selects digit 1 and types into position 2, the
    // hundreds.
    const bool blank = text.text()[0] == ' ';
    leftStates[blank ? 1 : 0] = kKingDigitSelected;
    entryPosition = blank ? 2 : 3;
    timer = kKeyFocusTime;
    CGauge::startHold();
    // Typing replaces single digits of this copy, so the places not typed keep the radio's value.
    if (radio) entry = radio->navFrequency(0);
}

// There is no entry to commit here, since typeDigit sends the frequency after each digit.
void CBKADFKR87Gauge::stopHold() {
    std::memset(leftStates, 0, sizeof leftStates);
    CGauge::stopHold();
}

void CBKADFKR87Gauge::onGroupKey() {
    releaseKingKey(*this, makeTag("aadf"));
    timer = kKeyFocusTime;
    if (!radio || !radio->isActive()) return;
    if (!isHolding()) {
        if (panel)
            panel->holdOnly(this);
        else
            startHold();
        return;
    }
    // The selection walks the four digits; with none selected it starts at the first.
    const int selected = selectedLeftDigit();
    if (selected >= 0) leftStates[selected] = kKingDigitNormal;
    // No selection, -1, leads to digit 0, and digit 3 wraps round to 0.
    leftStates[(selected + 1) % 4] = kKingDigitSelected;
}

void CBKADFKR87Gauge::onIncreaseKey() {
    releaseKingKey(*this, makeTag("ival"));
    timer = kKeyFocusTime;
    if (radio && radio->isActive()) stepLeftDigit(selectedLeftDigit(), true);
}

void CBKADFKR87Gauge::onDecreaseKey() {
    releaseKingKey(*this, makeTag("dval"));
    timer = kKeyFocusTime;
    if (radio && radio->isActive()) stepLeftDigit(selectedLeftDigit(), false);
}

void CBKADFKR87Gauge::onDigitKey() {
    timer = kKeyFocusTime;
    typeDigit(kingTypedDigit());
}

void CBKADFKR87Gauge::typeDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    entry.setDigit(entryPosition, static_cast<std::uint32_t>(digit));
    --entryPosition;
    // After the units the entry starts again at the first digit shown: position 2 behind a leading
    // blank, otherwise 3.
    if (entryPosition < 0) {
        StringSB text;
        if (radio) radio->frequencyText(text);
        entryPosition = text.text()[0] == ' ' ? 2 : 3;
    }
    std::memset(leftStates, 0, sizeof leftStates);
    // Positions count from the units and states from the left, so position 2 is state 1.
    leftStates[3 - entryPosition] = kKingDigitSelected;
    if (radio) radio->setFrequency(entry, 0);
}
