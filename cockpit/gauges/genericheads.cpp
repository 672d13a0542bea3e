/*
 * Runs the comm and nav radio heads, which show an active and a standby frequency, each split into
 * a whole MHz and a fraction group. The shared base reads the click areas, turns mouse drags and
 * held keys into steps or digits, and draws the text; the two classes at the end supply the
 * frequencies and tune the radio. Frequency 0 is the active one and 1 the standby. The first four
 * areas and the group flags share one order: active whole, active fraction, standby whole, standby
 * fraction. Drawing also runs the key entry's timer, so an entry times out only while the gauge is
 * drawn.
 */
#include "cockpit/gauges/genericheads.h"

#include <algorithm>
#include <cstdio>

#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/input/mouse.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "engine/bitfont.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

// Both records name the bitmap gauge as parent, so the radio base class in between does not appear
// in the record chain.
const SClassInfo CGenericCommRadioGauge::classRecord("CGenericCommRadioGauge", makeTag("comr"),
                                                     &newObject<CGenericCommRadioGauge>, &CBitmapGauge::classRecord,
                                                     0);
const SClassInfo CGenericNavRadioGauge::classRecord("CGenericNavRadioGauge", makeTag("navr"),
                                                    &newObject<CGenericNavRadioGauge>, &CBitmapGauge::classRecord, 0);

namespace {

// Area rectangles come from the panel file; kept within this reach, their sums with the gauge's
// place stay far inside the integer range.
constexpr std::int32_t kGenericHeadReach = 1 << 20;

// Works on edges and offsets alike: a left edge of 5000000 becomes 1048576, and the sum of an edge
// and an offset stays within 2097152 either way.
void clampGenericHeadArea(CClickArea& area) {
    for (std::int32_t* v : {&area.left, &area.top, &area.right, &area.bottom, &area.offsetX, &area.offsetY})
        *v = std::clamp(*v, -kGenericHeadReach, kGenericHeadReach);
}

struct SGenericHeadColour {
    int red, green, blue;
};
// Amber is the plain text, bright marks a group under the pointer or chosen by key, and dim is for
// a standby frequency when the panel asks for it.
constexpr SGenericHeadColour kGenericHeadAmber{215, 90, 0};
constexpr SGenericHeadColour kGenericHeadBright{255, 127, 52};
constexpr SGenericHeadColour kGenericHeadDim{180, 64, 0};

// Gives null for a target that is not a radio head. The key functions below then do nothing but
// still return 1.
CGenericRadioGauge* genericHeadOf(CEventHandler* target) { return dynamic_cast<CGenericRadioGauge*>(target); }

int genericHeadToggleKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CGenericRadioGauge* head = genericHeadOf(target)) head->toggleSelectedGroup();
    return 1;
}
int genericHeadIncreaseKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CGenericRadioGauge* head = genericHeadOf(target)) head->increaseSelected();
    return 1;
}
int genericHeadDecreaseKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CGenericRadioGauge* head = genericHeadOf(target)) head->decreaseSelected();
    return 1;
}
// The key function receives no character, so enterDigit() looks up the typed one in the current
// control event.
int genericHeadDigitKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CGenericRadioGauge* head = genericHeadOf(target)) head->enterDigit();
    return 1;
}

constexpr std::uint32_t kGenericHeadIncreaseKey = makeTag("ival");
constexpr std::uint32_t kGenericHeadDecreaseKey = makeTag("dval");
constexpr std::uint32_t kGenericHeadDigitKey = makeTag("1234");

}  // namespace

// ---- CGenericRadioGauge ----

CGenericRadioGauge::CGenericRadioGauge(std::uint32_t groupKey, std::int32_t repeatThreshold)
    : groupKey_(groupKey), repeatThreshold_(repeatThreshold) {
    bindHoldKeys();
}

// The press pointers are not copied, as they point into the other gauge's areas, and neither are
// the entry's flags and timer. The key bindings are made anew for the copy.
CGenericRadioGauge::CGenericRadioGauge(const CGenericRadioGauge& other)
    : CBitmapGauge(other),
      radioUnit(other.radioUnit),
      repeatTime(other.repeatTime),
      dimStandby(other.dimStandby),
      largeDigits(other.largeDigits),
      groupKey_(other.groupKey_),
      repeatThreshold_(other.repeatThreshold_) {
    std::copy(std::begin(other.radioTag), std::end(other.radioTag), std::begin(radioTag));
    for (int i = 0; i < kAreaCount; ++i) areas[i] = other.areas[i];
    bindHoldKeys();
}

// The toggle key differs between comm and nav heads, while the other three ids are shared. A
// single id stands for the whole class of digit keys.
void CGenericRadioGauge::bindHoldKeys() {
    holdBindings->bind(groupKey_, &genericHeadToggleKey);
    holdBindings->bind(kGenericHeadIncreaseKey, &genericHeadIncreaseKey);
    holdBindings->bind(kGenericHeadDecreaseKey, &genericHeadDecreaseKey);
    holdBindings->bindNewKey(kGenericHeadDigitKey, &genericHeadDigitKey, keyclass::digit);
}

int CGenericRadioGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // Area names are tried before the fixed tags, so a tag that matches an area is read as that
    // area.
    for (CClickArea& each : areas) {
        if (tag != makeTag(each.name)) continue;
        each.readFrom(stream, 1);
        return kHandled;
    }
    switch (tag) {
        case makeTag("bmap"):
        case makeTag("imag"):
        case makeTag("over"):
            return CBitmapGauge::handleTag(tagText, stream);
        case makeTag("ft13"):
            largeDigits = true;
            return kHandled;
        case makeTag("radi"):
            // The order of the two reads is the order in the panel file: the radio's tag, then its
            // unit number.
            tagToString(stream.readCode(), radioTag);
            stream.readInt(radioUnit);
            return kHandled;
        case makeTag("sdim"):
            dimStandby = true;
            return kHandled;
        default:
            // Tags not listed here go straight to CGauge, past the bitmap gauge; another bitmap
            // tag needs its own case above.
            return CGauge::handleTag(tagText, stream);
    }
}

void CGenericRadioGauge::readFinished() {
    CBitmapGauge::readFinished();
    // Done after all tags are read, when the gauge's place is known. The offset is set before the
    // clamp because the clamp covers the offset too.
    for (CClickArea& each : areas) {
        each.setOffset(x, y);
        clampGenericHeadArea(each);
    }
}

void CGenericRadioGauge::findArtFiles(StringList& list) {
    if (!cursorName.isEmpty()) findArtFile(cursorName.text(), list);
    CBitmapGauge::findArtFiles(list);
    for (const CClickArea& each : areas) each.findArtFiles(list);
}

CBitFont* CGenericRadioGauge::digitFont() const { return largeDigits ? uiFontDg13 : uiFontDigi; }

// Drawing needs an active radio, so a radio that is not active leaves the head blank. The mouse
// and the keys ask for radio() alone and work on a bound radio that is not active.
CRadio* CGenericRadioGauge::activeRadio() const {
    CRadio* bound = radio();
    return bound && bound->isActive() ? bound : nullptr;
}

void CGenericRadioGauge::update() {
    CBitmapGauge::update();
    lookUpRadio();
}

// An area without help does not end the search: a later area under the same point may still
// answer, and failing that the gauge's general help is shown.
void CGenericRadioGauge::showHelp(int px, int py) {
    StringSB text;
    for (const CClickArea& each : areas) {
        if (!each.contains(px, py) || !each.showHelp(text)) continue;
        drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
        return;
    }
    CGauge::showHelp(px, py);
}

int CGenericRadioGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (radio()) {
        for (int i = 0; i < kAreaCount; ++i) {
            if (!areas[i].contains(px, py)) continue;
            // The light lasts for one draw, since drawNeedles() clears it; the pointer has to set
            // it again for each frame.
            if (i < kGroupCount) groupFlags[i] = kGroupLit;
            return areas[i].setCursor(this);
        }
    }
    return CGauge::setCursor(px, py);
}

// ---- the keys ----

void CGenericRadioGauge::startHold() {
    // Digits overwrite a copy of the active frequency, so places not yet typed keep their old
    // value. Position 2 is the hundreds of MHz.
    CBitmapGauge::startHold();
    selectOnly(kActiveWhole);
    timer = kEntryTime;
    if (radio()) {
        entryFrequency = headFrequency(0);
        entryPosition = 2;
    }
}

void CGenericRadioGauge::stopHold() {
    CBitmapGauge::stopHold();
    std::fill(std::begin(groupFlags), std::end(groupFlags), kGroupPlain);
}

void CGenericRadioGauge::selectOnly(EGroup group) {
    std::fill(std::begin(groupFlags), std::end(groupFlags), kGroupPlain);
    groupFlags[group] = kGroupSelected;
}

// Steps the first group marked as selected. A group that is just lit by the pointer does not
// count, so hovering does not make the keys act on it.
void CGenericRadioGauge::stepSelected(bool up) {
    if (!radio()) return;
    for (int group = 0; group < kGroupCount; ++group) {
        if (groupFlags[group] != kGroupSelected) continue;
        const int which = group < kStandbyWhole ? 0 : 1;
        if (group == kActiveWhole || group == kStandbyWhole)
            stepWhole(which, up);
        else
            stepFraction(which, up);
        return;
    }
}

void CGenericRadioGauge::increaseSelected() {
    holdBindings->releaseKey(kGenericHeadIncreaseKey);
    timer = kEntryTime;
    stepSelected(true);
}

void CGenericRadioGauge::decreaseSelected() {
    holdBindings->releaseKey(kGenericHeadDecreaseKey);
    timer = kEntryTime;
    stepSelected(false);
}

// Switches between the two halves of the active frequency: whole goes to fraction, and any other
// state goes to whole. The key does not reach the standby groups.
void CGenericRadioGauge::toggleSelectedGroup() {
    holdBindings->releaseKey(groupKey_);
    timer = kEntryTime;
    if (groupFlags[kActiveWhole] == kGroupSelected) {
        groupFlags[kActiveWhole] = kGroupPlain;
        groupFlags[kActiveFraction] = kGroupSelected;
    } else {
        groupFlags[kActiveFraction] = kGroupPlain;
        groupFlags[kActiveWhole] = kGroupSelected;
    }
}

void CGenericRadioGauge::enterDigit() {
    // The time starts again before the key is checked, so a key that carries no digit still
    // prolongs the entry.
    timer = kEntryTime;
    const CControlEvent* event = controlEventManager ? controlEventManager->currentEvent() : nullptr;
    // The character '7' gives 7; a missing event manager or event gives -1 and is turned away
    // below.
    const int digit = event ? event->ch - '0' : -1;
    // Only the digit keys carry a digit; anything else bound to the key id changes nothing.
    if (digit < 0 || digit > 9) return;
    // Positions run 2, 1, 0, -1, -2 and then start again at 2. From 121.50, the keys 1 1 8 3 0
    // give 121.50, 111.50, 118.50, 118.30 and 118.30, and a bound radio is tuned after each key.
    entryFrequency.setDigit(entryPosition, static_cast<std::uint32_t>(digit));
    entryPosition = entryPosition <= -2 ? 2 : entryPosition - 1;
    // The position has already moved on, so the highlight shows where the next digit goes: after
    // the units digit it jumps to the fraction.
    const EGroup group = entryPosition < 0 ? kActiveFraction : kActiveWhole;
    if (groupFlags[group] != kGroupSelected) selectOnly(group);
    if (radio()) tuneEntry();
}

// ---- the mouse ----

void CGenericRadioGauge::checkDoubleClick(CClickArea* pressed) {
    // The times are unsigned, so the difference holds when the clock wraps: a press at 4294967290
    // and one at 10 are 16 ms apart. The last press is kept after a double click, so a quick third
    // press on the same area counts as another.
    const std::uint32_t now = situation ? static_cast<std::uint32_t>(situation->clockMs()) : 0;
    const unsigned limit = situation && situation->mouseDevice ? situation->mouseDevice->doubleClickTime() : 500;
    if (pressed == lastPressedArea && now - lastPressTime <= limit) doubleClick(pressed);
    lastPressedArea = pressed;
    lastPressTime = now;
}

int CGenericRadioGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!radio()) return 0;
    // Above both repeat thresholds, 16384 for comm and 20480 for nav, so the first drag steps at
    // once instead of waiting a full interval.
    repeatTime = 65535;
    // The first area that contains the point takes the press. Nothing is stepped here; the drags
    // that follow do that.
    for (CClickArea& each : areas) {
        if (!each.contains(px, py)) continue;
        checkDoubleClick(&each);
        pressedArea = &each;
        if (target) *target = this;
        return 1;
    }
    return 0;
}

int CGenericRadioGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // With the pointer off the pressed area the steps pause, but the drag still counts as handled,
    // and moving back resumes them.
    if (!pressedArea || !pressedArea->contains(px, py) || !radio()) return 1;
    // Counts the areas from 1, so areas[4] is 5. Number 7 holds the test mode on until the
    // release, and 6, the swap, acts on release only.
    const int n = static_cast<int>(pressedArea - areas) + 1;
    if (n == 7) {
        radio()->setTestMode(1);
        return 1;
    }
    if (n == 6) return 1;
    repeatTime += frameStep;
    if (repeatTime <= repeatThreshold_) return 1;
    repeatTime = 0;
    // Right steps up and left steps down. With both buttons held, right wins.
    const bool right = (buttons & 2) != 0;
    if (!right && !(buttons & 1)) return 1;
    switch (n) {
        case 1:
            stepWhole(0, right);
            break;
        case 2:
            stepFraction(0, right);
            break;
        case 3:
            stepWhole(1, right);
            break;
        case 4:
            stepFraction(1, right);
            break;
        default:  // 'ca05': the right button the fraction up, the left the whole MHz up
            if (right)
                stepFraction(1, true);
            else
                stepWhole(1, true);
            break;
    }
    return 1;
}

int CGenericRadioGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // The area that was pressed decides, not the place of the release: test mode ends even if the
    // pointer has left the area.
    if (pressedArea && radio()) {
        if (pressedArea == &areas[5]) swapFrequencies();
        if (pressedArea == &areas[6]) radio()->setTestMode(0);
    }
    pressedArea = nullptr;
    return 0;
}

// ---- drawing ----

void CGenericRadioGauge::drawFrequency(const CClickArea& where, int which) {
    CBitFont* font = digitFont();
    // An area with no width or no height shows no frequency.
    if (!font || where.left == where.right || where.top == where.bottom) return;
    char text[32];
    // Two decimals are always printed, so 118.3 MHz becomes "118.30".
    std::snprintf(text, sizeof text, "%03.2f", headFrequency(which).toMHz());
    const std::uint8_t wholeFlag = groupFlags[which == 0 ? kActiveWhole : kStandbyWhole];
    const std::uint8_t fractionFlag = groupFlags[which == 0 ? kActiveFraction : kStandbyFraction];
    const SGenericHeadColour plain = which == 1 && dimStandby ? kGenericHeadDim : kGenericHeadAmber;
    // The area's place is clamped and the gauge's is the area's offset: the sum stays in range.
    long long px = static_cast<long long>(where.left) + where.offsetX + drawOffsetX;
    const long long py = static_cast<long long>(where.top) + where.offsetY + drawOffsetY;
    if (py < -kGenericHeadReach * 4LL || py > kGenericHeadReach * 4LL) return;
    bool fraction = false;
    for (const char* c = text; *c; ++c) {
        // Checked again for each character because px grows by the width drawn; it keeps the casts
        // to int below in range.
        if (px < -kGenericHeadReach * 4LL || px > kGenericHeadReach * 4LL) return;
        SGenericHeadColour colour = plain;
        // The point separates the two groups: digits before it follow the whole flag, those after
        // it the fraction flag. The point itself stays amber, even in a dimmed standby frequency.
        if (*c == '.') {
            fraction = true;
            colour = kGenericHeadAmber;
        } else if ((fraction ? fractionFlag : wholeFlag) != kGroupPlain) {
            colour = kGenericHeadBright;
        }
        CBitFont::setTrueColor(colour.red, colour.green, colour.blue);
        px += font->drawChar(static_cast<unsigned char>(*c), static_cast<int>(px), static_cast<int>(py), -2, -1);
    }
}

void CGenericRadioGauge::drawNeedles() {
    if (timer > 0) {
        timer -= frameStep;
        // Reaching 0 ends the entry as well, or a step that divides the 5 s would leave it on.
        if (timer <= 0) {
            timer = 0;
            std::fill(std::begin(groupFlags), std::end(groupFlags), kGroupPlain);
            stopHold();
        }
    }
    if (activeRadio()) {
        // The whole areas give the place of the complete text. The fraction areas, 1 and 3, serve
        // only the pointer and must be laid over the digits by the panel.
        drawFrequency(areas[0], 0);
        drawFrequency(areas[2], 1);
        CClickArea& swap = areas[5];
        if (swap.frameCount() > 0) {
            // The gauge's own place is not clamped as the areas are, so the sum is taken in 64
            // bits and tested before the cast.
            const long long sx = static_cast<long long>(x) + drawOffsetX, sy = static_cast<long long>(y) + drawOffsetY;
            if (sx > -kGenericHeadReach && sx < kGenericHeadReach && sy > -kGenericHeadReach && sy < kGenericHeadReach)
                swap.drawFrame(static_cast<int>(sx), static_cast<int>(sy), 1);
        }
    }
    for (std::uint8_t& flag : groupFlags)
        if (flag == kGroupLit) flag = kGroupPlain;
}

// ---- CGenericCommRadioGauge ----

CGenericCommRadioGauge::CGenericCommRadioGauge() : CGenericRadioGaugeOf(makeTag("acom"), 16384) {}

// Without a bound radio this is a default frequency, so callers need no test of their own.
CFreq CGenericCommRadioGauge::headFrequency(int which) const {
    return boundRadio ? boundRadio->comFrequency(which) : CFreq();
}

// Uses the radio without a null test; enterDigit() calls it only when one is bound. The 0 selects
// the active frequency.
void CGenericCommRadioGauge::tuneEntry() { boundRadio->setFrequency(entryFrequency, 0); }

void CGenericCommRadioGauge::doubleClick(CClickArea* pressed) {
    // Index 4 is the 'ca05' area, whose drags step the standby frequency.
    if (boundRadio && pressed == &areas[4]) boundRadio->toggleStepSize();
}

// ---- CGenericNavRadioGauge ----

CGenericNavRadioGauge::CGenericNavRadioGauge() : CGenericRadioGaugeOf(makeTag("anav"), 20480) {}

CFreq CGenericNavRadioGauge::headFrequency(int which) const {
    return boundRadio ? boundRadio->navFrequency(which) : CFreq();
}

void CGenericNavRadioGauge::tuneEntry() {
    // A frequency out of range is not sent, but the typed digits are kept. Going from 109.50 to
    // 113.50, the second key makes 119.50, above the usual VOR band, and the third brings it back
    // to 113.50.
    if (!boundRadio->isWithinRange(entryFrequency)) return;
    // Needed only as an argument; the head makes no use of the station it may receive.
    CBasicNavaid* station = nullptr;
    boundRadio->tuneActive(CNavFreq(entryFrequency), station);
}
