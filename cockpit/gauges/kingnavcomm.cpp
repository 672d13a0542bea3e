/*
 * Draws the KX 155's display and turns mouse and key input into calls on the radio that update()
 * finds. A press picks an area from those the current mode shows, drags step the knobs or time a
 * long hold, and the release works the push buttons; a hold that has acted clears pressedArea so
 * the release does nothing more. The digit states in groups are shared: the cursor lights a group
 * for one drawing, while the keys select one that stays until the focus timer runs out. Typed
 * digits build up in entry and are tuned one by one.
 */
#include "cockpit/gauges/kingnavcomm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/framestep.h"
#include "core/input/controls.h"
#include "core/radio/kx155radio.h"
#include "core/radio/navindication.h"
#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "support/tag.h"

namespace {

// Numbers of the click areas. 12 is the nav display button, 13 the comm flip-flop, and 15 and 16
// are the comm and nav volume knobs; 1 to 8 and 17 to 21 are digits on the display.
constexpr int kKx155CommKnob = 9;
constexpr int kKx155NavKnob = 10;
constexpr int kKx155Chan = 11;
constexpr int kKx155NavFlip = 14;

std::uint8_t& kx155Group(std::uint8_t (&groups)[kKx155GroupCount], int group) { return groups[group]; }

// Whole degrees of a bearing in radians as "%03d"; a bearing that is no number keeps the dashes.
void kx155BearingText(double radians, char (&text)[8]) {
    const double degrees = radians * (180.0 / M_PI);
    // Written as a negated range so that a NaN, which fails every comparison, leaves the text as
    // it was too. The cast cuts towards zero: pi/2 gives 090, and -0.4 degrees gives 000.
    if (!(degrees > -1.0 && degrees < 1000.0)) return;
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(degrees));
}

}  // namespace

CBKNavCommKX155Gauge::CBKNavCommKX155Gauge() : CKingAreaHead(21) { bindKeys(); }

// The knob accumulator, entry position and press time are not taken over and start at 0. The radio
// pointer is copied as it stands, and the next update() looks it up again.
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

// Ties each key tag to its handler on this head, with one binding for the digit keys. Both
// constructors call it.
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

// Takes only the radio link here; every other tag goes to the base head.
int CBKNavCommKX155Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

// Looks the radio up afresh each time, so the pointer follows changes in the vehicle. A radio with
// another signature or class counts as none, and with a null radio the mouse methods and most of
// the drawing return early.
void CBKNavCommKX155Gauge::update() {
    CGauge::update();
    CRadio* found = link.find(vehicle);
    char signature[5] = {};
    if (found) found->classSignature(signature);
    radio = found && std::strcmp(signature, "kx15") == 0 ? dynamic_cast<CBKNavCommKX155Radio*>(found) : nullptr;
}

bool CBKNavCommKX155Gauge::activeRadio() const { return radio && radio->isActive(); }

// Counts on the enum keeping the eight frequency groups together at its start; the course and
// timer groups keep their states.
void CBKNavCommKX155Gauge::clearFrequencyGroups() {
    for (int group = kKx155CommActiveMHz; group <= kKx155NavStandbyKHz; ++group) groups[group] = kKingDigitNormal;
}

// Right-aligns the text so that it ends 5 pixels left of the given edge. The width is summed
// character by character with kingAdvance().
void CBKNavCommKX155Gauge::drawFrequency(const CFreq& frequency, int right, int y, int mhzGroup, int khzGroup) {
    char text[16];
    kingFrequencyText(frequency, text);
    // Three whole digits, the point and two fraction digits: the last six characters.
    const std::size_t length = std::strlen(text);
    const char* shown = length > 6 ? text + length - 6 : text;
    CBitFont* digits = kingDigitFont();
    int width = 0;
    for (const char* c = shown; *c; ++c) width += kingAdvance(digits, *c);
    // The two states go in by reference, so this drawing also puts a lit group back to normal.
    drawKingFrequency(digits, right - 5 - width, y, shown, groups[mhzGroup], groups[khzGroup]);
}

void CBKNavCommKX155Gauge::drawNeedles() {
    // The keyboard focus runs out here, 5 seconds (0x50000 / 65536) after the last key. This comes
    // before the radio test, so the hold ends even when no radio is found.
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
    // Flips the phase each time more than 1/8 s has gone by. It blinks the field that is being
    // programmed.
    if (blinkTimer > 8192) {
        blinkTimer = 0;
        blinkPhase ^= 1;
    }
    // Drawn before the inactive return, so that buttons and knobs still appear, unlit, when the
    // radio is off.
    for (int n : {13, 11, 15, 14, 12, 16}) drawArea(n, active ? 1 : 0);
    if (!active) return;
    // The sum is made in 64 bits, so a far-off position can't overflow before kingPlace() brings
    // it back to int.
    const int x0 = kingPlace(std::int64_t{x} + drawOffsetX);
    const int y0 = kingPlace(std::int64_t{y} + drawOffsetY);
    // With the default sizes this is (2 + 223) / 4 = 56: comm active ends at 56, comm standby at
    // 112, nav active at 168, and the right nav window at 223.
    const int quarter = (displayLeft + displayWidth) / 4;
    const int line = y0 + displayTop + 2;
    CBitFont* digits = kingDigitFont();
    CBitFont* tiny = kingLabelFont();
    const std::int32_t commMode = radio->commMode();
    const std::uint32_t programming = radio->programmingFlags();
    const std::uint32_t flags = radio->displayFlags();
    // The channel is steady in channel mode, and in programming mode too while the other field is
    // being set. It blinks only while it is itself the field being programmed.
    const bool channelShown = commMode == CBKNavCommKX155Radio::kCommChannel ||
                              (commMode == CBKNavCommKX155Radio::kCommProgramming &&
                               (!(programming & CBKNavCommKX155Radio::kChannelField) || blinkPhase));
    if (commMode == CBKNavCommKX155Radio::kCommFrequencies) {
        drawFrequency(radio->commActive(), x0 + quarter, line, kKx155CommActiveMHz, kKx155CommActiveKHz);
    } else if (channelShown && digits) {
        char text[8];
        // Channels are stored from 0 and shown from 1, so channel 0 reads 01.
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(radio->channel() % 100) + 1);
        const int width = digits->textWidth(text);
        // Both digits follow the comm active kHz group, since area 2 lies over the channel as
        // well. They are copies, so a lit group is put back only by the loop at the end.
        std::uint8_t states[2] = {groups[kKx155CommActiveKHz], groups[kKx155CommActiveKHz]};
        drawKingDigits(digits, x0 + quarter - 5 - width, line, text, states, 2);
    }
    if (tiny) {
        CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
        if (flags & CBKNavCommKX155Radio::kTransmit) tiny->drawTextLeft(x0 + quarter + 8, y0 + displayTop, -2, -1, "T");
        if (flags & CBKNavCommKX155Radio::kReceive)
            tiny->drawTextLeft(x0 + quarter + 8, y0 + displayTop + 6, -2, -1, "R");
    }
    // Outside frequency mode this window shows the frequency stored for the channel, blinking
    // while that is the field being programmed.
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
            // The standby frequency gives way while the timer is being set up; mouseDown() leaves
            // out its two areas at the same time.
            if (!(flags & CBKNavCommKX155Radio::kTimerSetUp))
                drawFrequency(radio->navFrequency(1), navRight, line, kKx155NavStandbyMHz, kKx155NavStandbyKHz);
            break;
        case CBKNavCommKX155Radio::kNavDeviation: {
            char text[8];
            std::snprintf(text, sizeof text, "%03d", static_cast<int>(radio->course() % 1000));
            const int width = digits ? digits->textWidth(text) : 0;
            // Passes three neighbouring states, one per digit, and so counts on the enum order
            // hundreds, tens, units.
            drawKingDigits(digits, (navLeft + navRight - width) / 2, line, text, &groups[kKx155CourseHundreds], 3);
            // OBS is steady normally and blinks while the course is being set with the knob.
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
            // The dashes stay when there is no usable signal or when a localizer is tuned, which
            // gives no bearing.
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
            // Minutes and seconds below an hour, hours and minutes from then on: 125 s shows 02:05
            // and 3725 s shows 01:02. Hours stop at 99.
            const int first = seconds >= 3600 ? std::min(seconds / 3600, 99) : seconds / 60;
            const int second = seconds >= 3600 ? seconds / 60 % 60 : seconds % 60;
            char text[8];
            std::snprintf(text, sizeof text, "%02d:%02d", first % 100, second % 100);
            const int width = digits ? digits->textWidth(text) : 0;
            // Five characters, three states: each pair of digits shares its group and the colon is
            // never highlighted.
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
    // A lit group lasts one drawing, and setCursor() lights it again while the pointer is over it.
    // This loop also reaches the groups drawn through copies or not drawn at all; selected groups
    // stay.
    for (std::uint8_t& state : groups)
        if (state == kKingDigitLit) state = kKingDigitNormal;
}

// Without a radio or vehicle the default indication is returned. An inactive radio passes a null
// station, so nothing is received from it.
SNavIndication CBKNavCommKX155Gauge::navIndication() const {
    SNavIndication out;
    if (!radio || !vehicle) return out;
    computeNavIndication(*vehicle, radio->isActive() ? radio->tunedStation() : nullptr, radio->ilsLocalizer(),
                         radio->glideSlopeSource(), radio->course(), out);
    return out;
}

// Needs a radio: only drawNeedles() calls it, after its own null test.
void CBKNavCommKX155Gauge::drawDeviation(const SNavIndication& shown, int x0, int y0) {
    CBitFont* tiny = kingLabelFont();
    const int line = y0 + displayTop + 2;
    const int navLeft = x0 + 3 * ((displayLeft + displayWidth) / 4);
    const int navRight = x0 + displayWidth;
    const int scaleLine = y0 + displayTop + 18;
    if (!tiny) return;
    CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    // Without a usable signal there is no deviation, so the method ends before the scale and
    // needle.
    if (shown.lateralFlag != 0) {
        tiny->drawTextRight(navLeft - 5, y0 + displayTop + 15, -2, -1, "FLAG");
        tiny->drawTextRight(navRight - 10, scaleLine, -2, -1, "------");
        return;
    }
    const bool localizer = radio->isTunedToLocalizer();
    if (localizer) tiny->drawTextCentered(navLeft + 5, navRight - 5, line, -2, -1, "LOC");
    const char* scale = localizer ? "------><------" : "------^------";
    // With the default width and x0 at 0 this is (223 + 127) / 2 = 175. Doubling x0 in 64 bits
    // avoids an overflow.
    const std::int64_t centre = (2 * std::int64_t{x0} + displayWidth + 127) / 2;
    const int half = tiny->textWidth(scale) / 2;
    tiny->drawTextCenteredAt(kingPlace(centre), scaleLine, -2, -1, scale);
    // Drawn 3 pixels left of the scale, and left out when the indication is neither to nor from.
    if (shown.toFrom == navstate::kTo || shown.toFrom == navstate::kFrom)
        tiny->drawTextRight(kingPlace(centre - half - 3), scaleLine, -2, -1,
                            shown.toFrom == navstate::kTo ? "TO" : "FR");
    // A deviation past full scale, or none at all, keeps the needle on the scale.
    const double deviation =
        std::isfinite(shown.lateralDeviation) ? std::clamp(shown.lateralDeviation, -1.0, 1.0) : 0.0;
    // A positive deviation moves the needle left: with centre 175, half width 30 and deviation 0.5
    // it stands at 160.
    const int needle = kingPlace(static_cast<std::int64_t>(static_cast<double>(centre) - half * deviation));
    CDrawSurface screen;
    CDrawSurface::setColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    screen.vLine(needle, scaleLine, y0 + displayHeight - 2);
}

int CBKNavCommKX155Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!radio) return 0;
    // Also shortens the wait of the channel button, which shares the accumulator: from 65535 to
    // its limit of 131072 is about one second.
    knobAccumulator = kKnobStart;
    const std::uint32_t flags = radio->displayFlags();
    const std::int32_t navMode = radio->navMode();
    // Holds just the areas that the current mode shows, so a digit that isn't on the display can't
    // be pressed. The longest list is 17, which fits in the 21 places.
    std::uint8_t order[21];
    int count = 0;
    for (int n : {1, 2}) order[count++] = static_cast<std::uint8_t>(n);
    if (!(flags & CBKNavCommKX155Radio::kCommStandbyHidden)) order[count++] = 3, order[count++] = 4;
    for (int n : {5, 6, 9, 10, 11, 12, 13, 14, 15, 16}) order[count++] = static_cast<std::uint8_t>(n);
    // Setting up the timer comes before the nav mode: in any mode but the timer's, the right
    // window then has no digits to press.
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
    // Used only to time the hold of the nav flip-flop button.
    pressTimeMs = static_cast<std::int32_t>(kingHeadsNowMs());
    if (target) *target = this;
    return 1;
}

// Called again and again while a button is down. With the pointer off the pressed area nothing
// accumulates, so a knob pauses there and goes on when the pointer returns.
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
        // From channel or programming mode the first drag goes straight back to the frequencies.
        // Clearing pressedArea stops further drags and keeps the release from toggling the display
        // again.
        if (commMode != CBKNavCommKX155Radio::kCommFrequencies) {
            radio->setCommMode(CBKNavCommKX155Radio::kCommFrequencies);
            pressedArea = nullptr;
            return 0;
        }
        knobAccumulator = kingHeadsAddStep(knobAccumulator);
        // With a step of 4096 the seventeenth drag passes the limit: 65535 + 17 * 4096 = 135167. A
        // shorter press is left to mouseUp().
        if (knobAccumulator <= kChannelHold) return 1;
        radio->setCommMode(CBKNavCommKX155Radio::kCommProgramming);
        // One field is programmed at a time, so setting the channel bit clears the frequency bit.
        radio->setProgrammingFlags((programming | CBKNavCommKX155Radio::kChannelField) &
                                   ~CBKNavCommKX155Radio::kFrequencyField);
        pressedArea = nullptr;
        return 0;
    }
    if (held == kKx155NavFlip) {
        // The press time is read back as unsigned, so a clock past 2147483647 ms still gives the
        // right difference.
        const auto since = static_cast<std::int64_t>(kingHeadsNowMs()) - static_cast<std::uint32_t>(pressTimeMs);
        // Two seconds work the timer and use up the press. While the timer is being set up the
        // hold does nothing, and the release flips as usual.
        if (since >= kTimerHoldMs && !(radio->displayFlags() & CBKNavCommKX155Radio::kTimerSetUp)) {
            radio->timerAction();
            pressedArea = nullptr;
            return 0;
        }
        return 1;
    }
    // Steps on every drag without the accumulator, so the speed follows the frame rate. The right
    // button wins when both are down.
    if (held == 15 || held == 16) {
        if (right) held == 15 ? radio->commVolumeUp() : radio->navVolumeUp();
        if (left && !right) held == 15 ? radio->commVolumeDown() : radio->navVolumeDown();
        return 1;
    }
    // These two act on release only.
    if (held == 12 || held == 13) return 1;
    knobAccumulator = kingHeadsAddStep(knobAccumulator);
    // The first drag passes at once with 65535 in the accumulator. After the reset to 0, steps of
    // 4096 need six drags, since five only reach 20480.
    if (knobAccumulator <= kKnobRepeat) return 1;
    knobAccumulator = 0;
    if (!right && !left) return 1;
    const bool up = right;
    const std::uint32_t flags = radio->displayFlags();
    switch (held) {
        case 1:
            // Works only while the window shows a frequency; in the channel modes the same place
            // shows the channel number.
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
            // 1 steps the standby frequency and 2 the one stored for the channel. With -1 the
            // digits are on view but can't be changed.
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
            // The knob's two buttons aren't up and down here: right steps the kHz up and left
            // steps the MHz up. With the standby hidden they work on the active frequency.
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
            // Setting the course comes first, then setting up the timer, where the right button
            // steps the second pair and the left the first, both upwards. Otherwise the knob tunes
            // the standby frequency if it is shown, else the active one.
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
        // mouseDown() offers areas 17 to 21 only in the mode that shows them, so the mode isn't
        // tested again here.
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

// Goes by the area that was pressed, wherever the pointer is now, and reads it before the base's
// mouseUp() runs. A hold that has already acted left pressedArea null, so no button matches.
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

// A double click pulls or pushes a knob: the comm knob and the two volume knobs switch their pull,
// and the nav knob switches course setting.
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
    // The first area under the pointer wins. Only a normal group becomes lit, so pointing at a
    // group selected by key doesn't undo the selection.
    for (const auto& each : tested) {
        if (!area(each.area)->contains(px, py)) continue;
        std::uint8_t& state = groups[each.group];
        // While programming, only the field being set may light up. The other goes back to normal
        // and the search continues as if its area weren't there.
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
    // Each row holds the digits of one nav mode: 0 the standby frequency, 1 the course, 4 the
    // timer. The other modes have no digits to point at, and -1 skips the loop.
    const int row = navMode == 0 ? 0 : navMode == 1 ? 1 : navMode == 4 ? 2 : -1;
    for (int i = 0; row >= 0 && i < 3; ++i) {
        const auto& each = byMode[row][i];
        // Area 0 fills up the rows that have only two areas.
        if (!each.area || !area(each.area)->contains(px, py)) continue;
        if (groups[each.group] == kKingDigitNormal) groups[each.group] = kKingDigitLit;
        return area(each.area)->setCursor(this);
    }
    return CGauge::setCursor(px, py);
}

// Keyboard focus begins with the nav active MHz selected, so the increase and decrease keys have
// something to step at once.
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

// Clearing first matters: the group key handler toggles between MHz and kHz, and from a cleared
// state it lands on MHz.
void CBKNavCommKX155Gauge::receiveNotice(int code) {
    clearFrequencyGroups();
    entryPosition = 0;
    if (!radio) return;
    if (static_cast<std::uint32_t>(code) == makeTag("anav")) {
        // Starting from the tuned frequency keeps the digits not yet typed: on 118.00, typing 1
        // and then 2 makes the entry 128.00. Position 2 is the hundreds.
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
    // Repeated presses go MHz, kHz, MHz; with neither selected the first press takes MHz.
    if (kx155Group(groups, mhz) == kKingDigitSelected) {
        groups[mhz] = kKingDigitNormal;
        groups[khz] = kKingDigitSelected;
    } else {
        if (groups[khz] == kKingDigitSelected) groups[khz] = kKingDigitNormal;
        groups[mhz] = kKingDigitSelected;
    }
    // The other half's four groups follow one another in the enum, from 0 for comm and from 4 for
    // nav.
    for (int group = otherFirst; group < otherFirst + 4; ++group) groups[group] = kKingDigitNormal;
}

}  // namespace

void CBKNavCommKX155Gauge::onNavGroupKey() {
    releaseKingKey(*this, makeTag("anav"));
    // Restarted before the radio is tested, so a key keeps the focus alive even when the radio is
    // off.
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

// Needs a radio, which both callers have tested. The course and timer groups have no step here and
// fall through to the default.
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
// The order in which the keys look for a selection, nav before comm; the first selected group is
// the only one stepped.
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

// Writes the digit at the entry position, then moves right: 2, 1 and 0 are the hundreds, tens and
// units of MHz, -1 and -2 the two places after the point, and then back to 2.
void CBKNavCommKX155Gauge::typeDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    entry.setDigit(entryPosition, static_cast<std::uint32_t>(digit));
    --entryPosition;
    if (entryPosition < -2) entryPosition = 2;
    // Read before the selection moves below. With nothing selected the digit goes to the nav side.
    const bool comm =
        groups[kKx155CommActiveMHz] == kKingDigitSelected || groups[kKx155CommActiveKHz] == kKingDigitSelected;
    const int mhz = comm ? kKx155CommActiveMHz : kKx155NavActiveMHz;
    const int khz = comm ? kKx155CommActiveKHz : kKx155NavActiveKHz;
    const bool anyKHz =
        groups[kKx155CommActiveKHz] == kKingDigitSelected || groups[kKx155NavActiveKHz] == kKingDigitSelected;
    const bool anyMHz =
        groups[kKx155CommActiveMHz] == kKingDigitSelected || groups[kKx155NavActiveMHz] == kKingDigitSelected;
    // The selection follows the next digit: the third one typed takes the position to -1, so MHz
    // gives way to kHz, and the wrap to 2 takes it back.
    if (entryPosition < 0 && !anyKHz && groups[mhz] == kKingDigitSelected) {
        groups[mhz] = kKingDigitNormal;
        groups[khz] = kKingDigitSelected;
    } else if (entryPosition >= 0 && !anyMHz && groups[khz] == kKingDigitSelected) {
        groups[khz] = kKingDigitNormal;
        groups[mhz] = kKingDigitSelected;
    }
    // The entry and selection have moved by now even without a radio; only the tuning needs one.
    // Each digit tunes at once, without waiting for all five.
    if (!radio) return;
    if (comm)
        radio->commTune(entry, 0, -1);
    else
        radio->navSetFrequency(entry, 0);
}
