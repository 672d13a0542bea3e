/*
 * Shows and sets three kinds of switch: a magneto with numbered positions, and two switches that
 * fold a pair of on/off values into one frame. fetchValue gets the first values without a sound;
 * drawing then polls the known responders, plays a sound when the position moved and draws the
 * frame. Clicks send to a responder and do nothing without one. The pair switches leave their
 * position alone when clicked, so the next poll moves the frame and plays the sound, while the
 * magneto's mouseDown does both itself.
 */
#include "cockpit/gauges/magnetoswitches.h"

#include <algorithm>

#include "cockpit/framework/cockpit.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CBasicMagnetoSwitch::classRecord("CBasicMagnetoSwitch", makeTag("magn"),
                                                  &newObject<CBasicMagnetoSwitch>, &CGauge::classRecord, 0);
const SClassInfo CBasicBatterySwitch::classRecord("CBasicBatterySwitch", makeTag("batt"),
                                                  &newObject<CBasicBatterySwitch>, &CSimpleSwitchGauge::classRecord, 0);
const SClassInfo CSwitchPairGauge::classRecord("CSwitchPairGauge", makeTag("pair"), &newObject<CSwitchPairGauge>,
                                               &CSimpleSwitchGauge::classRecord, 0);

namespace {

// ---- the magneto's keys ----

CBasicMagnetoSwitch* magnetoOf(CEventHandler* target) { return dynamic_cast<CBasicMagnetoSwitch*>(target); }

int magnetoTurnRight(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CBasicMagnetoSwitch* magneto = magnetoOf(target)) magneto->turnRightKey();
    return 1;
}

int magnetoTurnLeft(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CBasicMagnetoSwitch* magneto = magnetoOf(target)) magneto->turnLeftKey();
    return 1;
}

int magnetoFocus(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CBasicMagnetoSwitch* magneto = magnetoOf(target)) magneto->focusKey();
    return 1;
}

// ---- two on/off values on one switch ----

// The frame of two on/off states: first + 2 x second; -1 (nothing drawn) when either state is
// not 0 or 1.
std::int32_t onOffPairFrame(std::int32_t first, std::int32_t second) {
    // Both off is frame 0, the first alone 1, the second alone 2, both on 3. A state of 2 gives
    // -1.
    if ((first != 0 && first != 1) || (second != 0 && second != 1)) return -1;
    return first + 2 * second;
}

// Asks both connected messages again; the frame they give, with the switch's sound for the
// direction it moved.
void followOnOffPair(CSimpleSwitchGauge& gauge, EventMessage& first, std::int32_t& firstState, EventMessage& second,
                     std::int32_t& secondState) {
    // The pairs hold pointers, so the loop writes the caller's states. A value without a responder
    // keeps its last state and still counts in the frame.
    for (auto [message, state] : {std::pair{&first, &firstState}, std::pair{&second, &secondState}}) {
        if (!message->responder) continue;
        message->dispatch(kMessageGetData);
        *state = message->intValue();
    }
    const std::int32_t shown = onOffPairFrame(firstState, secondState);
    // Direction goes by frame number: from first alone to second alone, 1 to 2, sounds as rising,
    // and a drop to -1 as falling. The position is stored last because both tests need the old
    // one.
    if (shown < gauge.position) playGaugeSound(gauge.fallingSound, gauge.vehicle);
    if (shown > gauge.position) playGaugeSound(gauge.risingSound, gauge.vehicle);
    gauge.position = shown;
}

// A poll for every layer the panel draws; the frame only on the gauge's own.
void drawOnOffPair(CSimpleSwitchGauge& gauge, int drawnLayer) {
    gauge.pollValue(0);
    if (drawnLayer != gauge.layer) return;
    drawGaugeFrame(gauge.frames, gauge.position, gauge.x + gauge.drawOffsetX, gauge.y + gauge.drawOffsetY, gauge.width,
                   gauge.height);
}

// Turns one value on or off when it is not already, straight to its responder.
void setOnOffValue(EventMessage& message, std::uint32_t group, bool on, bool direct) {
    // The value is asked for afresh, so a set goes out only when the answer differs from what is
    // wanted. Any nonzero answer counts as on. Direct sends use the given group; otherwise the
    // message is dispatched as it stands and `group` is ignored.
    if (!message.responder) return;
    if (direct)
        message.sendDirect(kMessageGetData, group, 0);
    else
        message.dispatch(kMessageGetData);
    if ((message.intValue() != 0) == on) return;
    message.setIntValue(on ? 1 : 0);
    if (direct)
        message.sendDirect(kMessageSetData, group, 0);
    else
        message.dispatch(kMessageSetData);
}

}  // namespace

// ---- CBasicMagnetoSwitch ----

CBasicMagnetoSwitch::CBasicMagnetoSwitch() {
    keyBindings->bind(makeTag("amag"), &magnetoFocus);
    holdBindings->bind(makeTag("ival"), &magnetoTurnRight);
    holdBindings->bind(makeTag("dval"), &magnetoTurnLeft);
}

int CBasicMagnetoSwitch::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(bitmapName);
            return kHandled;
        case makeTag("sfxr"):
            stream.readString(rightSound);
            return kHandled;
        case makeTag("sfxl"):
            stream.readString(leftSound);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CBasicMagnetoSwitch::readFinished() {
    CGauge::readFinished();
    if (!bitmapName.isEmpty()) frames.load(bitmapName.text(), 0, 1);
}

void CBasicMagnetoSwitch::fetchValue() {
    CGauge::fetchValue();
    // Taken over without a sound, so the first value does not click; pollValue compares against it
    // from then on.
    if (message.responder) position = message.intValue();
}

int CBasicMagnetoSwitch::pollValue(int) {
    // Also covers steps sent by the keys, which do not touch position: the new answer differs from
    // it here, and the sound follows.
    if (!message.responder) return 0;
    message.dispatch(kMessageGetData);
    const std::int32_t v = message.intValue();
    if (v > position) playGaugeSound(rightSound, vehicle);
    if (v < position) playGaugeSound(leftSound, vehicle);
    position = v;
    return message.result;
}

// A position the frames do not hold draws nothing.
void CBasicMagnetoSwitch::drawLayer(int drawnLayer) {
    if (drawnLayer != layer) return;
    pollValue(0);
    drawGaugeFrame(frames, position, x + drawOffsetX, y + drawOffsetY, width - 1, height - 1);
}

void CBasicMagnetoSwitch::sendPosition(std::int32_t to) {
    message.setIntValue(to);
    message.sendDirect(kMessageSetData, makeTag(connection), 0);
}

int CBasicMagnetoSwitch::mouseDown(std::int32_t, std::int32_t, std::int32_t buttons, CEventHandler** target) {
    const bool right = (buttons & 2) != 0;
    if (!right && (buttons & 1) == 0) return 0;
    if (!message.responder) return 0;
    // Positions from the subsystem may be anything: the step is taken wide, then cut.
    const std::int64_t highest = std::max(frames.count - 1, 0);
    // With five frames the highest is 4: a right click at 3 gives 4 and at 4 stays there, a left
    // click at 0 stays at 0. Without frames the highest is 0.
    const std::int64_t to =
        right ? std::min<std::int64_t>(std::int64_t{position} + 1, highest) : std::max<std::int64_t>(position - 1LL, 0);
    sendPosition(static_cast<std::int32_t>(to));
    // Position follows at once and the sound is played here, so the next poll stays quiet if the
    // subsystem answers the same value.
    position = message.intValue();
    playGaugeSound(right ? rightSound : leftSound, vehicle);
    // Taking the mouse brings the release to mouseUp, which the start position needs to spring
    // back. The other positions stay where they are put, so the click is over at once.
    if (to != kStartPosition) return 0;
    if (target) *target = this;
    return 1;
}

int CBasicMagnetoSwitch::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // Position is lowered along with the value sent, so the next poll sees no move if the
    // subsystem follows, and the spring-back makes no sound.
    if (position == kStartPosition && message.responder) {
        position = kStartPosition - 1;
        sendPosition(position);
    }
    return 0;
}

void CBasicMagnetoSwitch::turnRightKey() {
    // The key is released even if no step can be sent. Unlike the mouse, the limit is
    // kStartPosition rather than the frame count, and the clamp pulls an odd position back into
    // range: -5 gives 0.
    holdBindings->releaseKey(makeTag("ival"));
    const auto to = std::clamp<std::int64_t>(std::int64_t{position} + 1, 0, kStartPosition);
    if (message.responder) sendPosition(static_cast<std::int32_t>(to));
}

void CBasicMagnetoSwitch::turnLeftKey() {
    holdBindings->releaseKey(makeTag("dval"));
    const auto to = std::clamp<std::int64_t>(std::int64_t{position} - 1, 0, kStartPosition);
    if (message.responder) sendPosition(static_cast<std::int32_t>(to));
}

void CBasicMagnetoSwitch::focusKey() {
    keyBindings->releaseKey(makeTag("amag"));
    if (!isHolding() && panel) panel->holdOnly(this);
}

void CBasicMagnetoSwitch::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!cursorName.isEmpty()) findArtFile(cursorName.text(), list);
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
    if (!rightSound.isEmpty()) findSoundFile(rightSound.text(), list);
    if (!leftSound.isEmpty()) findSoundFile(leftSound.text(), list);
}

void CBasicMagnetoSwitch::setBrightness(float level) {
    CGauge::setBrightness(level);
    // Uses getBrightness() after the base call, so the frames get the level as the base class
    // settled it.
    frames.setBrightness(getBrightness());
}

// ---- CBasicBatterySwitch ----

CBasicBatterySwitch::CBasicBatterySwitch() {
    batteryMessage.initInt(this, 0, 0, 0);
    alternatorMessage.initInt(this, 0, 0, 0);
}

int CBasicBatterySwitch::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("altt"):
            tagToString(stream.readCode(), alternatorTag);
            return kHandled;
        case makeTag("batt"):
            tagToString(stream.readCode(), batteryTag);
            return kHandled;
        default:
            return CSimpleSwitchGauge::handleTag(tagText, stream);
    }
}

void CBasicBatterySwitch::fetchValue() {
    const struct {
        const char* tag;
        EventMessage* message;
        std::int32_t* state;
    } values[] = {{alternatorTag, &alternatorMessage, &alternatorState}, {batteryTag, &batteryMessage, &batteryState}};
    for (const auto& each : values) {
        // A value tagged NONE is not asked, so its state stays as it was. The address part has to
        // be in place before the request goes out.
        if (makeTag(each.tag) == makeTag("NONE")) continue;
        each.message->setAddressPart(kAddressHardware, 2);
        each.message->send(kMessageGetData, makeTag(each.tag), 0);
        *each.state = each.message->intValue();
    }
    position = onOffPairFrame(alternatorState, batteryState);
}

int CBasicBatterySwitch::pollValue(int) {
    followOnOffPair(*this, alternatorMessage, alternatorState, batteryMessage, batteryState);
    return 0;
}

void CBasicBatterySwitch::drawLayer(int drawnLayer) { drawOnOffPair(*this, drawnLayer); }

int CBasicBatterySwitch::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler**) {
    // For a gauge at (100, 100), 30 wide and 40 high, the lower half starts below y 120 and the
    // left third ends at x 110. The lower half turns off just the value clicked: alternator in the
    // left third, battery elsewhere. The upper half turns on the battery, and in its left third
    // the alternator along with it.
    const bool lower = py > y + height / 2;
    const bool leftThird = px <= x + width / 3;
    const std::uint32_t alternator = makeTag(alternatorTag), battery = makeTag(batteryTag);
    if (lower) {
        if (leftThird)
            setOnOffValue(alternatorMessage, alternator, false, true);
        else
            setOnOffValue(batteryMessage, battery, false, true);
    } else {
        if (leftThird) setOnOffValue(alternatorMessage, alternator, true, true);
        setOnOffValue(batteryMessage, battery, true, true);
    }
    return 0;
}

// ---- CSwitchPairGauge ----

CSwitchPairGauge::CSwitchPairGauge()
    : areas{CClickArea("s1on"), CClickArea("s1of"), CClickArea("s2on"), CClickArea("s2of")} {
    firstMessage.initInt(this, 0, 0, 0);
    secondMessage.initInt(this, 0, 0, 0);
}

int CSwitchPairGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("s1ms"):
            readMessage(&stream, &firstMessage);
            return kHandled;
        case makeTag("s2ms"):
            readMessage(&stream, &secondMessage);
            return kHandled;
        default:
            break;
    }
    // An area's name doubles as the tag it is read by, so s1on fills the first one.
    for (CClickArea& area : areas)
        if (makeTag(tagText) == makeTag(area.name)) {
            area.readFrom(stream, 1);
            return kHandled;
        }
    return CSimpleSwitchGauge::handleTag(tagText, stream);
}

void CSwitchPairGauge::readFinished() {
    CSimpleSwitchGauge::readFinished();
    for (CClickArea& area : areas) area.setOffset(x, y);
}

void CSwitchPairGauge::fetchValue() {
    for (auto [message, state] : {std::pair{&firstMessage, &firstState}, std::pair{&secondMessage, &secondState}}) {
        // An unspecified message is skipped, and a state is written only when there is a
        // responder, so a missing subsystem leaves it as it was.
        if (!message->specified) continue;
        message->sendAction(kMessageGetData);
        if (message->responder) *state = message->intValue();
    }
    position = onOffPairFrame(firstState, secondState);
}

int CSwitchPairGauge::pollValue(int) {
    followOnOffPair(*this, firstMessage, firstState, secondMessage, secondState);
    return 0;
}

void CSwitchPairGauge::drawLayer(int drawnLayer) { drawOnOffPair(*this, drawnLayer); }

int CSwitchPairGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler**) {
    // The areas are picked by index, so the order of names in the constructor has to match
    // kFirstOn, kFirstOff, kSecondOn and kSecondOff.
    const struct {
        EventMessage* message;
        const CClickArea& on;
        const CClickArea& off;
    } switches[] = {{&firstMessage, areas[kFirstOn], areas[kFirstOff]},
                    {&secondMessage, areas[kSecondOn], areas[kSecondOff]}};
    for (const auto& each : switches) {
        // The loop does not stop at a hit: where areas overlap each one acts, on before off and
        // the first switch before the second.
        if (each.on.contains(px, py)) setOnOffValue(*each.message, 0, true, false);
        if (each.off.contains(px, py)) setOnOffValue(*each.message, 0, false, false);
    }
    return 0;
}

int CSwitchPairGauge::setCursor(std::int32_t px, std::int32_t py) {
    for (const CClickArea& area : areas)
        if (area.contains(px, py)) return area.setCursor(this);
    return CSimpleSwitchGauge::setCursor(px, py);
}

void CSwitchPairGauge::showHelp(int px, int py) {
    StringSB areaHelp;
    for (const CClickArea& area : areas)
        if (area.contains(px, py)) {
            // Emptied again so that with overlapping areas the last one's text stands alone.
            areaHelp = StringSB();
            area.showHelp(areaHelp);
        }
    // The texts stand by frame, whatever the states' count.
    const char* stateText = position >= 0 && position < kMaxStates ? stateTexts[position].text() : "";
    drawHelpBox(helpText.text(), areaHelp.text(), stateText, nullptr, -1);
}
