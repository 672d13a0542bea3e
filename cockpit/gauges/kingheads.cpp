#include "cockpit/gauges/kingheads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/input/mouse.h"
#include "core/navdb/freq.h"
#include "core/object/registry.h"
#include "core/radio/adf.h"
#include "core/radio/audiopanel.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/commradio.h"
#include "ui/gps/kln89gps.h"
#include "core/radio/kt76radio.h"
#include "core/radio/kx155radio.h"
#include "core/radio/navindication.h"
#include "core/radio/navradio.h"
#include "core/radio/radio.h"
#include "core/radio/rnavradio.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/situation.h"
#include "core/subsystems/monitors.h"
#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"

// ---- readouts ----

CBitFont* kingDigitFont() { return uiFontDigi; }

CBitFont* kingLabelFont() { return uiFontTiny; }

int kingFontHeight(const CBitFont* font) { return font ? font->tallestGlyph : 0; }

int kingAdvance(const CBitFont* font, char ch) {
    return font ? font->charWidth(static_cast<unsigned char>(ch)) + font->charSpacing : 0;
}

void kingFrequencyText(const CFreq& frequency, char (&out)[16]) {
    char text[16] = {};
    frequency.format(text, sizeof text, 3, 2);
    const std::size_t length = std::strlen(text);
    const std::size_t pad = length < 6 ? 6 - length : 0;
    std::memset(out, '0', pad);
    std::memcpy(out + pad, text, std::min(length, sizeof out - 1 - pad));
    out[std::min(pad + length, sizeof out - 1)] = 0;
}

namespace {

void setKingColour(const SKingColour& colour) { CBitFont::setTrueColor(colour.red, colour.green, colour.blue); }

}  // namespace

int drawKingDigits(CBitFont* font, int x, int y, const char* text, std::uint8_t* states, int count) {
    std::int64_t penX = x;
    for (int i = 0; font && text && text[i]; ++i) {
        const bool lit = states && i < count && states[i] != kKingDigitNormal;
        setKingColour(lit ? kKingBright : kKingAmber);
        penX += font->drawChar(static_cast<unsigned char>(text[i]), kingPlace(penX), y, -2, -1);
    }
    for (int i = 0; states && i < count; ++i)
        if (states[i] == kKingDigitLit) states[i] = kKingDigitNormal;
    return kingPlace(penX);
}

int drawKingFrequency(CBitFont* font, int x, int y, const char* text, std::uint8_t& mhzState,
                      std::uint8_t& fractionState) {
    std::uint8_t states[6] = {mhzState, mhzState, mhzState, kKingDigitNormal, fractionState, fractionState};
    const int end = drawKingDigits(font, x, y, text, states, 6);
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
    return static_cast<int>(std::clamp<std::int64_t>(value, -kKingPlaceLimit, kKingPlaceLimit));
}

// ---- time ----

std::uint32_t kingClock() { return readTicks(); }

bool kingSecondPassed(std::uint32_t stamp) { return (kingClock() - stamp) / 18u >= 65536u; }

// ---- keys ----

void bindKingDigitKey(CControlManager& manager, int (*callback)(CEventHandler*, SCallbackItem*, std::intptr_t)) {
    manager.bindNewKey(makeTag("1234"), callback, keyclass::digit);
}

int kingTypedDigit() {
    const CControlEvent* event = controlEventManager ? controlEventManager->currentEvent() : nullptr;
    if (!event || !event->ch) return -1;
    return event->ch - '0';
}

void releaseKingKey(CGauge& gauge, std::uint32_t keyId) {
    if (gauge.keyBindings) gauge.keyBindings->releaseKey(keyId);
}

// ---- radios ----

void SKingRadioLink::read(CStream& stream) {
    const std::uint32_t code = stream.readCode();
    for (int i = 0; i < 4; ++i) uniqueId[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    uniqueId[4] = 0;
    stream.readInt(unit);
}

CRadio* SKingRadioLink::find(CVehicle* vehicle) const { return findRadioByTag(vehicle, makeTag(uniqueId), unit); }

// ---- click-area heads ----

CKingAreaHead::CKingAreaHead(int areaCount) {
    areas.reserve(static_cast<std::size_t>(areaCount));
    for (int n = 1; n <= areaCount; ++n) {
        char name[5] = {'c', 'a', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
        areas.emplace_back(name);
    }
}

CKingAreaHead::CKingAreaHead(const CKingAreaHead& other) : CBitmapGauge(other), areas(other.areas) {
    for (std::size_t i = 0; i < areas.size(); ++i) areas[i].copy(other.areas[i]);
}

void CKingAreaHead::readFinished() {
    CBitmapGauge::readFinished();
    setPosition(x, y);
}

int CKingAreaHead::handleTag(const char* tagText, CStream& stream) {
    for (CClickArea& each : areas) {
        if (std::strncmp(each.name, tagText, 4) == 0) {
            each.readFrom(stream, 1);
            return kHandled;
        }
    }
    return CBitmapGauge::handleTag(tagText, stream);
}

CClickArea* CKingAreaHead::area(int n) {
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
    for (CClickArea& each : areas) each.setOffset(x, y);
}

int CKingAreaHead::setCursor(std::int32_t px, std::int32_t py) {
    if (!hasUnit()) return CGauge::setCursor(px, py);
    const CClickArea* over = areaAt(px, py);
    return over ? over->setCursor(this) : 0;
}

void CKingAreaHead::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    for (int n = 1; n <= areaCount(); ++n)
        if (tintsArea(n)) area(n)->setBrightness(level);
}

int CKingAreaHead::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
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
    const std::uint32_t limit =
        situation && situation->mouseDevice ? situation->mouseDevice->doubleClickTime() : 0u;
    if (clicked == lastClickedArea && now - lastClickTime <= limit) onDoubleClick(clicked);
    lastClickedArea = clicked;
    lastClickTime = now;
}

// ---- nav and comm radio heads ----

void SKingGroupColumns::place(std::int32_t firstX) {
    CBitFont* font = kingDigitFont();
    const std::int64_t a = kingAdvance(font, '0'), p = kingAdvance(font, '.');
    mhzLeft = kingPlace(firstX);
    mhzRight = kingPlace(firstX + 3 * a);
    fractionLeft = kingPlace(firstX + 3 * a + p);
    fractionRight = kingPlace(firstX + 5 * a + p);
}

void SKingFrequencyEntry::selectMhz(bool clearStandby) {
    activeMhz = kKingDigitSelected;
    activeFraction = kKingDigitNormal;
    if (clearStandby) standbyMhz = standbyFraction = kKingDigitNormal;
}

void SKingFrequencyEntry::selectFraction(bool clearStandby) {
    activeFraction = kKingDigitSelected;
    activeMhz = kKingDigitNormal;
    if (clearStandby) standbyMhz = standbyFraction = kKingDigitNormal;
}

void SKingFrequencyEntry::toggle(bool clearStandby) {
    if (kingSecondPassed(stamp))
        selectMhz(clearStandby);
    else if (activeMhz != kKingDigitNormal)
        selectFraction(clearStandby);
    else if (activeFraction != kKingDigitNormal)
        selectMhz(clearStandby);
}

void SKingFrequencyEntry::type(CFreq& edit, int digit, bool clearStandby) {
    edit.setDigit(position, static_cast<std::uint32_t>(digit));
    if (--position < -2) position = 2;
    if (position >= 0 && activeMhz == kKingDigitNormal)
        selectMhz(clearStandby);
    else if (position < 0 && activeFraction == kKingDigitNormal)
        selectFraction(clearStandby);
}

namespace {

bool kingColumnsHold(std::int32_t left, std::int32_t right, std::int32_t px) { return left <= px && px <= right; }

// The row of digits that starts at top, both edges included.
bool kingRowHolds(std::int32_t top, std::int32_t py) {
    return top <= py && std::int64_t{py} <= std::int64_t{top} + kingFontHeight(kingDigitFont());
}

// A frequency's six characters at a panel place moved by the gauge's draw offset.
void drawKingFrequencyAt(const CGauge& gauge, std::int32_t px, std::int32_t py, const CFreq& frequency,
                         std::uint8_t& mhzState, std::uint8_t& fractionState) {
    std::int32_t sx = 0, sy = 0;
    if (!gaugeScreenPoint(std::int64_t{px} + gauge.drawOffsetX, std::int64_t{py} + gauge.drawOffsetY, sx, sy)) return;
    char text[16];
    kingFrequencyText(frequency, text);
    drawKingFrequency(kingDigitFont(), sx, sy, text, mhzState, fractionState);
}

// The active groups' clicks of every head: right button down, any other up.
template <class Radio>
void clickKingActiveGroups(Radio& radio, SKingFrequencyEntry& entry, const SKingGroupColumns& columns,
                           std::int32_t px, std::int32_t buttons, bool clearsOther) {
    const bool down = (buttons & 2) != 0;
    if (kingColumnsHold(columns.mhzLeft, columns.mhzRight, px)) {
        down ? radio.seekDown(1.0) : radio.seekUp(1.0);
        entry.activeMhz = kKingDigitLit;
        if (clearsOther) entry.activeFraction = kKingDigitNormal;
    }
    if (kingColumnsHold(columns.fractionLeft, columns.fractionRight, px)) {
        down ? radio.fractionKnobDown(0) : radio.fractionKnobUp(0);
        entry.activeFraction = kKingDigitLit;
        if (clearsOther) entry.activeMhz = kKingDigitNormal;
    }
}

template <class Radio>
void clickKingStandbyGroups(Radio& radio, SKingFrequencyEntry& entry, const SKingGroupColumns& columns,
                            std::int32_t px, std::int32_t buttons) {
    const bool down = (buttons & 2) != 0;
    if (kingColumnsHold(columns.mhzLeft, columns.mhzRight, px)) {
        down ? radio.standbySeekDown(1.0) : radio.standbySeekUp(1.0);
        entry.standbyMhz = kKingDigitLit;
    }
    if (kingColumnsHold(columns.fractionLeft, columns.fractionRight, px)) {
        down ? radio.fractionKnobDown(1) : radio.fractionKnobUp(1);
        entry.standbyFraction = kKingDigitLit;
    }
}

// The mouse over a basic head: the first group under it lights. True when one did.
bool hoverKingFourGroups(SKingFrequencyEntry& entry, const SKingGroupColumns& active,
                         const SKingGroupColumns& standby, std::int32_t px) {
    struct {
        std::int32_t left, right;
        std::uint8_t* state;
    } const groups[] = {{active.mhzLeft, active.mhzRight, &entry.activeMhz},
                        {active.fractionLeft, active.fractionRight, &entry.activeFraction},
                        {standby.mhzLeft, standby.mhzRight, &entry.standbyMhz},
                        {standby.fractionLeft, standby.fractionRight, &entry.standbyFraction}};
    for (const auto& group : groups) {
        if (!kingColumnsHold(group.left, group.right, px)) continue;
        *group.state = kKingDigitLit;
        return true;
    }
    return false;
}

// The increase and decrease keys act on the selected active group.
template <class Radio>
void stepKingSelectedGroup(Radio* radio, const SKingFrequencyEntry& entry, bool up) {
    if (!radio) return;
    if (entry.activeMhz == kKingDigitSelected)
        up ? radio->seekUp(1.0) : radio->seekDown(1.0);
    else if (entry.activeFraction == kKingDigitSelected)
        up ? radio->fractionKnobUp(0) : radio->fractionKnobDown(0);
}


}  // namespace

const SClassInfo CBasicKingNavRadioGauge::classRecord("CBasicKingNavRadioGauge", makeTag("kn53"),
                                                      &newObject<CBasicKingNavRadioGauge>,
                                                      &CNavRadioGauge::classRecord, 0);
const SClassInfo CBasicKingCommRadioGauge::classRecord("CBasicKingCommRadioGauge", makeTag("ky96"),
                                                       &newObject<CBasicKingCommRadioGauge>,
                                                       &CCommRadioGauge::classRecord, 0);
const SClassInfo CComplexKingNavRadioGauge::classRecord("CComplexKingNavRadioGauge", makeTag("kn80"),
                                                        &newObject<CComplexKingNavRadioGauge>,
                                                        &CNavRadioGauge::classRecord, 0);

namespace {

// The names a head answers with: its own record's, whatever record classInfo gives.
void kingOwnName(const SClassInfo& record, StringSB& out) { out = record.name; }

void kingOwnSignature(const SClassInfo& record, char (&out)[5]) { tagToString(record.tag, out); }

void kingOwnHelpLines(const SClassInfo& record, const CGauge& gauge, StringList& lines) {
    lines.append(new StringSB(record.name));
    gauge.CGauge::addHelpLines(lines);
}

}  // namespace

// ---- the basic heads ----

namespace {

// What sets the two basic heads apart, by their radio gauge base.
template <class RadioGauge>
struct SKingFourGroupKind;

template <>
struct SKingFourGroupKind<CNavRadioGauge> {
    static constexpr std::uint32_t kGroupKey = makeTag("anav");
    static constexpr bool kGroupKeyNeedsRadio = false;  // the nav head selects without one
    static constexpr bool kHoldClearsOthers = false;
    static void tune(CNavRadio& radio, const CFreq& edit) { radio.setFrequency(CNavFreq(edit), 0); }
};

template <>
struct SKingFourGroupKind<CCommRadioGauge> {
    static constexpr std::uint32_t kGroupKey = makeTag("acom");
    static constexpr bool kGroupKeyNeedsRadio = true;
    static constexpr bool kHoldClearsOthers = true;
    static void tune(CCommRadio& radio, const CFreq& edit) { radio.setFrequency(edit, 0); }
};

}  // namespace

template <class RadioGauge>
CKingFourGroupHead<RadioGauge>::CKingFourGroupHead() {
    bindKeys();
}

template <class RadioGauge>
CKingFourGroupHead<RadioGauge>::CKingFourGroupHead(const CKingFourGroupHead& other)
    : RadioGauge(other),
      activeX(other.activeX),
      activeY(other.activeY),
      standbyX(other.standbyX),
      standbyY(other.standbyY),
      activeColumns(other.activeColumns),
      standbyColumns(other.standbyColumns) {
    entry.activeMhz = other.entry.activeMhz;
    entry.activeFraction = other.entry.activeFraction;
    entry.standbyMhz = other.entry.standbyMhz;
    entry.standbyFraction = other.entry.standbyFraction;
    entry.stamp = other.entry.stamp;
    bindKeys();
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::bindKeys() {
    using G = CKingFourGroupHead<RadioGauge>;
    this->holdBindings->bind(makeTag("ival"), &kingKeyCall<G, &G::onIncreaseKey>);
    this->holdBindings->bind(makeTag("dval"), &kingKeyCall<G, &G::onDecreaseKey>);
    this->holdBindings->bind(SKingFourGroupKind<RadioGauge>::kGroupKey, &kingKeyCall<G, &G::onGroupKey>);
    bindKingDigitKey(*this->holdBindings, &kingKeyCall<G, &G::onDigitKey>);
}

template <class RadioGauge>
int CKingFourGroupHead<RadioGauge>::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("use_"):
            readKingPlace(stream, activeX);
            readKingPlace(stream, activeY);
            return CStreamableObject::kHandled;
        case makeTag("stby"):
            readKingPlace(stream, standbyX);
            readKingPlace(stream, standbyY);
            return CStreamableObject::kHandled;
        default:
            return RadioGauge::handleTag(tagText, stream);
    }
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::readFinished() {
    RadioGauge::readFinished();
    activeColumns.place(activeX);
    standbyColumns.place(standbyX);
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::drawNeedles() {
    RadioGauge::drawNeedles();
    auto* tuned = this->activeRadio();
    if (!tuned) return;
    drawKingFrequencyAt(*this, activeX, activeY, tuned->activeCopy(), entry.activeMhz, entry.activeFraction);
    drawKingFrequencyAt(*this, standbyX, standbyY, tuned->standbyCopy(), entry.standbyMhz, entry.standbyFraction);
}

template <class RadioGauge>
int CKingFourGroupHead<RadioGauge>::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (auto* tuned = this->activeRadio(); tuned && kingRowHolds(activeY, py)) {
        clickKingActiveGroups(*tuned, entry, activeColumns, px, buttons, false);
        clickKingStandbyGroups(*tuned, entry, standbyColumns, px, buttons);
    }
    return RadioGauge::mouseUp(px, py, buttons);
}

template <class RadioGauge>
int CKingFourGroupHead<RadioGauge>::setCursor(std::int32_t px, std::int32_t py) {
    if (this->activeRadio() && kingRowHolds(activeY, py) &&
        hoverKingFourGroups(entry, activeColumns, standbyColumns, px) && this->cursor)
        return CGauge::setCursor(px, py);
    return RadioGauge::setCursor(px, py);
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::startHold() {
    if (SKingFourGroupKind<RadioGauge>::kHoldClearsOthers) entry.clear();
    entry.activeMhz = kKingDigitSelected;
    entry.stamp = kingClock();
    CGauge::startHold();
    if (this->radio) {
        edit = this->radio->activeCopy();
        entry.position = 2;
    }
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::stopHold() {
    entry.clear();
    CGauge::stopHold();
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::onIncreaseKey() {
    releaseKingKey(*this, makeTag("ival"));
    stepKingSelectedGroup(this->activeRadio(), entry, true);
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::onDecreaseKey() {
    releaseKingKey(*this, makeTag("dval"));
    stepKingSelectedGroup(this->activeRadio(), entry, false);
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::onGroupKey() {
    releaseKingKey(*this, SKingFourGroupKind<RadioGauge>::kGroupKey);
    if (!SKingFourGroupKind<RadioGauge>::kGroupKeyNeedsRadio || this->activeRadio()) entry.toggle(true);
    entry.stamp = kingClock();
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::onDigitKey() {
    const int digit = kingTypedDigit();
    if (digit < 0 || digit > 9) return;
    entry.type(edit, digit, true);
    if (this->radio) SKingFourGroupKind<RadioGauge>::tune(*this->radio, edit);
}

template class CKingFourGroupHead<CNavRadioGauge>;
template class CKingFourGroupHead<CCommRadioGauge>;

void CBasicKingNavRadioGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBasicKingNavRadioGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBasicKingNavRadioGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

void CBasicKingCommRadioGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBasicKingCommRadioGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBasicKingCommRadioGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

// ---- CComplexKingNavRadioGauge ----

CComplexKingNavRadioGauge::CComplexKingNavRadioGauge() { bindKeys(); }

CComplexKingNavRadioGauge::CComplexKingNavRadioGauge(const CComplexKingNavRadioGauge& other)
    : CNavRadioGauge(other), columns(other.columns), rnavRadio(other.rnavRadio) {
    std::memcpy(placeX, other.placeX, sizeof placeX);
    std::memcpy(placeY, other.placeY, sizeof placeY);
    entry.activeMhz = other.entry.activeMhz;
    entry.activeFraction = other.entry.activeFraction;
    entry.stamp = other.entry.stamp;
    bindKeys();
}

void CComplexKingNavRadioGauge::bindKeys() {
    using G = CComplexKingNavRadioGauge;
    holdBindings->bind(makeTag("ival"), &kingKeyCall<G, &G::onIncreaseKey>);
    holdBindings->bind(makeTag("dval"), &kingKeyCall<G, &G::onDecreaseKey>);
    holdBindings->bind(makeTag("anav"), &kingKeyCall<G, &G::onGroupKey>);
    bindKingDigitKey(*holdBindings, &kingKeyCall<G, &G::onDigitKey>);
}

int CComplexKingNavRadioGauge::handleTag(const char* tagText, CStream& stream) {
    static constexpr std::uint32_t kPlaceTags[kPlaceCount] = {makeTag("nm__"), makeTag("min_"), makeTag("kt__"),
                                                              makeTag("frq_"), makeTag("mode"), makeTag("use_"),
                                                              makeTag("dsp_")};
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kPlaceCount; ++i) {
        if (tag != kPlaceTags[i]) continue;
        readKingPlace(stream, placeX[i]);
        readKingPlace(stream, placeY[i]);
        return kHandled;
    }
    return CNavRadioGauge::handleTag(tagText, stream);
}

void CComplexKingNavRadioGauge::readFinished() {
    CNavRadioGauge::readFinished();
    columns.place(placeX[kFrequency]);
}

void CComplexKingNavRadioGauge::acceptRadio(CRadio* found) {
    rnavRadio = radioSignatureIs(found, "rnav") ? dynamic_cast<CRNavRadio*>(found) : nullptr;
    radio = rnavRadio;
}

void CComplexKingNavRadioGauge::drawNeedles() {
    CNavRadio* tuned = activeRadio();
    if (!tuned) return;
    drawKingFrequencyAt(*this, placeX[kFrequency], placeY[kFrequency], tuned->activeCopy(), entry.activeMhz,
                        entry.activeFraction);
    CBitFont* digits = kingDigitFont();
    CBitFont* labels = kingLabelFont();
    const int h = kingFontHeight(digits) + 1;
    // Each place with the draw offset; text off any screen is left out.
    auto at = [this](int place, std::int64_t dx, std::int64_t dy, std::int32_t& sx, std::int32_t& sy) {
        return gaugeScreenPoint(std::int64_t{placeX[place]} + drawOffsetX + dx,
                                std::int64_t{placeY[place]} + drawOffsetY + dy, sx, sy);
    };
    std::int32_t sx = 0, sy = 0;
    if (at(kFrequency, 10, h, sx, sy)) drawKingLabel(labels, sx, sy, "FRQ");
    if (rnavRadio) {
        StringSB text;
        rnavRadio->distanceText(text);
        if (at(kDistance, 0, 0, sx, sy)) drawKingValue(digits, sx, sy, text.text());
        if (at(kDistance, 5, h, sx, sy)) drawKingLabel(labels, sx, sy, "NM");
        rnavRadio->groundSpeedText(text);
        if (at(kGroundSpeed, 0, 0, sx, sy)) drawKingValue(digits, sx, sy, text.text());
        if (at(kGroundSpeed, 12, h, sx, sy)) drawKingLabelRight(labels, sx, sy, "KT");
        rnavRadio->timeText(text);
        if (at(kTime, 0, 0, sx, sy)) drawKingValue(digits, sx, sy, text.text());
        if (at(kTime, 10, h, sx, sy)) drawKingLabelRight(labels, sx, sy, "MIN");
    }
    if (at(kMode, 0, 0, sx, sy)) drawKingLabel(labels, sx, sy, "VOR");
    if (at(kUse, 0, 0, sx, sy)) drawKingValue(digits, sx, sy, "0");
    if (at(kUse, 0, h, sx, sy)) drawKingLabel(labels, sx, sy, "USE");
    if (at(kDisplay, 0, 0, sx, sy)) drawKingValue(digits, sx, sy, "0");
    if (at(kDisplay, 0, h, sx, sy)) drawKingLabel(labels, sx, sy, "DSP");
}

int CComplexKingNavRadioGauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (CNavRadio* tuned = activeRadio(); tuned && kingRowHolds(placeY[kFrequency], py))
        clickKingActiveGroups(*tuned, entry, columns, px, buttons, true);
    return CNavRadioGauge::mouseUp(px, py, buttons);
}

int CComplexKingNavRadioGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (activeRadio() && kingRowHolds(placeY[kFrequency], py)) {
        bool over = false;
        if (kingColumnsHold(columns.mhzLeft, columns.mhzRight, px)) {
            entry.activeMhz = kKingDigitLit;
            entry.activeFraction = kKingDigitNormal;
            over = true;
        } else if (kingColumnsHold(columns.fractionLeft, columns.fractionRight, px)) {
            entry.activeFraction = kKingDigitLit;
            entry.activeMhz = kKingDigitNormal;
            over = true;
        }
        if (over && cursor) return CGauge::setCursor(px, py);
    }
    return CNavRadioGauge::setCursor(px, py);
}

void CComplexKingNavRadioGauge::startHold() {
    entry.activeMhz = kKingDigitSelected;
    entry.stamp = kingClock();
    CGauge::startHold();
    if (radio) {
        edit = radio->activeCopy();
        entry.position = 2;
    }
}

void CComplexKingNavRadioGauge::stopHold() {
    entry.clear();
    CGauge::stopHold();
}

void CComplexKingNavRadioGauge::onIncreaseKey() {
    releaseKingKey(*this, makeTag("ival"));
    stepKingSelectedGroup(activeRadio(), entry, true);
}

void CComplexKingNavRadioGauge::onDecreaseKey() {
    releaseKingKey(*this, makeTag("dval"));
    stepKingSelectedGroup(activeRadio(), entry, false);
}

void CComplexKingNavRadioGauge::onGroupKey() {
    releaseKingKey(*this, makeTag("anav"));
    if (activeRadio()) entry.toggle(false);
    entry.stamp = kingClock();
}

void CComplexKingNavRadioGauge::onDigitKey() {
    const int digit = kingTypedDigit();
    if (digit < 0 || digit > 9) return;
    entry.type(edit, digit, false);
    if (radio) radio->setFrequency(CNavFreq(edit), 0);
}

void CComplexKingNavRadioGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CComplexKingNavRadioGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CComplexKingNavRadioGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

// ---- transponder heads ----

void SKingCodeEntry::clear() { std::memset(states, 0, sizeof states); }

void SKingCodeEntry::start(const CTransponder* transponder) {
    clear();
    states[0] = kKingDigitSelected;
    if (!transponder) return;
    edit = transponder->storedCode(0);
    position = 3;
}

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

void SKingCodeEntry::type(int digit, CTransponder* transponder) {
    edit.setDigit(position, static_cast<std::uint32_t>(digit));
    if (--position < 0) position = kDigits - 1;
    clear();
    states[kDigits - 1 - position] = kKingDigitSelected;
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
    std::int64_t altitudeX, altitudeY, codeX, codeY;
    std::int64_t flX, flY, onX, onY, sbyX, sbyY, altX, altY, replyX, replyY;
};

void drawKingTransponderLabel(std::int64_t px, std::int64_t py, bool lit, const char* text) {
    std::int32_t sx = 0, sy = 0;
    if (lit && gaugeScreenPoint(px, py, sx, sy)) drawKingLabel(kingLabelFont(), sx, sy, text);
}

void drawKingTransponderWindow(CTransponder& transponder, SKingCodeEntry& entry, const SKingTransponderLayout& at) {
    CBitFont* digits = kingDigitFont();
    std::int32_t sx = 0, sy = 0;
    StringSB text;
    transponder.altitudeText(text);
    if (gaugeScreenPoint(at.altitudeX, at.altitudeY, sx, sy)) drawKingValue(digits, sx, sy, text.text());
    transponder.codeText(text);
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
    gauge.keyBindings->bind(makeTag("atns"), &kingKeyCall<G, &G::onDigitSelectKey>);
    gauge.holdBindings->bind(makeTag("ival"), &kingKeyCall<G, &G::onIncreaseKey>);
    gauge.holdBindings->bind(makeTag("dval"), &kingKeyCall<G, &G::onDecreaseKey>);
    bindKingDigitKey(*gauge.holdBindings, &kingKeyCall<G, &G::onDigitKey>);
}

// One step of a code digit (0 the thousands) without carry: of the active code, or of code
// register 0 for the entry keys.
void stepKingCodeDigit(CTransponder& transponder, int digit, bool up, bool entryRegister) {
    const int index = entryRegister ? 0 : transponder.activeCodeIndex();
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
    transponder = radioSignatureIs(found, "xpdr") ? dynamic_cast<CTransponder*>(found) : nullptr;
}

CTransponder* CBasicKingTransponderGauge::activeTransponder() const {
    return transponder && transponder->isActive() ? transponder : nullptr;
}

void CBasicKingTransponderGauge::drawNeedles() {
    if (!transponder) return;
    const std::int64_t dx = drawOffsetX, dy = drawOffsetY;
    const std::int64_t ax = altitudeX + dx, ay = altitudeY + dy, cx = codeX + dx, cy = codeY + dy;
    const std::int64_t mx = modeX + dx, my = modeY + dy;
    drawKingTransponderWindow(*transponder, entry,
                              {ax, ay, cx, cy, ax - 10, ay + 5, mx + 16, my - 1, mx + 16, my + 5, mx, my - 1, cx - 7,
                               cy - 1});
}

bool CBasicKingTransponderGauge::inKnob(std::int32_t px, std::int32_t py) const {
    return knobLeft <= px && px <= knobRight && knobTop <= py && py <= knobBottom;
}

bool CBasicKingTransponderGauge::inCodeRow(std::int32_t py) const { return kingRowHolds(codeY, py); }

int CBasicKingTransponderGauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    CTransponder* active = activeTransponder();
    if (!active) return 0;
    if (inKnob(px, py)) {
        if (px > (std::int64_t{knobLeft} + knobRight) / 2)
            active->modeSwitchUp();
        else
            active->modeSwitchDown();
    }
    if (inCodeRow(py)) {
        for (int i = 0; i < 4; ++i) {
            if (!kingColumnsHold(columnLeft[i], columnRight[i], px)) continue;
            stepKingCodeDigit(*active, i, (buttons & 2) == 0, false);
            entry.states[i] = kKingDigitLit;
        }
    }
    return 0;
}

int CBasicKingTransponderGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (inKnob(px, py) && cursor) return CGauge::setCursor(px, py);
    if (!inCodeRow(py)) return 0;
    for (int i = 0; i < 4; ++i)
        if (kingColumnsHold(columnLeft[i], columnRight[i], px)) entry.states[i] = kKingDigitLit;
    if (kingColumnsHold(columnLeft[0], columnRight[3], px) && cursor) return CGauge::setCursor(px, py);
    return 0;
}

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
    if (!isHolding()) {
        if (panel) panel->holdOnly(this);
        return;
    }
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
    entry.type(digit, transponder);
}

void CBasicKingTransponderGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBasicKingTransponderGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBasicKingTransponderGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

// ---- CBKXPDRKT76Gauge ----

CBKXPDRKT76Gauge::CBKXPDRKT76Gauge() : CKingAreaHead(16) { bindKeys(); }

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

void CBKXPDRKT76Gauge::update() {
    CGauge::update();
    CRadio* found = link.find(vehicle);
    transponder = radioSignatureIs(found, "kt76") ? dynamic_cast<CTransponder*>(found) : nullptr;
}

CTransponder* CBKXPDRKT76Gauge::activeTransponder() const {
    return transponder && transponder->isActive() ? transponder : nullptr;
}

int CBKXPDRKT76Gauge::helpOrder(const std::uint8_t*& order) const {
    static constexpr std::uint8_t kOrder[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 5, 15, 16};
    order = kOrder;
    return static_cast<int>(sizeof kOrder);
}

void CBKXPDRKT76Gauge::drawNeedles() {
    // Running down to exactly 0 ends the hold too: steps that add up to 5 s would else keep it.
    if (timer > 0) {
        timer -= frameStep;
        if (timer <= 0) {
            timer = 0;
            entry.clear();
            stopHold();
        }
    }
    if (!transponder) return;
    const bool active = transponder->isActive();
    for (int n = 5; n <= 15; ++n) drawArea(n, active ? 1 : 0);
    drawArea(16, transponder->modeSwitchSetting());
    if (!active) return;
    const std::int64_t gx = std::int64_t{x} + drawOffsetX, gy = std::int64_t{y} + drawOffsetY;
    drawKingTransponderWindow(*transponder, entry,
                              {gx + 50, gy + 8, gx + 115, gy + 8, gx + 40, gy + 15, gx + 80, gy + 13, gx + 100,
                               gy + 13, gx + 80, gy + 6, gx + 100, gy + 6});
}

int CBKXPDRKT76Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!CKingAreaHead::mouseDown(px, py, buttons, target)) return 0;
    repeatTimer = 0;
    if (const int n = areaNumber(pressedArea); n >= 1 && n <= 4) entry.states[n - 1] = kKingDigitLit;
    return 1;
}

int CBKXPDRKT76Gauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    const int n = areaNumber(pressedArea);
    if (n < 1 || n > 4 || !pressedArea->contains(px, py) || !transponder) return 1;
    repeatTimer -= frameStep;
    if (repeatTimer >= 0) return 1;
    repeatTimer = kRepeatTime;
    if (buttons & 2)
        stepKingCodeDigit(*transponder, n - 1, true, true);
    else if (buttons & 1)
        stepKingCodeDigit(*transponder, n - 1, false, true);
    return 1;
}

int CBKXPDRKT76Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    const int n = areaNumber(pressedArea);
    if (n != 0 && transponder && pressedArea->contains(px, py)) {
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
    return CKingAreaHead::mouseUp(px, py, buttons);
}

int CBKXPDRKT76Gauge::setCursor(std::int32_t px, std::int32_t py) {
    if (!hasUnit()) return CGauge::setCursor(px, py);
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
    if (const int digit = entry.selected(); active && digit >= 0) stepKingCodeDigit(*active, digit, true, true);
}

void CBKXPDRKT76Gauge::onDecreaseKey() {
    timer = kKeyTime;
    releaseKingKey(*this, makeTag("dval"));
    CTransponder* active = activeTransponder();
    if (const int digit = entry.selected(); active && digit >= 0) stepKingCodeDigit(*active, digit, false, true);
}

void CBKXPDRKT76Gauge::onDigitKey() {
    timer = kKeyTime;
    const int digit = kingTypedDigit();
    if (digit < 0 || digit > 9) return;
    entry.type(digit, transponder);
}

void CBKXPDRKT76Gauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBKXPDRKT76Gauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBKXPDRKT76Gauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

// ---- CBasicKingAutopilotGauge ----

const SClassInfo CBasicKingAutopilotGauge::classRecord("CBasicKingAutopilotGauge", makeTag("atop"),
                                                       &newObject<CBasicKingAutopilotGauge>,
                                                       &CBitmapGauge::classRecord, 0);

namespace {

// A data tag of the panel file: its first four characters.
void readAutopilotDataTag(CStream& stream, char (&out)[5]) {
    StringSB text;
    stream.readString(text);
    std::memset(out, 0, sizeof out);
    std::memcpy(out, text.text(), strnlen(text.text(), 4));
}

void readAutopilotRect(CStream& stream, CBasicKingAutopilotGauge::SRect& rect) {
    readKingPlace(stream, rect.left);
    readKingPlace(stream, rect.top);
    readKingPlace(stream, rect.right);
    readKingPlace(stream, rect.bottom);
}

CMouseCursor* findAutopilotCursor(const StringSB& name) {
    return !name.isEmpty() && cursorManager ? cursorManager->findCursor(name.text()) : nullptr;
}

}  // namespace

CBasicKingAutopilotGauge::CBasicKingAutopilotGauge(const CBasicKingAutopilotGauge& other)
    : CBitmapGauge(other),
      stateWord(other.stateWord),
      rockerArtName(other.rockerArtName),
      upCursorName(other.upCursorName),
      downCursorName(other.downCursorName) {
    for (int k = 0; k <= kButtons; ++k) rects[k] = other.rects[k];
    for (int k = 0; k < kButtons; ++k) {
        buttonArtNames[k] = other.buttonArtNames[k];
        std::memcpy(buttonTags[k], other.buttonTags[k], sizeof buttonTags[k]);
    }
    std::memcpy(rockerDownTag, other.rockerDownTag, sizeof rockerDownTag);
    std::memcpy(rockerUpTag, other.rockerUpTag, sizeof rockerUpTag);
    loadArt();
}

int CBasicKingAutopilotGauge::handleTag(const char* tagText, CStream& stream) {
    static constexpr std::uint32_t kButtonTags[kButtons] = {makeTag("alt_"), makeTag("hdg_"), makeTag("nav_"),
                                                            makeTag("apr_"), makeTag("bc__"), makeTag("enga")};
    const std::uint32_t tag = makeTag(tagText);
    for (int k = 0; k < kButtons; ++k) {
        if (tag != kButtonTags[k]) continue;
        readAutopilotRect(stream, rects[k]);
        stream.readString(buttonArtNames[k]);
        readAutopilotDataTag(stream, buttonTags[k]);
        return kHandled;
    }
    switch (tag) {
        case makeTag("updn"):
            readAutopilotRect(stream, rects[kRocker]);
            stream.readString(rockerArtName);
            readAutopilotDataTag(stream, rockerDownTag);
            readAutopilotDataTag(stream, rockerUpTag);
            return kHandled;
        case makeTag("csru"):
            stream.readString(upCursorName);
            return kHandled;
        case makeTag("csrd"):
            stream.readString(downCursorName);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CBasicKingAutopilotGauge::readFinished() {
    CBitmapGauge::readFinished();
    readLamps();
    loadArt();
}

void CBasicKingAutopilotGauge::loadArt() {
    for (int k = 0; k < kButtons; ++k) {
        buttonArt[k].freePackedBitmap();
        if (!buttonArtNames[k].isEmpty()) buttonArt[k].loadPBM(buttonArtNames[k].text());
    }
    rockerFrames.free();
    if (!rockerArtName.isEmpty()) rockerFrames.load(rockerArtName.text(), 0, 1);
    upCursor = findAutopilotCursor(upCursorName);
    downCursor = findAutopilotCursor(downCursorName);
}

void CBasicKingAutopilotGauge::readLamps() {
    EventMessage ask(this);
    ask.initInt(this, 0, 0, 0);
    ask.send(kMessageGetData, makeTag(buttonTags[kAlt]), 0);
    if (!ask.responder) return;
    for (int k = 0; k < kButtons; ++k) {
        if (k > 0) {
            ask.setIntValue(0);
            ask.sendDirect(kMessageGetData, makeTag(buttonTags[k]), 0);
        }
        const std::uint32_t bit = 1u << (2 * k);
        if (ask.intValue() & 1)
            stateWord |= bit;
        else
            stateWord &= ~bit;
    }
}

void CBasicKingAutopilotGauge::fetchValue() { readLamps(); }

void CBasicKingAutopilotGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const StringSB& name : buttonArtNames)
        if (!name.isEmpty()) findArtFile(name.text(), list);
    if (!rockerArtName.isEmpty()) findArtFile(rockerArtName.text(), list);
}

void CBasicKingAutopilotGauge::drawNeedles() {
    std::int32_t sx = 0, sy = 0;
    for (int k = 0; k < kButtons; ++k) {
        if (!(lampLit(k) || pressed(k)) || buttonArt[k].isEmpty()) continue;
        if (gaugeScreenPoint(std::int64_t{rects[k].left} + drawOffsetX, std::int64_t{rects[k].top} + drawOffsetY, sx,
                             sy))
            buttonArt[k].draw(sx, sy);
    }
    int frame = -1;
    if ((stateWord & kRockerUp) && rockerFrames.count >= 1)
        frame = 0;
    else if ((stateWord & kRockerDown) && rockerFrames.count >= 2)
        frame = 1;
    if (frame >= 0 && gaugeScreenPoint(std::int64_t{rects[kRocker].left} + drawOffsetX,
                                       std::int64_t{rects[kRocker].top} + drawOffsetY, sx, sy))
        rockerFrames.frames[frame].draw(sx, sy);
}

void CBasicKingAutopilotGauge::sendValue(const char* tag, std::int32_t value) {
    EventMessage set(this);
    set.initInt(this, value, 0, 0);
    set.send(kMessageSetData, makeTag(tag), 0);
}

int CBasicKingAutopilotGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    for (int k = 0; k < kButtons; ++k) {
        if (!rects[k].contains(px, py)) continue;
        stateWord |= 1u << (2 * k + 1);
        if (target) *target = this;
        return 1;
    }
    const SRect& rocker = rects[kRocker];
    if (!rocker.contains(px, py)) return 0;
    if (py < (std::int64_t{rocker.top} + rocker.bottom) / 2) {
        sendValue(rockerUpTag, -kRockerValue);
        stateWord |= kRockerUp;
    } else {
        sendValue(rockerDownTag, kRockerValue);
        stateWord |= kRockerDown;
    }
    return 0;
}

int CBasicKingAutopilotGauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t) {
    for (int k = 0; k < kButtons; ++k)
        if (rects[k].contains(px, py)) sendValue(buttonTags[k], lampLit(k) ? 0 : 1);
    for (int k = 0; k < kButtons; ++k) stateWord &= ~(1u << (2 * k + 1));
    stateWord &= ~(kRockerUp | kRockerDown);
    return 0;
}

int CBasicKingAutopilotGauge::setCursor(std::int32_t px, std::int32_t py) {
    for (int k = 0; k < kButtons; ++k)
        if (rects[k].contains(px, py) && cursor) return CGauge::setCursor(px, py);
    const SRect& rocker = rects[kRocker];
    if (!rocker.contains(px, py)) return 0;
    CMouseCursor* shown = py < (std::int64_t{rocker.top} + rocker.bottom) / 2 ? upCursor : downCursor;
    if (!shown) return 0;
    if (situation) situation->setWindowCursor(shown, this);
    return 1;
}

void CBasicKingAutopilotGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBasicKingAutopilotGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBasicKingAutopilotGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

// ---- CBKAudioKMA26Gauge ----

const SClassInfo CBKAudioKMA26Gauge::classRecord("CBKAudioKMA26Gauge", makeTag("kma2"),
                                                 &newObject<CBKAudioKMA26Gauge>, &CBitmapGauge::classRecord, 0);

CBKAudioKMA26Gauge::CBKAudioKMA26Gauge() : CKingAreaHead(17) {}

namespace {

// The source buttons' switches in button order, each toggled by -1.
using AudioSourceToggle = void (CAudioPanelRadio::*)(std::int32_t);
constexpr AudioSourceToggle kAudioSourceToggles[10] = {
    &CAudioPanelRadio::selectCom1,    &CAudioPanelRadio::selectCom2, &CAudioPanelRadio::selectCom3,
    &CAudioPanelRadio::selectNav1,    &CAudioPanelRadio::selectNav2, &CAudioPanelRadio::selectMarker1,
    &CAudioPanelRadio::selectDme1,    &CAudioPanelRadio::selectAdf1, &CAudioPanelRadio::selectAux,
    &CAudioPanelRadio::selectMonitor};

}  // namespace

std::uint32_t CBKAudioKMA26Gauge::sourceBit(int n) {
    static constexpr std::uint32_t kBits[10] = {0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x200, 0x10000, 0x800, 0x1000};
    return n >= 1 && n <= 10 ? kBits[n - 1] : 0u;
}

int CBKAudioKMA26Gauge::selectorFrame(std::int32_t position) {
    switch (position) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 8:
            return 3;
        case 16:
            return 4;
        default:
            return 0;
    }
}

int CBKAudioKMA26Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

void CBKAudioKMA26Gauge::update() {
    CGauge::update();
    radio = dynamic_cast<CAudioPanelRadio*>(link.find(vehicle));
}

int CBKAudioKMA26Gauge::pressOrder(const std::uint8_t*& order) const {
    static constexpr std::uint8_t kOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17};
    order = kOrder;
    return static_cast<int>(sizeof kOrder);
}

void CBKAudioKMA26Gauge::drawNeedles() {
    if (!radio) return;
    for (int n = 1; n <= 10; ++n) drawArea(n, radio->light(sourceBit(n)) ? 1 : 0);
    static constexpr std::uint32_t kMarkerBits[3] = {CAudioPanelRadio::kOuterMarker, CAudioPanelRadio::kMiddleMarker,
                                                     CAudioPanelRadio::kInnerMarker};
    for (int lamp = 0; lamp < 3; ++lamp) {
        blinkTimers[lamp] += frameStep;
        if (blinkTimers[lamp] > kBlinkLimits[lamp]) {
            blinkTimers[lamp] = 0;
            blinkPhases[lamp] ^= 1;
        }
    }
    for (int lamp = 0; lamp < 3; ++lamp)
        drawArea(11 + lamp, radio->light(kMarkerBits[lamp]) && blinkPhases[lamp] == 1 ? 1 : 0);
    drawArea(15, selectorFrame(radio->selectorPosition()));
}

int CBKAudioKMA26Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    const int n = areaNumber(pressedArea);
    if (n != 0 && radio) {
        if (n <= 10) {
            (radio->*kAudioSourceToggles[n - 1])(-1);
        } else if (n == 15) {
            (buttons & 1) ? radio->selectorDown() : radio->selectorUp();
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

void CBKAudioKMA26Gauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBKAudioKMA26Gauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBKAudioKMA26Gauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

namespace {

std::uint32_t kingHeadsNowMs() { return situation ? static_cast<std::uint32_t>(situation->clockMs()) : 0u; }

// The frame step added to a repeat timer without passing the int's range.
std::int32_t kingHeadsAddStep(std::int32_t timer) {
    const std::int64_t sum = std::int64_t{timer} + frameStep;
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
}

void kingHeadsHelpLines(const char* name, const CGauge& gauge, StringList& lines) {
    lines.append(new StringSB(name));
    gauge.CGauge::addHelpLines(lines);
}

void kingHeadsSignature(const char* tag, char (&out)[5]) { std::memcpy(out, tag, 5); }

}  // namespace

// ==== autopilot heads ====

CKingModeHead::CKingModeHead(int areaCount, const char* tag, const char* name) : CKingAreaHead(areaCount), name_(name) {
    std::memcpy(tag_, tag, 4);
}

void CKingModeHead::fetchValue() {
    CGauge::fetchValue();
    if (message.responder) autopilot = dynamic_cast<CAutopilotPanel*>(message.responder);
}

void CKingModeHead::className(StringSB& out) const { out = name_; }
void CKingModeHead::classSignature(char (&out)[5]) const { kingHeadsSignature(tag_, out); }
void CKingModeHead::addHelpLines(StringList& lines) const { kingHeadsHelpLines(name_, *this, lines); }

void CKingModeHead::sendMode(const char* dataTag, std::int32_t value) {
    if (!message.responder) return;
    message.setIntValue(value);
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    message.dispatch(kMessageSetData);
}

bool CKingModeHead::panelActive() const { return autopilot && autopilot->isActive(); }

// Areas 1 to 5 are AP, HDG, NAV, APR and BC on every King autopilot head.
void CKingModeHead::sendButtonToggle(int n) {
    if (!autopilot) return;
    const bool on[] = {autopilot->isEngaged(), autopilot->headingModeState() != 0, autopilot->navModeState() != 0,
                       autopilot->approachModeState() != 0, autopilot->backCourseModeState() != 0};
    static constexpr const char* kTags[] = {"apOn", "_Hdg", "_Nav", "_Apr", "__BC"};
    if (n >= 1 && n <= 5) sendMode(kTags[n - 1], on[n - 1] ? 0 : 1);
}

namespace {

std::int32_t kingModeToggle(bool on) { return on ? 0 : 1; }

// The armed-or-captured lateral mode a KAP 140 row shows, by the panel's state or the test step.
const char* kap140LateralText(const CAutopilotPanel& panel) {
    const std::int32_t step = panel.testStep();
    if ((panel.navModeState() != 0 && !panel.isCoupled()) || step == 5) return "NAV";
    if ((panel.approachModeState() != 0 && !panel.isCoupled()) || step == 4) return "APR";
    if ((panel.backCourseModeState() != 0 && !panel.isCoupled()) || step == 3) return "REV";
    return "";
}

}  // namespace

SKap140Window kap140Window(const CAutopilotPanel& panel) {
    SKap140Window window;
    const std::int32_t step = panel.testStep();
    const bool armed = panel.isLateralArmed();
    bool lateralShown = false;
    if (panel.isRollMode() || step == 7) {
        window.first = "ROL";
        lateralShown = true;
    } else if (!armed && *kap140LateralText(panel)) {
        window.first = kap140LateralText(panel);
        lateralShown = true;
    } else if (panel.isHeadingShown() || panel.headingModeState() != 0 || step == 6) {
        window.first = "HDG";
    }
    if (armed) {
        window.armed = true;
        if (!lateralShown) window.second = kap140LateralText(panel);
    }
    return window;
}

namespace {
constexpr std::uint8_t kKap140PressOrder[] = {1, 2, 3, 4, 5};
}

CBKKAP140Gauge::CBKKAP140Gauge() : CKingModeHead(6, "ka14", "CBKKAP140Gauge") {}

int CBKKAP140Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKap140PressOrder;
    return static_cast<int>(sizeof kKap140PressOrder);
}

void CBKKAP140Gauge::drawNeedles() {
    if (!autopilot) return;
    const bool active = panelActive();
    for (int n = 1; n <= 5; ++n) drawArea(n, active ? 1 : 0);
    if (!active) return;
    drawArea(6, autopilot->isEngaged() ? 1 : 0);
    const SKap140Window window = kap140Window(*autopilot);
    const int left = kingPlace(std::int64_t{x} + drawOffsetX);
    const int top = kingPlace(std::int64_t{y} + drawOffsetY);
    CBitFont* digits = kingDigitFont();
    if (*window.first) drawKingValue(digits, left + 40, top + 10, window.first);
    if (!window.armed) return;
    if (*window.second) drawKingValue(digits, left + 40, top + 10 + kingFontHeight(digits), window.second);
    CBitFont* tiny = kingLabelFont();
    if (!tiny) return;
    CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    tiny->drawTextLeft(left + 65, top + 10, -2, -1, "A");
    tiny->drawTextLeft(left + 65, top + 16, -2, -1, "R");
    tiny->drawTextLeft(left + 65, top + 22, -2, -1, "M");
}

int CBKKAP140Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (autopilot && pressedArea && pressedArea->contains(px, py)) {
        switch (areaNumber(pressedArea)) {
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                sendButtonToggle(areaNumber(pressedArea));
                break;
            default:
                break;
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

// ---- KFC 150 ----

namespace {

constexpr std::uint8_t kKfc150PressOrder[] = {7, 8, 9, 1, 10, 2, 3, 4, 5, 11};
constexpr const char* kKfc150AnnunciatorTags[kKfc150AnnunciatorCount] = {"fd__", "alt_", "hdg_", "gs__", "nav_",
                                                                         "apr_", "bc__", "trim", "ap__"};
constexpr int kKfc150RockerUp = 8;
constexpr int kKfc150RockerDown = 9;

}  // namespace

std::uint32_t kfc150Annunciators(const CAutopilotPanel& panel) {
    const bool test = panel.testStep() != 0;
    const bool lateralArmed = panel.isLateralArmed() && (panel.navModeState() == 1 || panel.approachModeState() == 1 ||
                                                         panel.backCourseModeState() == 1);
    const bool shown[kKfc150AnnunciatorCount] = {
        panel.isFlightDirectorOn() || test,
        panel.isAltitudeHold() || test,
        panel.headingModeState() != 0 || test || lateralArmed,
        panel.isGlideslopeCoupled() || test,
        (panel.navModeState() != 0 && !panel.isCoupled()) || test,
        (panel.approachModeState() != 0 && !panel.isCoupled()) || test,
        (panel.backCourseModeState() != 0 && !panel.isCoupled()) || test,
        panel.isTrimAnnunciated() || test,
        panel.isEngaged() || test,
    };
    std::uint32_t bits = 0;
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i)
        if (shown[i]) bits |= 1u << i;
    return bits;
}

CBKKFC150Gauge::CBKKFC150Gauge() : CKingModeHead(11, "kf15", "CBKKFC150Gauge") {}

CBKKFC150Gauge::CBKKFC150Gauge(const CBKKFC150Gauge& other) : CKingModeHead(other) {
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i) {
        annunciators[i].artName = other.annunciators[i].artName;
        annunciators[i].x = other.annunciators[i].x;
        annunciators[i].y = other.annunciators[i].y;
        if (!annunciators[i].artName.isEmpty()) annunciators[i].image.loadPBM(annunciators[i].artName.text());
    }
}

int CBKKFC150Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKfc150PressOrder;
    return static_cast<int>(sizeof kKfc150PressOrder);
}

void CBKKFC150Gauge::readFinished() {
    CKingModeHead::readFinished();
    for (SKfc150Annunciator& each : annunciators)
        if (!each.artName.isEmpty()) each.image.loadPBM(each.artName.text());
}

int CBKKFC150Gauge::handleTag(const char* tagText, CStream& stream) {
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i) {
        if (std::strncmp(tagText, kKfc150AnnunciatorTags[i], 4) != 0) continue;
        stream.readString(annunciators[i].artName);
        readKingPlace(stream, annunciators[i].x);
        readKingPlace(stream, annunciators[i].y);
        return kHandled;
    }
    return CKingModeHead::handleTag(tagText, stream);
}

void CBKKFC150Gauge::findArtFiles(StringList& list) {
    CKingModeHead::findArtFiles(list);
    for (const SKfc150Annunciator& each : annunciators)
        if (!each.artName.isEmpty()) list.append(new StringSB(each.artName));
}

int CBKKFC150Gauge::rockerFrame() const {
    const int pressed = areaNumber(pressedArea);
    const int rest = pressed == kKfc150RockerDown ? 0 : pressed == kKfc150RockerUp ? 2 : 1;
    return 3 * (panelActive() ? 1 : 0) + rest;
}

void CBKKFC150Gauge::drawNeedles() {
    if (!autopilot) return;
    const bool active = panelActive();
    for (int n : {1, 10, 2, 3, 4, 5, 7}) drawArea(n, active ? 1 : 0);
    drawArea(kKfc150RockerDown, rockerFrame());
    if (!active) return;
    drawArea(6, 1);
    const std::uint32_t shown = kfc150Annunciators(*autopilot);
    const std::int64_t left = std::int64_t{x} + drawOffsetX;
    const std::int64_t top = std::int64_t{y} + drawOffsetY;
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i)
        if ((shown & (1u << i)) && !annunciators[i].image.isEmpty())
            annunciators[i].image.draw(kingPlace(left + annunciators[i].x), kingPlace(top + annunciators[i].y));
}

// Each drag call holds the rocker half down.
int CBKKFC150Gauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t) {
    const int pressed = areaNumber(pressedArea);
    if (pressed == kKfc150RockerUp) sendMode("__up", 1);
    if (pressed == kKfc150RockerDown) sendMode("__dn", 1);
    return pressed != 0 ? 1 : 0;
}

// The rocker comes back to rest wherever the button goes up: a release off it must not
// leave the panel trimming.
int CBKKFC150Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (autopilot && pressedArea) {
        const int pressed = areaNumber(pressedArea);
        const bool over = pressedArea->contains(px, py) != 0;
        switch (pressed) {
            case kKfc150RockerUp:
                sendMode("__up", 0);
                break;
            case kKfc150RockerDown:
                sendMode("__dn", 0);
                break;
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                if (over) sendButtonToggle(pressed);
                break;
            case 7:
                if (over) sendMode("_Alt", kingModeToggle(autopilot->isAltitudeHold()));
                break;
            case 10:
                if (over) sendMode("fdOn", kingModeToggle(autopilot->isFlightDirectorOn()));
                break;
            case 11:
                if (over) sendMode("test", 1);
                break;
            default:
                break;
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

// ---- KFC 200 ----

namespace {
constexpr std::uint8_t kKfc200PressOrder[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 6};
}

CBKFC200Gauge::CBKFC200Gauge() : CKingModeHead(18, "kf20", "CBKFC200Gauge") {}

CBKFC200Gauge::CBKFC200Gauge(const CBKFC200Gauge& other)
    : CKingModeHead(other), markers(other.markers), markerMessageRead(other.markerMessageRead) {
    markerMessage = other.markerMessage;
    markerMessage.receiver = this;
    markerMessage.responder = nullptr;
}

int CBKFC200Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKfc200PressOrder;
    return static_cast<int>(sizeof kKfc200PressOrder);
}

int CBKFC200Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("mark")) {
        readMessage(&stream, &markerMessage);
        markerMessageRead = true;
        return kHandled;
    }
    return CKingModeHead::handleTag(tagText, stream);
}

void CBKFC200Gauge::fetchValue() {
    CKingModeHead::fetchValue();
    if (!markerMessageRead) return;
    markerMessage.sendAction(kMessageGetData);
    if (markerMessage.responder) markers = dynamic_cast<CMarkerPanel*>(markerMessage.responder);
}

int CBKFC200Gauge::lampFrame(int n) const {
    if (!panelActive()) return 0;
    const CAutopilotPanel& panel = *autopilot;
    bool on = false;
    switch (n) {
        case 1:
            on = panel.isEngaged();
            break;
        case 2:
            on = panel.headingModeState() != 0;
            break;
        case 3:
            on = panel.navModeState() != 0;
            break;
        case 4:
            on = panel.approachModeState() != 0;
            break;
        case 5:
            on = panel.backCourseModeState() != 0;
            break;
        case 6:
            on = panel.isAltitudeHold();
            break;
        case 7:
            on = panel.isFlightDirectorOn();
            break;
        case 8:
            on = panel.isYawDamperOn();
            break;
        case 9:
            on = panel.isAuxiliaryModeOn();
            break;
        case 10:
            on = panel.isGlideslopeCoupled();
            break;
        case 11:
            on = panel.isLateralArmed();
            break;
        case 12:
            on = panel.isLateralCaptured();
            break;
        case 13:
            on = panel.isTrimAnnunciated();
            break;
        case 14:
            on = markers && markers->isInnerLit();
            break;
        case 15:
            on = markers && markers->isMiddleLit();
            break;
        case 16:
            on = markers && markers->isOuterLit();
            break;
        default:
            return 0;
    }
    return on || panel.testStep() != 0 ? 1 : 0;
}

void CBKFC200Gauge::drawNeedles() {
    if (!autopilot) {
        if (markers)
            for (int n = 14; n <= 16; ++n) drawArea(n, 0);
        return;
    }
    for (int n = 1; n <= 13; ++n) drawArea(n, lampFrame(n));
    if (markers)
        for (int n = 14; n <= 16; ++n) drawArea(n, lampFrame(n));
}

int CBKFC200Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (autopilot && pressedArea && pressedArea->contains(px, py)) {
        switch (areaNumber(pressedArea)) {
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                sendButtonToggle(areaNumber(pressedArea));
                break;
            case 6:
                sendMode("_Alt", kingModeToggle(autopilot->isAltitudeHold()));
                break;
            case 7:
                sendMode("fdOn", kingModeToggle(autopilot->isFlightDirectorOn()));
                break;
            case 8:
                sendMode("ydOn", kingModeToggle(autopilot->isYawDamperOn()));
                break;
            case 17:
                sendMode("__up", 1);
                break;
            case 18:
                sendMode("__dn", 1);
                break;
            default:
                break;
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

// ==== KLN 89 ====

namespace {

void silentGpsWindowOpener(CKLN89GPSRadio&, CVehicle*) {}
GpsWindowOpener gpsWindowOpener = &silentGpsWindowOpener;

// Areas in field order: 'ca01' to 'ca09', 'ca22', 'ca10' to 'ca21'.
constexpr std::uint8_t kKln89ButtonOrder[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kKln89Knob = 9;
constexpr int kKln89Power = 22;
constexpr int kKln89FirstPage = 10;
constexpr int kKln89LastPage = 20;
constexpr int kKln89Screen = 21;

}  // namespace

void setGpsWindowOpener(GpsWindowOpener opener) { gpsWindowOpener = opener ? opener : &silentGpsWindowOpener; }

CBKGPSKLN89Gauge::CBKGPSKLN89Gauge() : CKingAreaHead(22) {}

CBKGPSKLN89Gauge::CBKGPSKLN89Gauge(const CBKGPSKLN89Gauge& other)
    : CKingAreaHead(other),
      link(other.link),
      screenX(other.screenX),
      screenY(other.screenY),
      screenWidth(other.screenWidth),
      screenHeight(other.screenHeight) {
    radio = dynamic_cast<CKLN89GPSRadio*>(link.find(vehicle));
}

int CBKGPSKLN89Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKln89ButtonOrder;
    return static_cast<int>(sizeof kKln89ButtonOrder);
}

void CBKGPSKLN89Gauge::classSignature(char (&out)[5]) const { kingHeadsSignature("kl89", out); }
void CBKGPSKLN89Gauge::addHelpLines(StringList& lines) const { kingHeadsHelpLines("CBKGPSKLN89Gauge", *this, lines); }

int CBKGPSKLN89Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

void CBKGPSKLN89Gauge::update() {
    CGauge::update();
    radio = dynamic_cast<CKLN89GPSRadio*>(link.find(vehicle));
}

void CBKGPSKLN89Gauge::drawNeedles() {
    if (!radio) return;
    const bool on = radio->isActive() && radio->isPowerOn();
    for (int n = 1; n <= 8; ++n) drawArea(n, on ? 1 : 0);
    drawArea(kKln89Power, radio->isPowerOn() ? 1 : 0);
    if (!on) return;
    radio->setDisplaySize(CKLN89GPSRadio::kSmallDisplay);
    radio->drawAt(kingPlace(std::int64_t{x} + drawOffsetX + screenX),
                      kingPlace(std::int64_t{y} + drawOffsetY + screenY));
}

int CBKGPSKLN89Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!radio) return 0;
    knobTimer = kKnobRest;
    if (CKingAreaHead::mouseDown(px, py, buttons, target)) return 1;
    if (CClickArea* knob = area(kKln89Knob); knob->contains(px, py)) {
        noteClick(knob);
        pressedArea = knob;
        if (buttons & 1)
            radio->command(CKLN89GPSRadio::kKnobLeft);
        else if (buttons & 2)
            radio->command(CKLN89GPSRadio::kKnobRight);
        if (target) *target = this;
        return 1;
    }
    if (CClickArea* power = area(kKln89Power); power->contains(px, py)) {
        noteClick(power);
        radio->command(CKLN89GPSRadio::kPowerSwitch);
        return 0;
    }
    for (int n = kKln89FirstPage; n <= kKln89LastPage; ++n) {
        if (!area(n)->contains(px, py)) continue;
        radio->command(CKLN89GPSRadio::kFirstPageKey + n - kKln89FirstPage);
        return 0;
    }
    if (CClickArea* screen = area(kKln89Screen); screen->contains(px, py)) {
        noteClick(screen);
        return 0;
    }
    // Two quick presses on the bare face open the window as a double click on the screen does.
    const std::uint32_t now = kingHeadsNowMs();
    const std::uint32_t limit = situation && situation->mouseDevice ? situation->mouseDevice->doubleClickTime() : 0u;
    if (!lastClickedArea && now - lastClickTime < limit) onDoubleClick(area(kKln89Screen));
    lastClickedArea = nullptr;
    lastClickTime = now;
    return 0;
}

int CBKGPSKLN89Gauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t) {
    const CClickArea* knob = area(kKln89Knob);
    if (!knob->contains(px, py)) return 1;
    knobTimer = kingHeadsAddStep(knobTimer);
    if (!radio || knobTimer <= kKnobInterval) return 1;
    knobTimer = 0;
    const int d = knob->xFromCenter(px);
    const std::int32_t control = d <= 0 ? CKLN89GPSRadio::kKnobLeft : CKLN89GPSRadio::kKnobRight;
    for (int steps = std::abs(d / kKnobPixelsPerStep); steps > 0; --steps) radio->command(control);
    return 1;
}

int CBKGPSKLN89Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    const int pressed = areaNumber(pressedArea);
    if (radio && pressed >= 1 && pressed <= 8 && pressedArea->contains(px, py))
        radio->command(CKLN89GPSRadio::kFirstButton + pressed - 1);
    knobTimer = kKnobRest;
    return CKingAreaHead::mouseUp(px, py, buttons);
}

void CBKGPSKLN89Gauge::onDoubleClick(CClickArea* clicked) {
    if (radio && areaNumber(clicked) == kKln89Screen) gpsWindowOpener(*radio, vehicle);
}

// ==== KR 87 ====

namespace {

constexpr std::uint8_t kKr87ButtonOrder[] = {17, 16, 11, 12, 13, 14, 15};
constexpr std::uint8_t kKr87HelpOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17};
constexpr int kKr87TuningKnob = 17;

}  // namespace

CBKADFKR87Gauge::CBKADFKR87Gauge() : CKingAreaHead(17) { bindKeys(); }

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
    radio = found && std::strcmp(signature, "adfr") == 0 ? dynamic_cast<CAutoDirectionFinder*>(found) : nullptr;
}

bool CBKADFKR87Gauge::standbyShown() const {
    return radio && (radio->adfFlags() & CAutoDirectionFinder::kShowStandby) != 0;
}

int CBKADFKR87Gauge::selectedLeftDigit() const {
    for (int i = 0; i < 4; ++i)
        if (leftStates[i] == kKingDigitSelected) return i;
    return -1;
}

void CBKADFKR87Gauge::drawNeedles() {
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
    for (int n = 11; n <= 15; ++n) drawArea(n, active ? 1 : 0);
    if (!active) return;
    const int left = kingPlace(std::int64_t{x} + drawOffsetX);
    const int top = kingPlace(std::int64_t{y} + drawOffsetY);
    CBitFont* digits = kingDigitFont();
    StringSB text;
    radio->frequencyText(text);
    drawKingDigits(digits, left + 30, top + 7, text.text(), leftStates, 4);
    radio->timerText(text);
    if (standbyShown())
        drawKingDigits(digits, left + 95, top + 7, text.text(), rightStates, 4);
    else
        drawKingValue(digits, left + 95, top + 7, text.text());
    CBitFont* tiny = kingLabelFont();
    if (!tiny) return;
    CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    if (radio->altitudeLight()) tiny->drawTextLeft(left + 10, top + 5, -2, -1, "ALT");
    if (radio->adfLight()) tiny->drawTextLeft(left + 10, top + 12, -2, -1, "ADF");
    if (radio->bfoLight()) tiny->drawTextLeft(left + 70, top + 5, -2, -1, "BFO");
    if (radio->frqLight()) tiny->drawTextLeft(left + 70, top + 12, -2, -1, "FRQ");
    if (radio->fltLight()) tiny->drawTextRight(left + 140, top + 5, -2, -1, "FLT");
    if (radio->etLight()) tiny->drawTextRight(left + 140, top + 12, -2, -1, "ET");
}

int CBKADFKR87Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!radio) return 0;
    CClickArea* found = areaAt(px, py, kKr87ButtonOrder, static_cast<int>(sizeof kKr87ButtonOrder));
    for (int n = 1; !found && n <= 4; ++n) {
        if (!area(n)->contains(px, py)) continue;
        found = area(n);
        leftStates[n - 1] = kKingDigitLit;
    }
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

int CBKADFKR87Gauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t buttons) {
    const int held = areaNumber(pressedArea);
    if (!held || !radio) return 1;
    const bool up = (buttons & 2) != 0;
    const bool digitKnob = held <= 8;
    if (!digitKnob && held != kKr87TuningKnob) return 1;
    knobRepeat -= frameStep;
    if (knobRepeat >= 0) return 1;
    knobRepeat = digitKnob ? kDigitKnobRepeat : kTuningKnobRepeat;
    if (held <= 4) {
        stepLeftDigit(held - 1, up);
    } else if (held <= 8) {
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
    knobRepeat = 0;
    return CKingAreaHead::mouseUp(px, py, buttons);
}

int CBKADFKR87Gauge::setCursor(std::int32_t px, std::int32_t py) {
    if (!radio) return CGauge::setCursor(px, py);
    if (radio->isActive()) {
        for (int n = 1; n <= 4; ++n) {
            if (!area(n)->contains(px, py)) continue;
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
    const bool blank = text.text()[0] == ' ';
    leftStates[blank ? 1 : 0] = kKingDigitSelected;
    entryPosition = blank ? 2 : 3;
    timer = kKeyFocusTime;
    CGauge::startHold();
    if (radio) entry = radio->navFrequency(0);
}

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
    if (entryPosition < 0) {
        StringSB text;
        if (radio) radio->frequencyText(text);
        entryPosition = text.text()[0] == ' ' ? 2 : 3;
    }
    std::memset(leftStates, 0, sizeof leftStates);
    leftStates[3 - entryPosition] = kKingDigitSelected;
    if (radio) radio->setFrequency(entry, 0);
}

// ==== KX 155 ====

namespace {

constexpr int kKx155CommKnob = 9;
constexpr int kKx155NavKnob = 10;
constexpr int kKx155Chan = 11;
constexpr int kKx155NavFlip = 14;

std::uint8_t& kx155Group(std::uint8_t (&groups)[kKx155GroupCount], int group) { return groups[group]; }

// Whole degrees of a bearing in radians as "%03d"; a bearing that is no number keeps the dashes.
void kx155BearingText(double radians, char (&text)[8]) {
    const double degrees = radians * (180.0 / M_PI);
    if (!(degrees > -1.0 && degrees < 1000.0)) return;
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(degrees));
}

}  // namespace

CBKNavCommKX155Gauge::CBKNavCommKX155Gauge() : CKingAreaHead(21) { bindKeys(); }

CBKNavCommKX155Gauge::CBKNavCommKX155Gauge(const CBKNavCommKX155Gauge& other)
    : CKingAreaHead(other),
      link(other.link),
      radio(other.radio),
      displayLeft(other.displayLeft),
      displayTop(other.displayTop),
      displayWidth(other.displayWidth),
      displayHeight(other.displayHeight),
      blinkTimer(other.blinkTimer),
      blinkPhase(other.blinkPhase),
      entry(other.entry) {
    std::memcpy(groups, other.groups, sizeof groups);
    bindKeys();
}

void CBKNavCommKX155Gauge::bindKeys() {
    holdBindings->bindSdkKey(makeTag("anav"), &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onNavGroupKey>,
                             0);
    holdBindings->bindSdkKey(makeTag("acom"), &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onCommGroupKey>,
                             0);
    holdBindings->bindSdkKey(makeTag("ival"), &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onIncreaseKey>,
                             0);
    holdBindings->bindSdkKey(makeTag("dval"), &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onDecreaseKey>,
                             0);
    bindKingDigitKey(*holdBindings, &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onDigitKey>);
}

void CBKNavCommKX155Gauge::classSignature(char (&out)[5]) const { kingHeadsSignature("k155", out); }
void CBKNavCommKX155Gauge::addHelpLines(StringList& lines) const {
    kingHeadsHelpLines("CBKNavCommKX155Gauge", *this, lines);
}

int CBKNavCommKX155Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

void CBKNavCommKX155Gauge::update() {
    CGauge::update();
    CRadio* found = link.find(vehicle);
    char signature[5] = {};
    if (found) found->classSignature(signature);
    radio = found && std::strcmp(signature, "kx15") == 0 ? dynamic_cast<CBKNavCommKX155Radio*>(found) : nullptr;
}

bool CBKNavCommKX155Gauge::activeRadio() const { return radio && radio->isActive(); }

void CBKNavCommKX155Gauge::clearFrequencyGroups() {
    for (int group = kKx155CommActiveMHz; group <= kKx155NavStandbyKHz; ++group) groups[group] = kKingDigitNormal;
}

void CBKNavCommKX155Gauge::drawFrequency(const CFreq& frequency, int right, int y, int mhzGroup, int khzGroup) {
    char text[16];
    kingFrequencyText(frequency, text);
    // Three whole digits, the point and two fraction digits: the last six characters.
    const std::size_t length = std::strlen(text);
    const char* shown = length > 6 ? text + length - 6 : text;
    CBitFont* digits = kingDigitFont();
    int width = 0;
    for (const char* c = shown; *c; ++c) width += kingAdvance(digits, *c);
    drawKingFrequency(digits, right - 5 - width, y, shown, groups[mhzGroup], groups[khzGroup]);
}

void CBKNavCommKX155Gauge::drawNeedles() {
    if (timer > 0) {
        timer -= frameStep;
        if (timer <= 0) {
            timer = 0;
            clearFrequencyGroups();
            stopHold();
        }
    }
    if (!radio) return;
    const bool active = radio->isActive() != 0;
    blinkTimer = kingHeadsAddStep(blinkTimer);
    if (blinkTimer > 8192) {
        blinkTimer = 0;
        blinkPhase ^= 1;
    }
    for (int n : {13, 11, 15, 14, 12, 16}) drawArea(n, active ? 1 : 0);
    if (!active) return;
    const int x0 = kingPlace(std::int64_t{x} + drawOffsetX);
    const int y0 = kingPlace(std::int64_t{y} + drawOffsetY);
    const int quarter = (displayLeft + displayWidth) / 4;
    const int line = y0 + displayTop + 2;
    CBitFont* digits = kingDigitFont();
    CBitFont* tiny = kingLabelFont();
    const std::int32_t commMode = radio->commMode();
    const std::uint32_t programming = radio->programmingFlags();
    const std::uint32_t flags = radio->displayFlags();
    const bool channelShown = commMode == CBKNavCommKX155Radio::kCommChannel ||
                              (commMode == CBKNavCommKX155Radio::kCommProgramming &&
                               (!(programming & CBKNavCommKX155Radio::kChannelField) || blinkPhase));
    if (commMode == CBKNavCommKX155Radio::kCommFrequencies) {
        drawFrequency(radio->commActive(), x0 + quarter, line, kKx155CommActiveMHz, kKx155CommActiveKHz);
    } else if (channelShown && digits) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(radio->channel() % 100) + 1);
        const int width = digits->textWidth(text);
        std::uint8_t states[2] = {groups[kKx155CommActiveKHz], groups[kKx155CommActiveKHz]};
        drawKingDigits(digits, x0 + quarter - 5 - width, line, text, states, 2);
    }
    if (tiny) {
        CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
        if (flags & CBKNavCommKX155Radio::kTransmit) tiny->drawTextLeft(x0 + quarter + 8, y0 + displayTop, -2, -1, "T");
        if (flags & CBKNavCommKX155Radio::kReceive)
            tiny->drawTextLeft(x0 + quarter + 8, y0 + displayTop + 6, -2, -1, "R");
    }
    if (!(flags & CBKNavCommKX155Radio::kCommStandbyHidden)) {
        if (commMode == CBKNavCommKX155Radio::kCommFrequencies)
            drawFrequency(radio->commStandby(), x0 + 2 * quarter, line, kKx155CommStandbyMHz, kKx155CommStandbyKHz);
        else if (commMode == CBKNavCommKX155Radio::kCommChannel ||
                 !(programming & CBKNavCommKX155Radio::kFrequencyField) || blinkPhase)
            drawFrequency(radio->channelFrequency(radio->channel()), x0 + 2 * quarter, line, kKx155CommStandbyMHz,
                          kKx155CommStandbyKHz);
    }
    drawFrequency(radio->navFrequency(0), x0 + 3 * quarter, line, kKx155NavActiveMHz, kKx155NavActiveKHz);
    const int navLeft = x0 + 3 * quarter;
    const int navRight = x0 + displayWidth;
    switch (radio->navMode()) {
        case CBKNavCommKX155Radio::kNavStandby:
            if (!(flags & CBKNavCommKX155Radio::kTimerSetUp))
                drawFrequency(radio->navFrequency(1), navRight, line, kKx155NavStandbyMHz, kKx155NavStandbyKHz);
            break;
        case CBKNavCommKX155Radio::kNavDeviation: {
            char text[8];
            std::snprintf(text, sizeof text, "%03d", static_cast<int>(radio->course() % 1000));
            const int width = digits ? digits->textWidth(text) : 0;
            drawKingDigits(digits, (navLeft + navRight - width) / 2, line, text, &groups[kKx155CourseHundreds], 3);
            if (tiny && (!radio->courseSetOn() || radio->blinkOn())) {
                CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
                tiny->drawTextLeft(navLeft + 10, y0 + displayTop, -2, -1, "O");
                tiny->drawTextLeft(navLeft + 10, y0 + displayTop + 5, -2, -1, "B");
                tiny->drawTextLeft(navLeft + 10, y0 + displayTop + 10, -2, -1, "S");
            }
            drawDeviation(navIndication(), x0, y0);
            break;
        }
        case CBKNavCommKX155Radio::kNavBearingTo:
        case CBKNavCommKX155Radio::kNavRadialFrom: {
            const bool to = radio->navMode() == CBKNavCommKX155Radio::kNavBearingTo;
            const SNavIndication shown = navIndication();
            char text[8] = "----";
            if (shown.lateralFlag == 0 && !radio->isTunedToLocalizer())
                kx155BearingText(to ? shown.bearing : shown.radial, text);
            if (digits) {
                CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
                digits->drawTextCentered(navLeft + 5, navRight - 5, line, -2, -1, text);
            }
            if (tiny) tiny->drawTextRight(navRight - 5, line + 2, -2, -1, to ? "TO" : "FR");
            break;
        }
        case CBKNavCommKX155Radio::kNavTimer: {
            const std::int32_t seconds = radio->timerSeconds();
            const int first = seconds >= 3600 ? std::min(seconds / 3600, 99) : seconds / 60;
            const int second = seconds >= 3600 ? seconds / 60 % 60 : seconds % 60;
            char text[8];
            std::snprintf(text, sizeof text, "%02d:%02d", first % 100, second % 100);
            const int width = digits ? digits->textWidth(text) : 0;
            std::uint8_t states[5] = {groups[kKx155TimerFirst], groups[kKx155TimerFirst], kKingDigitNormal,
                                      groups[kKx155TimerSecond], groups[kKx155TimerSecond]};
            drawKingDigits(digits, (navLeft + navRight - width) / 2, line, text, states, 5);
            if (tiny && (!(flags & CBKNavCommKX155Radio::kTimerSetUp) || radio->blinkOn())) {
                CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
                tiny->drawTextRight(navRight - 5, line + 7, -2, -1, "ET");
            }
            break;
        }
        default:
            break;
    }
    CDrawSurface screen;
    CDrawSurface::setColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    screen.vLine(x0 + 2 * quarter + 5, line - 1, y0 + displayHeight - 1);
    for (std::uint8_t& state : groups)
        if (state == kKingDigitLit) state = kKingDigitNormal;
}

SNavIndication CBKNavCommKX155Gauge::navIndication() const {
    SNavIndication out;
    if (!radio || !vehicle) return out;
    computeNavIndication(*vehicle, radio->isActive() ? radio->tunedStation() : nullptr, radio->ilsLocalizer(),
                         radio->glideSlopeSource(), radio->course(), out);
    return out;
}

void CBKNavCommKX155Gauge::drawDeviation(const SNavIndication& shown, int x0, int y0) {
    CBitFont* tiny = kingLabelFont();
    const int line = y0 + displayTop + 2;
    const int navLeft = x0 + 3 * ((displayLeft + displayWidth) / 4);
    const int navRight = x0 + displayWidth;
    const int scaleLine = y0 + displayTop + 18;
    if (!tiny) return;
    CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    if (shown.lateralFlag != 0) {
        tiny->drawTextRight(navLeft - 5, y0 + displayTop + 15, -2, -1, "FLAG");
        tiny->drawTextRight(navRight - 10, scaleLine, -2, -1, "------");
        return;
    }
    const bool localizer = radio->isTunedToLocalizer();
    if (localizer) tiny->drawTextCentered(navLeft + 5, navRight - 5, line, -2, -1, "LOC");
    const char* scale = localizer ? "------><------" : "------^------";
    const std::int64_t centre = (2 * std::int64_t{x0} + displayWidth + 127) / 2;
    const int half = tiny->textWidth(scale) / 2;
    tiny->drawTextCenteredAt(kingPlace(centre), scaleLine, -2, -1, scale);
    if (shown.toFrom == navstate::kTo || shown.toFrom == navstate::kFrom)
        tiny->drawTextRight(kingPlace(centre - half - 3), scaleLine, -2, -1,
                            shown.toFrom == navstate::kTo ? "TO" : "FR");
    // A deviation past full scale, or none at all, keeps the needle on the scale.
    const double deviation =
        std::isfinite(shown.lateralDeviation) ? std::clamp(shown.lateralDeviation, -1.0, 1.0) : 0.0;
    const int needle = kingPlace(static_cast<std::int64_t>(static_cast<double>(centre) - half * deviation));
    CDrawSurface screen;
    CDrawSurface::setColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    screen.vLine(needle, scaleLine, y0 + displayHeight - 2);
}

int CBKNavCommKX155Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!radio) return 0;
    knobAccumulator = kKnobStart;
    const std::uint32_t flags = radio->displayFlags();
    const std::int32_t navMode = radio->navMode();
    std::uint8_t order[21];
    int count = 0;
    for (int n : {1, 2}) order[count++] = static_cast<std::uint8_t>(n);
    if (!(flags & CBKNavCommKX155Radio::kCommStandbyHidden)) order[count++] = 3, order[count++] = 4;
    for (int n : {5, 6, 9, 10, 11, 12, 13, 14, 15, 16}) order[count++] = static_cast<std::uint8_t>(n);
    if (flags & CBKNavCommKX155Radio::kTimerSetUp) {
        if (navMode == CBKNavCommKX155Radio::kNavTimer) order[count++] = 20, order[count++] = 21;
    } else if (navMode == CBKNavCommKX155Radio::kNavStandby) {
        order[count++] = 7, order[count++] = 8;
    } else if (navMode == CBKNavCommKX155Radio::kNavDeviation) {
        order[count++] = 17, order[count++] = 18, order[count++] = 19;
    }
    CClickArea* found = areaAt(px, py, order, count);
    if (!found) return 0;
    noteClick(found);
    pressedArea = found;
    pressTimeMs = static_cast<std::int32_t>(kingHeadsNowMs());
    if (target) *target = this;
    return 1;
}

int CBKNavCommKX155Gauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (!radio || !pressedArea || !pressedArea->contains(px, py)) return 1;
    const int held = areaNumber(pressedArea);
    const bool right = (buttons & 2) != 0;
    const bool left = (buttons & 1) != 0;
    const std::int32_t commMode = radio->commMode();
    const std::uint32_t programming = radio->programmingFlags();
    const bool channelField =
        commMode == CBKNavCommKX155Radio::kCommProgramming && (programming & CBKNavCommKX155Radio::kChannelField);
    const bool frequencyField =
        commMode == CBKNavCommKX155Radio::kCommProgramming && (programming & CBKNavCommKX155Radio::kFrequencyField);
    if (held == kKx155Chan) {
        if (commMode != CBKNavCommKX155Radio::kCommFrequencies) {
            radio->setCommMode(CBKNavCommKX155Radio::kCommFrequencies);
            pressedArea = nullptr;
            return 0;
        }
        knobAccumulator = kingHeadsAddStep(knobAccumulator);
        if (knobAccumulator <= kChannelHold) return 1;
        radio->setCommMode(CBKNavCommKX155Radio::kCommProgramming);
        radio->setProgrammingFlags((programming | CBKNavCommKX155Radio::kChannelField) &
                                   ~CBKNavCommKX155Radio::kFrequencyField);
        pressedArea = nullptr;
        return 0;
    }
    if (held == kKx155NavFlip) {
        const auto since = static_cast<std::int64_t>(kingHeadsNowMs()) - static_cast<std::uint32_t>(pressTimeMs);
        if (since >= kTimerHoldMs && !(radio->displayFlags() & CBKNavCommKX155Radio::kTimerSetUp)) {
            radio->timerAction();
            pressedArea = nullptr;
            return 0;
        }
        return 1;
    }
    if (held == 15 || held == 16) {
        if (right) held == 15 ? radio->commVolumeUp() : radio->navVolumeUp();
        if (left && !right) held == 15 ? radio->commVolumeDown() : radio->navVolumeDown();
        return 1;
    }
    if (held == 12 || held == 13) return 1;
    knobAccumulator = kingHeadsAddStep(knobAccumulator);
    if (knobAccumulator <= kKnobRepeat) return 1;
    knobAccumulator = 0;
    if (!right && !left) return 1;
    const bool up = right;
    const std::uint32_t flags = radio->displayFlags();
    switch (held) {
        case 1:
            if (commMode == CBKNavCommKX155Radio::kCommFrequencies) up ? radio->commMHzUp(0) : radio->commMHzDown(0);
            break;
        case 2:
            if (commMode == CBKNavCommKX155Radio::kCommFrequencies)
                up ? radio->commKHzUp(0) : radio->commKHzDown(0);
            else if (commMode == CBKNavCommKX155Radio::kCommChannel || channelField)
                up ? radio->nextChannel() : radio->previousChannel();
            break;
        case 3:
        case 4: {
            const int which = commMode == CBKNavCommKX155Radio::kCommFrequencies ? 1 : frequencyField ? 2 : -1;
            if (which < 0) break;
            if (held == 3)
                up ? radio->commMHzUp(which) : radio->commMHzDown(which);
            else
                up ? radio->commKHzUp(which) : radio->commKHzDown(which);
            break;
        }
        case 5:
            up ? radio->navMHzUp(0) : radio->navMHzDown(0);
            break;
        case 6:
            up ? radio->navKHzUp(0) : radio->navKHzDown(0);
            break;
        case 7:
            up ? radio->navMHzUp(1) : radio->navMHzDown(1);
            break;
        case 8:
            up ? radio->navKHzUp(1) : radio->navKHzDown(1);
            break;
        case kKx155CommKnob:
            if (commMode == CBKNavCommKX155Radio::kCommFrequencies) {
                const int which = (flags & CBKNavCommKX155Radio::kCommStandbyHidden) ? 0 : 1;
                up ? radio->commKHzUp(which) : radio->commMHzUp(which);
            } else if (channelField) {
                up ? radio->nextChannel() : radio->previousChannel();
            } else if (frequencyField) {
                up ? radio->commKHzUp(2) : radio->commMHzUp(2);
            }
            break;
        case kKx155NavKnob:
            if (radio->navMode() == CBKNavCommKX155Radio::kNavDeviation && radio->courseSetOn()) {
                up ? radio->courseUp() : radio->courseDown();
            } else if (radio->navMode() == CBKNavCommKX155Radio::kNavTimer &&
                       (flags & CBKNavCommKX155Radio::kTimerSetUp)) {
                up ? radio->timerSecondPairUp() : radio->timerFirstPairUp();
            } else {
                const int which = radio->navMode() == CBKNavCommKX155Radio::kNavStandby &&
                                          !(flags & CBKNavCommKX155Radio::kTimerSetUp)
                                      ? 1
                                      : 0;
                up ? radio->navKHzUp(which) : radio->navMHzUp(which);
            }
            break;
        case 17:
            up ? radio->courseHundredsUp() : radio->courseHundredsDown();
            break;
        case 18:
            up ? radio->courseTensUp() : radio->courseTensDown();
            break;
        case 19:
            up ? radio->courseUnitsUp() : radio->courseUnitsDown();
            break;
        case 20:
            up ? radio->timerFirstPairUp() : radio->timerFirstPairDown();
            break;
        case 21:
            up ? radio->timerSecondPairUp() : radio->timerSecondPairDown();
            break;
        default:
            break;
    }
    return 1;
}

int CBKNavCommKX155Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (radio) {
        switch (areaNumber(pressedArea)) {
            case kKx155Chan:
                radio->toggleChannelDisplay();
                break;
            case 12:
                radio->nextNavDisplayMode();
                break;
            case 13:
                radio->commFlipFlop();
                break;
            case kKx155NavFlip:
                radio->navFlipFlop();
                break;
            default:
                break;
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

void CBKNavCommKX155Gauge::onDoubleClick(CClickArea* clicked) {
    if (!radio) return;
    switch (areaNumber(clicked)) {
        case kKx155CommKnob:
            radio->toggleCommKnobPull();
            break;
        case kKx155NavKnob:
            radio->toggleCourseSet();
            break;
        case 15:
            radio->toggleCommVolumePull();
            break;
        case 16:
            radio->toggleNavVolumePull();
            break;
        default:
            break;
    }
}

int CBKNavCommKX155Gauge::setCursor(std::int32_t px, std::int32_t py) {
    if (!radio) return CGauge::setCursor(px, py);
    const std::int32_t commMode = radio->commMode();
    const std::uint32_t programming = radio->programmingFlags();
    const struct {
        int area, group;
    } tested[] = {{1, kKx155CommActiveMHz},  {2, kKx155CommActiveKHz}, {3, kKx155CommStandbyMHz},
                  {4, kKx155CommStandbyKHz}, {5, kKx155NavActiveMHz},  {6, kKx155NavActiveKHz}};
    for (const auto& each : tested) {
        if (!area(each.area)->contains(px, py)) continue;
        std::uint8_t& state = groups[each.group];
        if (each.area >= 2 && each.area <= 4 && commMode == CBKNavCommKX155Radio::kCommProgramming) {
            const std::uint32_t field =
                each.area == 2 ? CBKNavCommKX155Radio::kChannelField : CBKNavCommKX155Radio::kFrequencyField;
            if (!(programming & field)) {
                if (state == kKingDigitLit) state = kKingDigitNormal;
                continue;
            }
        }
        if (state == kKingDigitNormal) state = kKingDigitLit;
        return area(each.area)->setCursor(this);
    }
    for (int n = 9; n <= 16; ++n)
        if (area(n)->contains(px, py)) return area(n)->setCursor(this);
    const struct {
        int area, group;
    } byMode[3][3] = {{{7, kKx155NavStandbyMHz}, {8, kKx155NavStandbyKHz}, {0, 0}},
                      {{17, kKx155CourseHundreds}, {18, kKx155CourseTens}, {19, kKx155CourseUnits}},
                      {{20, kKx155TimerFirst}, {21, kKx155TimerSecond}, {0, 0}}};
    const std::int32_t navMode = radio->navMode();
    const int row = navMode == 0 ? 0 : navMode == 1 ? 1 : navMode == 4 ? 2 : -1;
    for (int i = 0; row >= 0 && i < 3; ++i) {
        const auto& each = byMode[row][i];
        if (!each.area || !area(each.area)->contains(px, py)) continue;
        if (groups[each.group] == kKingDigitNormal) groups[each.group] = kKingDigitLit;
        return area(each.area)->setCursor(this);
    }
    return CGauge::setCursor(px, py);
}

void CBKNavCommKX155Gauge::startHold() {
    CGauge::startHold();
    clearFrequencyGroups();
    groups[kKx155NavActiveMHz] = kKingDigitSelected;
    timer = kKeyFocusTime;
}

void CBKNavCommKX155Gauge::stopHold() {
    CGauge::stopHold();
    clearFrequencyGroups();
}

void CBKNavCommKX155Gauge::receiveNotice(int code) {
    clearFrequencyGroups();
    entryPosition = 0;
    if (!radio) return;
    if (static_cast<std::uint32_t>(code) == makeTag("anav")) {
        entry = radio->navFrequency(0);
        entryPosition = 2;
        onNavGroupKey();
    } else if (static_cast<std::uint32_t>(code) == makeTag("acom")) {
        entry = radio->commActive();
        entryPosition = 2;
        onCommGroupKey();
    }
}

namespace {

// One of a pair of MHz and kHz groups selected: the other becomes selected, the rest of the
// half is cleared.
void kx155SwitchPair(std::uint8_t (&groups)[kKx155GroupCount], int mhz, int khz, int otherFirst) {
    if (kx155Group(groups, mhz) == kKingDigitSelected) {
        groups[mhz] = kKingDigitNormal;
        groups[khz] = kKingDigitSelected;
    } else {
        if (groups[khz] == kKingDigitSelected) groups[khz] = kKingDigitNormal;
        groups[mhz] = kKingDigitSelected;
    }
    for (int group = otherFirst; group < otherFirst + 4; ++group) groups[group] = kKingDigitNormal;
}

}  // namespace

void CBKNavCommKX155Gauge::onNavGroupKey() {
    releaseKingKey(*this, makeTag("anav"));
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    kx155SwitchPair(groups, kKx155NavActiveMHz, kKx155NavActiveKHz, kKx155CommActiveMHz);
}

void CBKNavCommKX155Gauge::onCommGroupKey() {
    releaseKingKey(*this, makeTag("acom"));
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    kx155SwitchPair(groups, kKx155CommActiveMHz, kKx155CommActiveKHz, kKx155NavActiveMHz);
}

void CBKNavCommKX155Gauge::stepGroup(int group, bool up) {
    switch (group) {
        case kKx155NavActiveMHz:
            up ? radio->navMHzUp(0) : radio->navMHzDown(0);
            break;
        case kKx155NavActiveKHz:
            up ? radio->navKHzUp(0) : radio->navKHzDown(0);
            break;
        case kKx155NavStandbyMHz:
            up ? radio->navMHzUp(1) : radio->navMHzDown(1);
            break;
        case kKx155NavStandbyKHz:
            up ? radio->navKHzUp(1) : radio->navKHzDown(1);
            break;
        case kKx155CommActiveMHz:
            up ? radio->commMHzUp(0) : radio->commMHzDown(0);
            break;
        case kKx155CommActiveKHz:
            up ? radio->commKHzUp(0) : radio->commKHzDown(0);
            break;
        case kKx155CommStandbyMHz:
            up ? radio->commMHzUp(1) : radio->commMHzDown(1);
            break;
        case kKx155CommStandbyKHz:
            up ? radio->commKHzUp(1) : radio->commKHzDown(1);
            break;
        default:
            break;
    }
}

namespace {
constexpr int kKx155KeyOrder[] = {kKx155NavActiveMHz,  kKx155NavActiveKHz,  kKx155NavStandbyMHz,  kKx155NavStandbyKHz,
                                  kKx155CommActiveMHz, kKx155CommActiveKHz, kKx155CommStandbyMHz, kKx155CommStandbyKHz};
}

void CBKNavCommKX155Gauge::onIncreaseKey() {
    releaseKingKey(*this, makeTag("ival"));
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    for (int group : kKx155KeyOrder)
        if (groups[group] == kKingDigitSelected) return stepGroup(group, true);
}

void CBKNavCommKX155Gauge::onDecreaseKey() {
    releaseKingKey(*this, makeTag("dval"));
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    for (int group : kKx155KeyOrder)
        if (groups[group] == kKingDigitSelected) return stepGroup(group, false);
}

void CBKNavCommKX155Gauge::onDigitKey() {
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    typeDigit(kingTypedDigit());
}

void CBKNavCommKX155Gauge::typeDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    entry.setDigit(entryPosition, static_cast<std::uint32_t>(digit));
    --entryPosition;
    if (entryPosition < -2) entryPosition = 2;
    const bool comm =
        groups[kKx155CommActiveMHz] == kKingDigitSelected || groups[kKx155CommActiveKHz] == kKingDigitSelected;
    const int mhz = comm ? kKx155CommActiveMHz : kKx155NavActiveMHz;
    const int khz = comm ? kKx155CommActiveKHz : kKx155NavActiveKHz;
    const bool anyKHz =
        groups[kKx155CommActiveKHz] == kKingDigitSelected || groups[kKx155NavActiveKHz] == kKingDigitSelected;
    const bool anyMHz =
        groups[kKx155CommActiveMHz] == kKingDigitSelected || groups[kKx155NavActiveMHz] == kKingDigitSelected;
    if (entryPosition < 0 && !anyKHz && groups[mhz] == kKingDigitSelected) {
        groups[mhz] = kKingDigitNormal;
        groups[khz] = kKingDigitSelected;
    } else if (entryPosition >= 0 && !anyMHz && groups[khz] == kKingDigitSelected) {
        groups[khz] = kKingDigitNormal;
        groups[mhz] = kKingDigitSelected;
    }
    if (!radio) return;
    if (comm)
        radio->commTune(entry, 0, -1);
    else
        radio->navSetFrequency(entry, 0);
}
