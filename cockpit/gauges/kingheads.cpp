#include "cockpit/gauges/kingheads.h"

#include <algorithm>
#include <cstring>

#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/input/mouse.h"
#include "core/navdb/freq.h"
#include "core/object/registry.h"
#include "core/radio/audiopanel.h"
#include "core/radio/commradio.h"
#include "core/radio/kt76radio.h"
#include "core/radio/navradio.h"
#include "core/radio/radio.h"
#include "core/radio/rnavradio.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/situation.h"
#include "engine/bitfont.h"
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

std::uint32_t kingKeyId(const char (&text)[5]) { return makeTag(text); }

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
    std::strncpy(out, text.text(), 4);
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
