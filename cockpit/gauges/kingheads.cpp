/*
 * Holds what the King heads share: text drawing, clock and digit-key helpers, the link that names
 * a radio, and CKingAreaHead, the base for heads made of numbered click areas. In such a head
 * handleTag() fills the areas from the panel, setPosition() shifts them to the gauge's place, and
 * the mouse methods test the pointer against them. mouseDown() keeps the held area in pressedArea
 * and passes it to noteClick(), which detects double clicks; mouseUp() clears it. Derived heads
 * steer this through hooks such as hasUnit(), pressOrder() and tintsArea().
 */
#include "cockpit/gauges/kingheads.h"

#include <algorithm>
#include <cstring>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/mouse.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/situation.h"
#include "engine/bitfont.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"

// ---- readouts ----

CBitFont* kingDigitFont() { return uiFontDigi; }

CBitFont* kingLabelFont() { return uiFontTiny; }

int kingFontHeight(const CBitFont* font) { return font ? font->tallestGlyph : 0; }

int kingAdvance(const CBitFont* font, char ch) {
    // The cast keeps characters above 127 from turning into negative glyph numbers.
    return font ? font->charWidth(static_cast<unsigned char>(ch)) + font->charSpacing : 0;
}

void kingFrequencyText(const CFreq& frequency, char (&out)[16]) {
    char text[16] = {};
    frequency.format(text, sizeof text, 3, 2);
    const std::size_t length = std::strlen(text);
    // Short texts are filled with leading zeros to six characters: "98.50" has five, so it becomes
    // "098.50". The readouts rely on this fixed width to tell the MHz digits from the fraction.
    const std::size_t pad = length < 6 ? 6 - length : 0;
    std::memset(out, '0', pad);
    std::memcpy(out + pad, text, std::min(length, sizeof out - 1 - pad));
    out[std::min(pad + length, sizeof out - 1)] = 0;
}

namespace {

// The colour belongs to CBitFont as a class, not to one font, so a drawing that needs its own
// colour must set it first.
void setKingColour(const SKingColour& colour) { CBitFont::setTrueColor(colour.red, colour.green, colour.blue); }

}  // namespace

int drawKingDigits(CBitFont* font, int x, int y, const char* text, std::uint8_t* states, int count) {
    std::int64_t penX = x;
    for (int i = 0; font && text && text[i]; ++i) {
        const bool lit = states && i < count && states[i] != kKingDigitNormal;
        setKingColour(lit ? kKingBright : kKingAmber);
        penX += font->drawChar(static_cast<unsigned char>(text[i]), kingPlace(penX), y, -2, -1);
    }
    // kKingDigitLit lasts for one drawing and then falls back to normal; other states stay bright
    // until someone changes them. This runs even when the font or text is null.
    for (int i = 0; states && i < count; ++i)
        if (states[i] == kKingDigitLit) states[i] = kKingDigitNormal;
    return kingPlace(penX);
}

int drawKingFrequency(CBitFont* font, int x, int y, const char* text, std::uint8_t& mhzState,
                      std::uint8_t& fractionState) {
    // Spreads two group states over six characters, as in "118.25": three MHz digits, the point,
    // two fraction digits.
    std::uint8_t states[6] = {mhzState, mhzState, mhzState, kKingDigitNormal, fractionState, fractionState};
    const int end = drawKingDigits(font, x, y, text, states, 6);
    // drawKingDigits() reset only the local array, so the caller's states are reset here.
    if (mhzState == kKingDigitLit) mhzState = kKingDigitNormal;
    if (fractionState == kKingDigitLit) fractionState = kKingDigitNormal;
    return end;
}

void drawKingLabel(CBitFont* font, int x, int y, const char* text) {
    if (font) font->drawTextLeft(x, y, -1, -1, text);
}

void drawKingLabelRight(CBitFont* font, int right, int y, const char* text) {
    if (font) font->drawTextRight(right, y, -1, -1, text);
}

void drawKingValue(CBitFont* font, int x, int y, const char* text) {
    if (!font) return;
    setKingColour(kKingAmber);
    font->drawTextLeft(x, y, -2, -1, text);
}

int kingPlace(std::int64_t value) {
    // Callers add up positions in 64 bits and clamp here, so extreme panel coordinates cannot
    // overflow an int.
    return static_cast<int>(std::clamp<std::int64_t>(value, -kKingPlaceLimit, kKingPlaceLimit));
}

// ---- time ----

std::uint32_t kingClock() { return readTicks(); }

// True from 18 * 65536 = 1179648 ticks on. The unsigned subtraction stays right when the clock
// wraps past zero between stamp and now.
bool kingSecondPassed(std::uint32_t stamp) { return (kingClock() - stamp) / 18u >= 65536u; }

// ---- keys ----

void bindKingDigitKey(CControlManager& manager, int (*callback)(CEventHandler*, SCallbackItem*, std::intptr_t)) {
    // One binding covers the digit class, so a callback can use kingTypedDigit() to learn which
    // key it was.
    manager.bindNewKey(makeTag("1234"), callback, keyclass::digit);
}

int kingTypedDigit() {
    const CControlEvent* event = controlEventManager ? controlEventManager->currentEvent() : nullptr;
    if (!event || !event->ch) return -1;
    // '7' gives 7. There is no range check, so the result is a digit only if the current key is
    // one.
    return event->ch - '0';
}

void releaseKingKey(CGauge& gauge, std::uint32_t keyId) {
    if (gauge.keyBindings) gauge.keyBindings->releaseKey(keyId);
}

// ---- radios ----

void SKingRadioLink::read(CStream& stream) {
    const std::uint32_t code = stream.readCode();
    // Unpacks the code with its highest byte first: 0x6E617631 becomes "nav1". The unit number
    // follows in the stream, so the order of the two reads matters.
    for (int i = 0; i < 4; ++i) uniqueId[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    uniqueId[4] = 0;
    stream.readInt(unit);
}

CRadio* SKingRadioLink::find(CVehicle* vehicle) const { return findRadio(vehicle, makeTag(uniqueId), 0, unit); }

// ---- click-area heads ----

CKingAreaHead::CKingAreaHead(int areaCount) {
    // pressedArea and lastClickedArea point into this vector, so it must not grow once the head is
    // in use.
    areas.reserve(static_cast<std::size_t>(areaCount));
    for (int n = 1; n <= areaCount; ++n) {
        // Names run from "ca01" with two decimal digits, so number 12 is "ca12" and 99 is the
        // highest that fits.
        char name[5] = {'c', 'a', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
        areas.emplace_back(name);
    }
}

CKingAreaHead::CKingAreaHead(const CKingAreaHead& other) : CBitmapGauge(other), areas(other.areas) {
    for (std::size_t i = 0; i < areas.size(); ++i) areas[i].copy(other.areas[i]);
}

void CKingAreaHead::readFinished() {
    CBitmapGauge::readFinished();
    // The areas take their offset from x and y, which are final only once the whole object has
    // been read.
    setPosition(x, y);
}

int CKingAreaHead::handleTag(const char* tagText, CStream& stream) {
    for (CClickArea& each : areas) {
        if (std::strncmp(each.name, tagText, 4) == 0) {
            each.readFrom(stream, 1);
            return kHandled;
        }
    }
    // Tags that name no area go on to the bitmap gauge; a derived head handles its own tags before
    // calling this method.
    return CBitmapGauge::handleTag(tagText, stream);
}

CClickArea* CKingAreaHead::area(int n) {
    // Numbers start at 1 while the vector starts at 0; a number outside the range gives null.
    return n >= 1 && n <= areaCount() ? &areas[static_cast<std::size_t>(n - 1)] : nullptr;
}

const CClickArea* CKingAreaHead::area(int n) const {
    return n >= 1 && n <= areaCount() ? &areas[static_cast<std::size_t>(n - 1)] : nullptr;
}

int CKingAreaHead::areaNumber(const CClickArea* which) const {
    for (int n = 1; n <= areaCount(); ++n)
        if (area(n) == which) return n;
    return 0;
}

CClickArea* CKingAreaHead::areaAt(std::int32_t px, std::int32_t py, const std::uint8_t* order, int count) {
    // Without an order every area is tried in turn; with one, areas it leaves out are never hit.
    // Where areas overlap, the first match wins.
    if (!order) {
        for (CClickArea& each : areas)
            if (each.contains(px, py)) return &each;
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        CClickArea* each = area(order[i]);
        if (each && each->contains(px, py)) return each;
    }
    return nullptr;
}

void CKingAreaHead::drawArea(int n, int frame) {
    if (const CClickArea* each = area(n))
        each->drawFrame(kingPlace(std::int64_t{x} + drawOffsetX), kingPlace(std::int64_t{y} + drawOffsetY), frame);
}

void CKingAreaHead::showHelp(int px, int py) {
    const std::uint8_t* order = nullptr;
    const int count = helpOrder(order);
    const int total = order ? count : areaCount();
    for (int i = 0; i < total; ++i) {
        const CClickArea* each = area(order ? order[i] : i + 1);
        if (!each || !each->contains(px, py)) continue;
        StringSB text;
        // An area without help text does not end the search, so one lying under it can still
        // answer.
        if (each->showHelp(text)) {
            drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
            return;
        }
    }
    CGauge::showHelp(px, py);
}

void CKingAreaHead::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const CClickArea& each : areas) each.findArtFiles(list);
}

void CKingAreaHead::setPosition(std::int32_t newX, std::int32_t newY) {
    CBitmapGauge::setPosition(newX, newY);
    // Uses x and y as the base left them, so areas and bitmap share one origin.
    for (CClickArea& each : areas) each.setOffset(x, y);
}

int CKingAreaHead::setCursor(std::int32_t px, std::int32_t py) {
    if (!hasUnit()) return CGauge::setCursor(px, py);
    // No order is passed, so areas that pressOrder() leaves out, such as the KLN 89 page keys,
    // still set the cursor.
    const CClickArea* over = areaAt(px, py);
    return over ? over->setCursor(this) : 0;
}

void CKingAreaHead::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    for (int n = 1; n <= areaCount(); ++n)
        if (tintsArea(n)) area(n)->setBrightness(level);
}

int CKingAreaHead::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // A derived head that acts on release must read pressedArea before calling this.
    pressedArea = nullptr;
    return 0;
}

int CKingAreaHead::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!hasUnit()) return 0;
    const std::uint8_t* order = nullptr;
    const int count = pressOrder(order);
    CClickArea* pressed = areaAt(px, py, order, count);
    if (!pressed) return 0;
    pressedArea = pressed;
    noteClick(pressed);
    if (target) *target = this;
    return 1;
}

void CKingAreaHead::noteClick(CClickArea* clicked) {
    const std::uint32_t now = situation ? static_cast<std::uint32_t>(situation->clockMs()) : 0u;
    const std::uint32_t limit = situation && situation->mouseDevice ? situation->mouseDevice->doubleClickTime() : 0u;
    // Compared before the fields below are overwritten. A double click does not reset them, so
    // with a limit of 500, presses on one area at 1000, 1200 and 1400 ms call onDoubleClick()
    // twice.
    if (clicked == lastClickedArea && now - lastClickTime <= limit) onDoubleClick(clicked);
    lastClickedArea = clicked;
    lastClickTime = now;
}

// ---- what the heads share ----

void kingOwnName(const SClassInfo& record, StringSB& out) { out = record.name; }

void kingOwnSignature(const SClassInfo& record, char (&out)[5]) { tagToString(record.tag, out); }

void kingOwnHelpLines(const SClassInfo& record, const CGauge& gauge, StringList& lines) {
    kingHeadsHelpLines(record.name.text(), gauge, lines);
}

void kingHeadsHelpLines(const char* name, const CGauge& gauge, StringList& lines) {
    lines.append(new StringSB(name));
    // The qualified call bypasses the virtual override. A plain call would reach a head's own
    // addHelpLines(), which may call this function, and recurse without end.
    gauge.CGauge::addHelpLines(lines);
}

// Copies five bytes, so the tag must be four characters and its closing zero, such as "kl89".
void kingHeadsSignature(const char* tag, char (&out)[5]) { std::memcpy(out, tag, 5); }

std::uint32_t kingHeadsNowMs() { return situation ? static_cast<std::uint32_t>(situation->clockMs()) : 0u; }

std::int32_t kingHeadsAddStep(std::int32_t timer) {
    // Adds in 64 bits and stops at INT32_MAX, so a timer left running stays large instead of
    // wrapping to a negative value.
    const std::int64_t sum = std::int64_t{timer} + frameStep;
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
}
