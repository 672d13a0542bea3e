/*
 * Draws a course deviation indicator and lets the pilot set its course by knob or keys. Tags from
 * the gauge file fill in names and places, readFinished turns them into pictures, and fetchValue
 * finds the radio and whoever answers for the course. Each draw then polls, computes one
 * indication from the radio, and paints flags, needles and compass card from it. The course lives
 * outside the gauge, in the GPS or behind obsMessage; obs is a local copy refreshed by polling, so
 * a poll has to come before anything that shows it. A small group class looks up two gauges of its
 * panel by id.
 */
#include "cockpit/gauges/navigationgauge.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/heldknob.h"
#include "cockpit/gauges/needle.h"
#include "cockpit/gauges/needlegauge.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/math/angles.h"
#include "core/object/registry.h"
#include "ui/gps/kln89gps.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "engine/bitmapmanager.h"
#include "engine/packedbitmap.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CNavigationGauge::classRecord("CNavigationGauge", makeTag("navg"), &newObject<CNavigationGauge>,
                                               &CBitmapGauge::classRecord, 0);
const SClassInfo CNavGaugeGroup::classRecord("CNavGaugeGroup", makeTag("ogrp"), &newObject<CNavGaugeGroup>,
                                             &CGauge::classRecord, 0);

namespace {

constexpr std::int32_t kObsHardwareGauge = 6;

// Null stands for both an unnamed picture and a missing bitmap manager, so users of the result
// test it before drawing or tinting.
CPackedBitmapSet* navFrameSet(const StringSB& name) {
    if (name.isEmpty() || !packedBitmapManager) return nullptr;
    return packedBitmapManager->getBitmapSet(name.text());
}

CPackedBitmap* navPicture(const StringSB& name) {
    if (name.isEmpty() || !packedBitmapManager) return nullptr;
    return packedBitmapManager->getBitmap(name.text());
}

// A picture drawn whole with its corner at a panel point.
void drawNavPicture(const CPackedBitmap* picture, std::int64_t sx, std::int64_t sy) {
    std::int32_t px = 0, py = 0;
    if (!picture || picture->isEmpty() || !gaugeScreenPoint(sx, sy, px, py)) return;
    // The last two arguments are the last column and row, not a size: a picture 4 wide runs from 0
    // to 3.
    picture->drawRegion(px, py, 0, 0, picture->width - 1, picture->height - 1);
}

// Common start of the key handlers: it checks that the target is a navigation gauge and releases
// the key just handled. For any other target it gives null, and the handler reports the key as not
// handled.
CNavigationGauge* navGaugeOf(CEventHandler* target, std::uint32_t keyId) {
    auto* gauge = dynamic_cast<CNavigationGauge*>(target);
    if (gauge) gauge->holdBindings->releaseKey(keyId);
    return gauge;
}

int navObsIncreaseKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    CNavigationGauge* gauge = navGaugeOf(target, makeTag("ival"));
    if (!gauge) return 0;
    gauge->obsIncrease();
    return 1;
}

int navObsDecreaseKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    CNavigationGauge* gauge = navGaugeOf(target, makeTag("dval"));
    if (!gauge) return 0;
    gauge->obsDecrease();
    return 1;
}

int navObsDigitKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    CNavigationGauge* gauge = navGaugeOf(target, makeTag("1234"));
    if (!gauge) return 0;
    const CControlEvent* event = controlEventManager ? controlEventManager->currentEvent() : nullptr;
    // Without a current event the character is 0, which obsDigit drops because it is not a digit.
    gauge->obsDigit(event ? event->ch : 0);
    return 1;
}

}  // namespace

// Maps a deviation to a frame, with 0 at the centre frame and the result cut to the set. With 11
// frames the centre is 5, so 0.5 gives 7.5 and frame 7, -1 gives frame 0 and 2 gives frame 10. An
// empty set gives -1, which the caller must skip.
std::int32_t navNeedleFrame(std::int32_t count, double deviation) {
    if (count <= 0) return -1;
    const std::int32_t last = count - 1, centre = last / 2;
    const double f = centre + centre * deviation;
    // Written as a negated test so that a NaN deviation also lands on frame 0. Both limits are
    // checked before the cast, since converting a NaN or a value too large for the integer is
    // undefined.
    if (!(f > 0.0)) return 0;
    if (f >= last) return last;
    return static_cast<std::int32_t>(f);
}

// ---- the course deviation indicator ----

CNavigationGauge::CNavigationGauge() {
    obsMessage.receiver = this;
    sourceMessage.receiver = this;
    holdBindings->bindSdkKey(makeTag("ival"), &navObsIncreaseKey, 0);
    holdBindings->bindSdkKey(makeTag("dval"), &navObsDecreaseKey, 0);
    // Typed digits: the key set's digit key when it has one, else a key of any digit.
    if (keyManager && keyManager->findKey(makeTag("1234")))
        holdBindings->bind(makeTag("1234"), &navObsDigitKey);
    else
        holdBindings->bindNewKey(makeTag("1234"), &navObsDigitKey, keyclass::digit);
}

CNavigationGauge::~CNavigationGauge() = default;

int CNavigationGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("comp"):
            card = CNeedleGauge::readNeedle(stream);
            return kHandled;
        case makeTag("ctag"):
            tagToString(stream.readCode(), courseTag);
            return kHandled;
        case makeTag("ltag"):
            tagToString(stream.readCode(), localizerTag);
            return kHandled;
        case makeTag("gtag"):
            tagToString(stream.readCode(), glideSlopeTag);
            return kHandled;
        case makeTag("lndl"):
            stream.readString(localizerName);
            stream.readInt(localizerX);
            stream.readInt(localizerY);
            return kHandled;
        case makeTag("gndl"):
            stream.readString(glideSlopeName);
            stream.readInt(glideSlopeX);
            stream.readInt(glideSlopeY);
            return kHandled;
        case makeTag("wtab"):
            stream.readString(warningName);
            return kHandled;
        case makeTag("ttab"):
            stream.readString(toName);
            return kHandled;
        case makeTag("ftab"):
            stream.readString(fromName);
            return kHandled;
        case makeTag("gspl"):
            stream.readInt(glideSlopeFlagX);
            stream.readInt(glideSlopeFlagY);
            return kHandled;
        case makeTag("ntpl"):
            stream.readInt(flagX);
            stream.readInt(flagY);
            return kHandled;
        case makeTag("obs_"):
            // The knob's own data comes first in the stream and the group code follows it. That
            // group addresses the course messages sent later.
            obsKnob.read(stream);
            tagToString(stream.readCode(), obsGroup);
            return kHandled;
        case makeTag("radi"):
            tagToString(stream.readCode(), radioTag);
            stream.readInt(radioUnit);
            return kHandled;
        case makeTag("fcs_"):
            // The flag makes fetchValue ask for the source instead of going straight to the fixed
            // radio of 'radi'.
            sourceFlags |= 1;
            readMessage(&stream, &sourceMessage);
            // Set again after reading, so that the message filled from the stream still reports to
            // this gauge.
            sourceMessage.receiver = this;
            return kHandled;
        case makeTag("bmap"):
        case makeTag("imag"):
        case makeTag("over"):
            // Just these three picture tags go to CBitmapGauge; unknown tags pass it by and go to
            // CGauge.
            return CBitmapGauge::handleTag(tagText, stream);
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CNavigationGauge::readFinished() {
    CBitmapGauge::readFinished();
    // The bits follow the names in the file, not the loaded art. A named set that could not be
    // loaded has its bit set and a null pointer, which is why drawNeedles tests both.
    if (!localizerName.isEmpty()) needleFlags |= kLocalizerNeedle;
    if (!glideSlopeName.isEmpty()) needleFlags |= kGlideSlopeNeedle;
    localizerFrames = navFrameSet(localizerName);
    glideSlopeFrames = navFrameSet(glideSlopeName);
    warningFlag = navPicture(warningName);
    toFlag = navPicture(toName);
    fromFlag = navPicture(fromName);
    if (!obsKnob.name.isEmpty()) {
        obsKnob.art = navFrameSet(obsKnob.name);
        // The file places the knob relative to the gauge, while the mouse tests and drawing use
        // panel coordinates. A knob at 5 on a gauge at 100 moves to 105. A second call without
        // undoing this would shift it again; clone takes care of that.
        obsKnob.moveBy(x, y);
    }
}

// ---- the radio and the course ----

CKLN89GPSRadio* CNavigationGauge::gpsRadio() const { return dynamic_cast<CKLN89GPSRadio*>(radio); }

void CNavigationGauge::fetchValue() {
    obsMessage.setIntValue(0);
    obsMessage.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("obs_")));
    obsMessage.setAddressPart(kAddressHardware, kObsHardwareGauge);
    obsMessage.send(kMessageGetData, makeTag(obsGroup), 0);
    // With nobody answering, obs keeps its earlier value instead of taking the 0 put into the
    // message above.
    if (obsMessage.responder) obs = obsMessage.intValue();
    if (sourceFlags & 1) {
        sourceMessage.sendAction(kMessageGetData);
        if (sourceMessage.responder) {
            // Once the source has been answered its selector decides alone: even if it finds no
            // radio, the fixed one below is not tried.
            radio = findRadioBySelector(vehicle, sourceMessage.intValue());
            return;
        }
    }
    radio = findRadio(vehicle, makeTag(radioTag), 0, radioUnit);
}

int CNavigationGauge::pollValue(int) {
    // Read before the dispatches below, which can overwrite it; the comparison further down is how
    // a change of source is noticed.
    const std::int32_t before = sourceMessage.intValue();
    if (message.responder) message.dispatch(kMessageGetData);
    if (obsMessage.responder) obsMessage.dispatch(kMessageGetData);
    if (sourceMessage.responder) sourceMessage.dispatch(kMessageGetData);
    const std::int32_t selector = sourceMessage.intValue();
    if (selector != before) {
        // Taken before radio is replaced, because gpsRadio looks at the current radio.
        CKLN89GPSRadio* previousGps = gpsRadio();
        CRadio* previous = radio;
        radio = findRadioBySelector(vehicle, selector);
        if (radio != previous && obsMessage.responder) {
            // The course follows the source across a switch between GPS and NAV.
            if (previousGps) {
                obsMessage.setIntValue(previousGps->selectedCourse);
                obs = previousGps->selectedCourse;
                return 1;
            }
            // The other direction: the course polled above, say 90, is handed to the GPS that now
            // takes over.
            if (CKLN89GPSRadio* gps = gpsRadio()) gps->selectedCourse = obsMessage.intValue();
        }
    }
    obs = obsMessage.intValue();
    return 1;
}

// Returns the default indication when there is no radio, no vehicle or an inactive GPS. It also
// writes obs when an active GPS is the source, so it is more than a plain query.
SNavIndication CNavigationGauge::computeIndication() {
    SNavIndication out;
    if (!radio || !vehicle) return out;
    if (CKLN89GPSRadio* gps = gpsRadio()) {
        if (!gps->isActive()) return out;
        // The GPS keeps its own course, which replaces the one polled from obsMessage. This comes
        // before the guidance test, so the card follows the GPS even with no waypoint to steer to.
        obs = gps->selectedCourse;
        if (gps->navigationMode != CKLN89GPSRadio::kNoGuidance &&
            gps->activeWaypoint.kind != CKLN89GPSRadio::kNoWaypoint)
            computeGpsIndication(*vehicle, gps->activeWaypoint.position, gps->legTrueCourse(), obs, 0.0, out);
        return out;
    }
    // A radio that is off passes a null station, but the computation still runs and fills the
    // indication.
    computeNavIndication(*vehicle, radio->isActive() ? radio->tunedStation() : nullptr, radio->ilsLocalizer(),
                         radio->glideSlopeSource(), obs, out);
    return out;
}

// ---- drawing ----

void CNavigationGauge::drawNeedles() {
    // Keyboard entry ends five seconds after the last key, also when the frames add up to it
    // exactly.
    if (timer > 0) {
        timer -= frameStep;
        if (timer <= 0) {
            timer = 0;
            stopHold();
        }
    }
    // Polling may swap the radio and refresh obs, so it has to come before the indication is
    // computed.
    pollValue(0);
    const SNavIndication shown = computeIndication();
    // Added in 64 bits so that extreme positions cannot overflow before gaugeScreenPoint has
    // judged them.
    const std::int64_t gx = std::int64_t{x} + drawOffsetX, gy = std::int64_t{y} + drawOffsetY;

    // At most one flag is shown here. TO and FROM come first; the warning flag needs neither of
    // them and a lateral flag that is set. With no case met the pointer stays null and nothing is
    // drawn.
    const CPackedBitmap* flag = nullptr;
    if (shown.toFrom == navstate::kTo)
        flag = toFlag;
    else if (shown.toFrom == navstate::kFrom)
        flag = fromFlag;
    else if (shown.toFrom == navstate::kNone && shown.lateralFlag != 0)
        flag = warningFlag;
    drawNavPicture(flag, gx + flagX, gy + flagY);
    // The warning picture serves a second time at the glide slope's own place, but not on a gauge
    // without that needle.
    if (shown.glideSlopeHidden != 0 && (needleFlags & kGlideSlopeNeedle))
        drawNavPicture(warningFlag, gx + glideSlopeFlagX, gy + glideSlopeFlagY);

    const struct {
        std::int32_t bit;
        const CPackedBitmapSet* frames;
        std::int32_t dx, dy;
        double deviation;
    } needles[] = {{kLocalizerNeedle, localizerFrames, localizerX, localizerY, shown.lateralDeviation},
                   {kGlideSlopeNeedle, glideSlopeFrames, glideSlopeX, glideSlopeY, shown.glideSlopeDeviation}};
    for (const auto& n : needles) {
        if (!(needleFlags & n.bit) || !n.frames) continue;
        const std::int32_t f = navNeedleFrame(n.frames->count, n.deviation);
        std::int32_t px = 0, py = 0;
        if (f < 0 || !gaugeScreenPoint(gx + n.dx, gy + n.dy, px, py)) continue;
        n.frames->frames[f].drawRegion(px, py, 0, 0, width, height);
    }

    std::int32_t cx = 0, cy = 0;
    if (card && gaugeScreenPoint(gx + centreX, gy + centreY, cx, cy)) {
        // Set at each draw because the gauge's setBrightness does not pass its level on to the
        // card.
        card->setBrightness(getBrightness());
        card->draw(cx, cy, obs);
    }
}

void CNavigationGauge::drawOverlay() {
    CBitmapGauge::drawOverlay();
    // Drawn after the base overlay, so the knob lies on top. Its place already includes x and y
    // from readFinished, which leaves just the draw offsets to add.
    obsKnob.draw(drawOffsetX, drawOffsetY);
}

// ---- the knob ----

int CNavigationGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!obsKnob.contains(px, py)) return 0;
    pressHeldKnob(knobRepeat, knobHold);
    // Naming this gauge as the target sends the drags that follow to it, and those do the turning;
    // the press itself turns nothing.
    if (target) *target = this;
    return 1;
}

int CNavigationGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // Sliding off the knob pauses the turning but still returns 1, so turning can go on when the
    // pointer comes back.
    if (!obsKnob.contains(px, py)) return 1;
    // A step of 0 means no turn is due yet. Button bit 2 turns up and any other button turns down.
    if (const std::int32_t step = heldKnobStep(knobRepeat, knobHold)) turnObs((buttons & 2) != 0, step);
    return 1;
}

void CNavigationGauge::sendObsCommand(bool up, std::int32_t times) {
    if (!obsMessage.responder) return;
    obsMessage.action = makeTag(up ? "incr" : "decr");
    // The command carries a direction and no amount, so a step of 6 goes out as six messages.
    for (std::int32_t i = 0; i < times; ++i) obsMessage.sendDirect(kMessageSetData, makeTag(obsGroup), 0);
}

// A GPS course turned across north keeps what is left of the step: 355 + 6 is 1.
void CNavigationGauge::turnObs(bool up, std::int32_t step) {
    // A GPS has its course written directly; for other sources the responder is told to step.
    // Neither way touches obs, which picks up the new course at the next draw.
    if (CKLN89GPSRadio* gps = gpsRadio())
        gps->selectedCourse = wrap360i(gps->selectedCourse + (up ? step : -step));
    else
        sendObsCommand(up, step);
    if (obsKnob.art) obsKnob.turn(up);
}

int CNavigationGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (!obsKnob.contains(px, py)) return 0;
    CBitmapGauge::setCursor(px, py);
    return 1;
}

// ---- keys ----

void CNavigationGauge::startHold() {
    CBitmapGauge::startHold();
    timer = kKeyTimeout;
    // Typing starts from the present course, held to three digits, so a place not yet typed keeps
    // its old digit.
    digits.setMHz(std::clamp(obsMessage.intValue(), 0, 999));
    digitPosition = 2;
}

void CNavigationGauge::obsIncrease() {
    timer = kKeyTimeout;
    // A key press counts as three single steps and restarts the entry timer.
    sendObsCommand(true, 3);
    if (obsKnob.art) obsKnob.turn(true);
}

void CNavigationGauge::obsDecrease() {
    timer = kKeyTimeout;
    sendObsCommand(false, 3);
    if (obsKnob.art) obsKnob.turn(false);
}

void CNavigationGauge::obsDigit(char typed) {
    // Other characters are ignored and do not restart the timer.
    if (typed < '0' || typed > '9') return;
    timer = kKeyTimeout;
    digits.setDigit(digitPosition, static_cast<std::uint32_t>(typed - '0'));
    // Positions run 2, 1, 0 and then 2 again, so a fourth digit overwrites the first.
    digitPosition = digitPosition == 0 ? 2 : digitPosition - 1;
    if (!obsMessage.responder) return;
    // The message is shared with sendObsCommand, which leaves 'incr' or 'decr' in it. Clearing the
    // action marks this one as a plain value. It is sent after each digit, so a half typed course
    // already takes effect.
    obsMessage.action = 0;
    obsMessage.setIntValue(static_cast<std::int32_t>(digits.whole % 1000));
    obsMessage.sendDirect(kMessageSetData, makeTag(obsGroup), 0);
}

// ---- help, art, place and copies ----

void CNavigationGauge::showHelp(std::int32_t, std::int32_t) {
    // Computed before the line is formatted, because with a GPS this call also refreshes the obs
    // printed below.
    const SNavIndication shown = computeIndication();
    const char* state = shown.toFrom == navstate::kFrom ? "FR" : shown.toFrom == navstate::kTo ? "TO" : "OFF";
    char line[80];
    // The size limit cuts a long translation short instead of running past the buffer.
    std::snprintf(line, sizeof line, "%d%c [%s] (%s)", obs, static_cast<char>(175), state, translateText("OBS"));
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CNavigationGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    // The knob moves by the difference, from 100 to 130 by 30, so this must come before the base
    // call changes x and y; afterwards the difference would be 0.
    obsKnob.moveBy(std::int64_t{newX} - x, std::int64_t{newY} - y);
    CBitmapGauge::setPosition(newX, newY);
}

void CNavigationGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // Read back after the base call, so needles and flags get the brightness the gauge now
    // reports.
    const float tint = getBrightness();
    for (CPackedBitmapSet* set : {localizerFrames, glideSlopeFrames})
        if (set) set->setBrightness(tint);
    for (CPackedBitmap* flag : {warningFlag, toFlag, fromFlag})
        if (flag) flag->setBrightness(tint);
    if (obsKnob.art) obsKnob.art->setBrightness(level);
}

void CNavigationGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    // Works from the names in the file, so these pictures need not be loaded to be listed.
    for (const StringSB* name : {&localizerName, &glideSlopeName, &warningName, &toName, &fromName, &obsKnob.name})
        if (!name->isEmpty()) findArtFile(name->text(), list);
    if (card) card->findArtFiles(list);
}

CGauge* CNavigationGauge::clone() const {
    auto* copy = new CNavigationGauge;
    // This assigns the base part alone. Fields of this class are copied one by one below, and a
    // new field that clones should keep needs its own line. The needle bits and loaded pictures
    // are left out because readFinished derives them from the names.
    static_cast<CBitmapGauge&>(*copy) = *this;
    copy->card = card;
    std::memcpy(copy->courseTag, courseTag, sizeof courseTag);
    copy->localizerName = localizerName;
    copy->localizerX = localizerX;
    copy->localizerY = localizerY;
    std::memcpy(copy->localizerTag, localizerTag, sizeof localizerTag);
    copy->glideSlopeName = glideSlopeName;
    copy->glideSlopeX = glideSlopeX;
    copy->glideSlopeY = glideSlopeY;
    std::memcpy(copy->glideSlopeTag, glideSlopeTag, sizeof glideSlopeTag);
    copy->warningName = warningName;
    copy->toName = toName;
    copy->fromName = fromName;
    copy->glideSlopeFlagX = glideSlopeFlagX;
    copy->glideSlopeFlagY = glideSlopeFlagY;
    copy->flagX = flagX;
    copy->flagY = flagY;
    copy->obsKnob = obsKnob;
    std::memcpy(copy->obsGroup, obsGroup, sizeof obsGroup);
    copy->obsMessage = obsMessage;
    // The assignment above also copied the receiver, which would leave the copy's replies going to
    // the original gauge.
    copy->obsMessage.receiver = copy;
    copy->knobRepeat = knobRepeat;
    copy->knobHold = knobHold;
    copy->obs = obs;
    copy->radio = radio;
    std::memcpy(copy->radioTag, radioTag, sizeof radioTag);
    copy->radioUnit = radioUnit;
    copy->sourceFlags = sourceFlags;
    copy->sourceMessage = sourceMessage;
    copy->sourceMessage.receiver = copy;
    copy->digits = digits;
    copy->digitPosition = digitPosition;
    // The copy's reading places the knob on its own position again.
    if (!obsKnob.name.isEmpty()) copy->obsKnob.moveBy(-std::int64_t{x}, -std::int64_t{y});
    // Comes last, since it needs the copied names and the knob back at its relative place. A knob
    // at 105 on a gauge at 100 goes to 5 above and returns to 105 here.
    copy->readFinished();
    return copy;
}

// ---- the group ----

int CNavGaugeGroup::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("nav1"):
            tagToString(stream.readCode(), firstId);
            return kHandled;
        case makeTag("nav2"):
            tagToString(stream.readCode(), secondId);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

// An id the file never gave names no gauge, not the first gauge without an id.
void CNavGaugeGroup::update() {
    first = panel && firstId[0] ? panel->findGauge(firstId) : nullptr;
    second = panel && secondId[0] ? panel->findGauge(secondId) : nullptr;
    // Both pointers are looked up afresh on each update, so a gauge no longer found turns to null;
    // the base update runs after them.
    CGauge::update();
}
