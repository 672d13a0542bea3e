/*
 * Draws the King nav and comm radio heads and turns mouse clicks, held keys and typed digits into
 * frequency changes on the connected radio. Panel tags set the places, readFinished derives the
 * clickable columns from them, and drawing and hit testing then work from the two together.
 * Starting a hold selects the MHz group, stamps the time and copies the radio's frequency into
 * edit; the key handlers work on that state until the hold stops. The basic nav and comm heads
 * share one template whose differences sit in a small traits struct, while the area navigation
 * head repeats the scheme for one frequency and adds its own readouts.
 */
#include "cockpit/gauges/kingradios.h"

#include <cstring>

#include "cockpit/gauges/screenpoint.h"
#include "core/input/controls.h"
#include "core/object/registry.h"
#include "core/radio/commradio.h"
#include "core/radio/rnavradio.h"
#include "support/stringsb.h"
#include "support/tag.h"

// The widths come from the font, so the columns follow the digits as drawn. With digits 8 wide and
// a point 4 wide, a first x of 100 gives MHz 100 to 124 and fraction 128 to 144. The gap from 125
// to 127 is the point and belongs to neither group.
void SKingGroupColumns::place(std::int32_t firstX) {
    CBitFont* font = kingDigitFont();
    // The advances are 64-bit, so the sums below cannot overflow on a large panel x before
    // kingPlace takes them.
    const std::int64_t a = kingAdvance(font, '0'), p = kingAdvance(font, '.');
    mhzLeft = kingPlace(firstX);
    mhzRight = kingPlace(firstX + 3 * a);
    fractionLeft = kingPlace(firstX + 3 * a + p);
    fractionRight = kingPlace(firstX + 5 * a + p);
}

// Selecting one active group always resets the other, so the step keys find a single target. The
// basic heads pass true to reset the standby groups too; the area navigation head, which draws no
// standby frequency, passes false.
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

// Reads the stamp but does not renew it: the caller stamps the time afterwards, since an earlier
// stamp would make every press look like a quick one. A lit group counts here like a selected one,
// and MHz wins when both are set.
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
    // The position runs 2, 1, 0, -1, -2 and then wraps. A digit typed at 0 moves it to -1, which
    // selects the fraction; one typed at -2 would give -3, so it returns to 2 and MHz is selected
    // again.
    if (--position < -2) position = 2;
    // Only a group in the normal state is newly selected. One that is already lit or selected
    // keeps its state, and then the standby states are not reset either.
    if (position >= 0 && activeMhz == kKingDigitNormal)
        selectMhz(clearStandby);
    else if (position < 0 && activeFraction == kKingDigitNormal)
        selectFraction(clearStandby);
}

namespace {

// A frequency's six characters at a panel place moved by the gauge's draw offset.
void drawKingFrequencyAt(const CGauge& gauge, std::int32_t px, std::int32_t py, const CFreq& frequency,
                         std::uint8_t& mhzState, std::uint8_t& fractionState) {
    std::int32_t sx = 0, sy = 0;
    // The sums are made in 64 bits to keep a large place plus offset from overflowing. When the
    // point is off the screen nothing is drawn, and the group states stay as they were.
    if (!gaugeScreenPoint(std::int64_t{px} + gauge.drawOffsetX, std::int64_t{py} + gauge.drawOffsetY, sx, sy)) return;
    char text[16];
    kingFrequencyText(frequency, text);
    // The states go in by reference because drawing changes them: a lit group falls back to normal
    // after one drawing, while a selected one stays.
    drawKingFrequency(kingDigitFont(), sx, sy, text, mhzState, fractionState);
}

// The active groups' clicks of every head: right button down, any other up.
template <class Radio>
void clickKingActiveGroups(Radio& radio, SKingFrequencyEntry& entry, const SKingGroupColumns& columns, std::int32_t px,
                           std::int32_t buttons, bool clearsOther) {
    const bool down = (buttons & 2) != 0;
    // The bounds are inclusive. As long as the point has a width the two groups cannot both match,
    // so one click steps at most one of them.
    if (kingColumnsHold(columns.mhzLeft, columns.mhzRight, px)) {
        down ? radio.seekDown(1.0) : radio.seekUp(1.0);
        entry.activeMhz = kKingDigitLit;
        // With clearsOther false, as on the basic heads, the other active group keeps its state,
        // so a selection there survives the click.
        if (clearsOther) entry.activeFraction = kKingDigitNormal;
    }
    if (kingColumnsHold(columns.fractionLeft, columns.fractionRight, px)) {
        // The argument picks the frequency: 0 turns the active one, 1 the standby one. A left
        // click on the fraction of 110.30 on a nav radio gives 110.35.
        down ? radio.fractionKnobDown(0) : radio.fractionKnobUp(0);
        entry.activeFraction = kKingDigitLit;
        if (clearsOther) entry.activeMhz = kKingDigitNormal;
    }
}

// The standby counterpart of clickKingActiveGroups, using the radio's standby calls. It leaves the
// other groups' states alone.
template <class Radio>
void clickKingStandbyGroups(Radio& radio, SKingFrequencyEntry& entry, const SKingGroupColumns& columns, std::int32_t px,
                            std::int32_t buttons) {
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
bool hoverKingFourGroups(SKingFrequencyEntry& entry, const SKingGroupColumns& active, const SKingGroupColumns& standby,
                         std::int32_t px) {
    // The order decides which group wins if the columns of the two frequencies overlap: active
    // before standby, MHz before fraction. The pointers let the loop write straight into the
    // head's entry.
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

// The template between this class and the radio gauge has no record of its own, so the parent
// named here is the radio gauge's record, the same one classInfo answers.
const SClassInfo CBasicKingNavRadioGauge::classRecord("CBasicKingNavRadioGauge", makeTag("kn53"),
                                                      &newObject<CBasicKingNavRadioGauge>, &CNavRadioGauge::classRecord,
                                                      0);
const SClassInfo CBasicKingCommRadioGauge::classRecord("CBasicKingCommRadioGauge", makeTag("ky96"),
                                                       &newObject<CBasicKingCommRadioGauge>,
                                                       &CCommRadioGauge::classRecord, 0);
const SClassInfo CComplexKingNavRadioGauge::classRecord("CComplexKingNavRadioGauge", makeTag("kn80"),
                                                        &newObject<CComplexKingNavRadioGauge>,
                                                        &CNavRadioGauge::classRecord, 0);

// ---- the basic heads ----

namespace {

// What sets the two basic heads apart, by their radio gauge base.
template <class RadioGauge>
struct SKingFourGroupKind;

// The nav head converts the typed frequency to CNavFreq before tuning; the comm head hands it over
// as it is. In both, index 0 tunes the active frequency and leaves the standby one alone.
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
    // Without an active radio the comm head's group key leaves the selection as it is, though the
    // press still renews the stamp.
    static constexpr bool kGroupKeyNeedsRadio = true;
    // A comm hold starts from four normal groups, so nothing lit earlier stays beside the MHz
    // selection.
    static constexpr bool kHoldClearsOthers = true;
    static void tune(CCommRadio& radio, const CFreq& edit) { radio.setFrequency(edit, 0); }
};

}  // namespace

template <class RadioGauge>
CKingFourGroupHead<RadioGauge>::CKingFourGroupHead() {
    bindKeys();
}

// The typing position and the edit frequency are not copied; they start from their defaults, and
// startHold fills both when a radio is connected. A field added to the head must be added here too
// if a clone is to keep it.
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
    // The constructor body must bind the keys for the copy as well, as the default constructor
    // does for a new head.
    bindKeys();
}

// Ties the hold keys to this head's handlers. The tags must match those the handlers pass to
// releaseKingKey.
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
    // Each place is stored as x and then y, so the two reads must stay in this order. Other tags,
    // such as the connection and the swap area, go on to the radio gauge.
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
    // The columns can be placed only once the tags are read, since they depend on the final x.
    // Code that moves activeX or standbyX later must place them again, or clicks will miss the
    // drawn digits.
    activeColumns.place(activeX);
    standbyColumns.place(standbyX);
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::drawNeedles() {
    RadioGauge::drawNeedles();
    auto* tuned = this->activeRadio();
    // Without an active radio the digits are left out, and lit groups wait undimmed for the next
    // real drawing.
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
    // The base sees every click, even one a group has used, because it handles areas of its own
    // such as the swap button. A click over the point, at x 126 in a head placed at 100, touches
    // no group but can still swap.
    return RadioGauge::mouseUp(px, py, buttons);
}

template <class RadioGauge>
int CKingFourGroupHead<RadioGauge>::setCursor(std::int32_t px, std::int32_t py) {
    // The order of these tests matters because the hover call changes state: it runs only with an
    // active radio and the mouse on the row. The cursor comes last, so a group lights even when
    // the gauge has none.
    if (this->activeRadio() && kingRowHolds(activeY, py) &&
        hoverKingFourGroups(entry, activeColumns, standbyColumns, px) && this->cursor)
        return CGauge::setCursor(px, py);
    return RadioGauge::setCursor(px, py);
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::startHold() {
    if (SKingFourGroupKind<RadioGauge>::kHoldClearsOthers) entry.clear();
    entry.activeMhz = kKingDigitSelected;
    // The stamp makes the hold count as a selection change: a group key within the next second
    // moves on to the fraction, a later one picks MHz again.
    entry.stamp = kingClock();
    CGauge::startHold();
    if (this->radio) {
        // Typed digits replace single places of the current frequency, so edit must start as a
        // copy of it. On 110.30 a first 1 changes nothing, and a 3 at the units place then gives
        // 113.30.
        edit = this->radio->activeCopy();
        entry.position = 2;
    }
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::stopHold() {
    // Resets the four group states only; the stamp and the typing position stay until the next
    // hold sets them.
    entry.clear();
    CGauge::stopHold();
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::onIncreaseKey() {
    // The key is released first, so one press steps the frequency once instead of repeating while
    // it is held.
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
    // Stamped after the toggle, which needs the previous time, and also when the toggle was
    // skipped. The second is thus counted from the last press, not from the last change.
    entry.stamp = kingClock();
}

template <class RadioGauge>
void CKingFourGroupHead<RadioGauge>::onDigitKey() {
    const int digit = kingTypedDigit();
    // Anything but 0 to 9 is dropped before it can reach edit or move the position.
    if (digit < 0 || digit > 9) return;
    entry.type(edit, digit, true);
    // The radio is tuned after every digit, not after a full entry, so it passes through the
    // frequencies in between: 110.30, 113.30, 113.40, 113.45.
    if (this->radio) SKingFourGroupKind<RadioGauge>::tune(*this->radio, edit);
}

// The member definitions live in this source file, so both bases are instantiated here for the
// derived heads to link. A further base would need its own SKingFourGroupKind and a line here.
template class CKingFourGroupHead<CNavRadioGauge>;
template class CKingFourGroupHead<CCommRadioGauge>;

// The name, help lines and signature are taken from the class's own record, because classInfo
// answers the base's.
void CBasicKingNavRadioGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBasicKingNavRadioGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBasicKingNavRadioGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

void CBasicKingCommRadioGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBasicKingCommRadioGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBasicKingCommRadioGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

// ---- CComplexKingNavRadioGauge ----

CComplexKingNavRadioGauge::CComplexKingNavRadioGauge() { bindKeys(); }

// The receiver pointer is shared with the original, since it belongs to the vehicle. The standby
// states are left at normal because this head does not draw them, and the typing position and edit
// start from their defaults.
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
    // The index in this table is the EPlace value, so both must keep the same order: "frq_" stands
    // at 3, which is kFrequency. A tag moved here alone would send its place to another readout.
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
    // The signature is checked before the cast, and a refused radio leaves both pointers null, so
    // a plain nav radio is never tuned from this head. The two are set together and name the same
    // receiver.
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
    // Labels sit one row below their values: the digit height plus one pixel, so 10 down for
    // digits 9 high.
    const int h = kingFontHeight(digits) + 1;
    // Each place with the draw offset; text off any screen is left out.
    auto at = [this](int place, std::int64_t dx, std::int64_t dy, std::int32_t& sx, std::int32_t& sy) {
        return gaugeScreenPoint(std::int64_t{placeX[place]} + drawOffsetX + dx,
                                std::int64_t{placeY[place]} + drawOffsetY + dy, sx, sy);
    };
    std::int32_t sx = 0, sy = 0;
    // The point is valid only when the call succeeds, so every text is guarded by its own. Sharing
    // sx and sy is fine because each call sets them anew.
    if (at(kFrequency, 10, h, sx, sy)) drawKingLabel(labels, sx, sy, "FRQ");
    if (rnavRadio) {
        StringSB text;
        rnavRadio->distanceText(text);
        if (at(kDistance, 0, 0, sx, sy)) drawKingValue(digits, sx, sy, text.text());
        if (at(kDistance, 5, h, sx, sy)) drawKingLabel(labels, sx, sy, "NM");
        rnavRadio->groundSpeedText(text);
        if (at(kGroundSpeed, 0, 0, sx, sy)) drawKingValue(digits, sx, sy, text.text());
        // The offset is where the label ends, not where it begins: with the value at x 60, "KT"
        // ends at 72.
        if (at(kGroundSpeed, 12, h, sx, sy)) drawKingLabelRight(labels, sx, sy, "KT");
        rnavRadio->timeText(text);
        if (at(kTime, 0, 0, sx, sy)) drawKingValue(digits, sx, sy, text.text());
        if (at(kTime, 10, h, sx, sy)) drawKingLabelRight(labels, sx, sy, "MIN");
    }
    // The mode, use and display readouts are fixed texts; they need an active radio but take
    // nothing from it.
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
        // Lights one group and resets the other, so moving from MHz to the fraction never leaves
        // both bright.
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
    // The fraction state is not touched here; stopHold has normally reset it at the end of the
    // hold before.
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
    // Unlike the basic nav head, this one toggles only with an active radio. The stamp below is
    // renewed either way.
    if (activeRadio()) entry.toggle(false);
    entry.stamp = kingClock();
}

void CComplexKingNavRadioGauge::onDigitKey() {
    const int digit = kingTypedDigit();
    if (digit < 0 || digit > 9) return;
    entry.type(edit, digit, false);
    // Tunes through radio, not activeRadio(), so the digits go to the connected receiver without
    // the check the group and step keys make.
    if (radio) radio->setFrequency(CNavFreq(edit), 0);
}

void CComplexKingNavRadioGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CComplexKingNavRadioGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CComplexKingNavRadioGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }
