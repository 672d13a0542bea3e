/*
 * Implements two buttons and a gear knob that show a subsystem's state; the buttons also act on a
 * press. Tags fill in picture names, positions and messages, and readFinished loads the button
 * pictures once their names are known. fetchValue then links the gauge to its subsystem, through a
 * message's responder or by casting that responder to the class needed. Drawing and presses test
 * the link each time and do less without it.
 */
#include "cockpit/gauges/cautionbuttons.h"

#include <algorithm>

#include "cockpit/gauges/screenpoint.h"
#include "cockpit/gauges/switches.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/subsystems/enginebound.h"
#include "core/subsystems/gearcontrol.h"
#include "support/tag.h"

const SClassInfo CMasterCautionButton::classRecord("CMasterCautionButton", makeTag("mcwb"),
                                                   &newObject<CMasterCautionButton>, &CGauge::classRecord, 0);
const SClassInfo CKAFireExtinguishButton::classRecord("CKAFireExtinguishButton", makeTag("kafe"),
                                                      &newObject<CKAFireExtinguishButton>, &CGauge::classRecord, 0);
const SClassInfo CLitLandingGearKnobGauge::classRecord("CLitLandingGearKnobGauge", makeTag("llgr"),
                                                       &newObject<CLitLandingGearKnobGauge>,
                                                       &CPushPullKnobGauge::classRecord, 0);

// ---- master caution ----

CMasterCautionButton::CMasterCautionButton() : switchMessage(this), lightMessage(this) {}

int CMasterCautionButton::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"): stream.readString(buttonSetName); return kHandled;
        case makeTag("sfx_"): stream.readString(soundName); return kHandled;
        case makeTag("lmsg"):
            readMessage(&stream, &lightMessage);
            lightMessage.receiver = this;
            return kHandled;
        case makeTag("swch"):
            readMessage(&stream, &switchMessage);
            switchMessage.receiver = this;
            return kHandled;
        default: return CGauge::handleTag(tagText, stream);
    }
}

void CMasterCautionButton::readFinished() {
    CGauge::readFinished();
    if (!buttonSetName.isEmpty()) buttonSet.load(buttonSetName.text(), 0, 1);
}

void CMasterCautionButton::fetchValue() {
    CGauge::fetchValue();
    if (switchMessage.specified) switchMessage.sendAction(kMessageGetData);
    if (lightMessage.specified) lightMessage.sendAction(kMessageGetData);
}

void CMasterCautionButton::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!buttonSetName.isEmpty()) findArtFile(buttonSetName.text(), list);
    if (!soundName.isEmpty()) findArtFile(soundName.text(), list);
}

void CMasterCautionButton::drawNeedles() {
    const int sx = x + drawOffsetX, sy = y + drawOffsetY;
    // With no subsystem answering, the button still shows, as its first frame at the panel's
    // brightness.
    if (!lightMessage.responder) {
        buttonSet.setBrightness(getPanelBrightness());
        drawGaugeFrame(buttonSet, 0, sx, sy, width, height);
        return;
    }
    lightMessage.dispatch(kMessageGetData);
    const std::int32_t v = lightMessage.intValue();
    // An empty set must stop here, since count - 1 would put the clamp's upper bound below its
    // lower one.
    if (buttonSet.count <= 0) return;
    // Lighting goes by the raw value and the frame by the clamped one: with three frames, 7 shows
    // frame 2 lit, and -1 shows frame 0, also lit.
    buttonSet.setBrightness(v != 0 ? getBrightness() : getPanelBrightness());
    drawGaugeFrame(buttonSet, std::clamp(v, 0, buttonSet.count - 1), sx, sy, width, height);
}

// The press is captured even with no switch to set. With one, the value stays 1 until mouseUp
// sends 0, so the switch is on for as long as the button is held.
int CMasterCautionButton::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler** target) {
    if (switchMessage.responder) {
        switchMessage.setIntValue(1);
        switchMessage.dispatch(kMessageSetData);
        playGaugeSound(soundName, vehicle);
    }
    if (target) *target = this;
    return 1;
}

int CMasterCautionButton::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if (switchMessage.responder) {
        switchMessage.setIntValue(0);
        switchMessage.dispatch(kMessageSetData);
    }
    return 0;
}

// ---- KA fire extinguisher ----

int CKAFireExtinguishButton::handleTag(const char* tagText, CStream& stream) {
    // The three light tags share one layout: the picture's name, then x and y counted from the
    // gauge's corner.
    const auto readLight = [&](SLight& light) {
        stream.readString(light.name);
        readPanelInt(stream, light.x);
        readPanelInt(stream, light.y);
        return kHandled;
    };
    switch (makeTag(tagText)) {
        case makeTag("fire"): return readLight(lights[kFire]);
        case makeTag("ok__"): return readLight(lights[kOk]);
        case makeTag("d___"): return readLight(lights[kDischarged]);
        case makeTag("sfx_"): stream.readString(soundName); return kHandled;
        default: return CGauge::handleTag(tagText, stream);
    }
}

void CKAFireExtinguishButton::readFinished() {
    CGauge::readFinished();
    for (SLight& light : lights)
        if (!light.name.isEmpty()) light.frames.load(light.name.text(), 0, 1);
}

void CKAFireExtinguishButton::fetchValue() {
    CGauge::fetchValue();
    // The cast gives null for no responder or one of another class, and drawNeedles and mouseDown
    // then do nothing.
    fireSystem = dynamic_cast<CFireSystem*>(message.responder);
}

void CKAFireExtinguishButton::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    for (const SLight& light : lights)
        if (!light.name.isEmpty()) findArtFile(light.name.text(), list);
    if (!soundName.isEmpty()) findArtFile(soundName.text(), list);
}

void CKAFireExtinguishButton::drawLight(ELight which) const {
    const SLight& light = lights[which];
    // Summed in 64 bits so that large offsets can't overflow before gaugeScreenPoint judges the
    // result.
    const std::int64_t lx = std::int64_t{x} + drawOffsetX + light.x, ly = std::int64_t{y} + drawOffsetY + light.y;
    std::int32_t sx = 0, sy = 0;
    // The count test guards the use of frames[1] below; a set with a single frame has no lit
    // picture.
    if (light.frames.count < 2 || !gaugeScreenPoint(lx, ly, sx, sy)) return;
    const CPackedBitmap& lit = light.frames.frames[1];
    lit.drawRegion(sx, sy, 0, 0, lit.width, lit.height);
}

// States 1, 2 and 3 or more fix the lights by themselves: FIRE, OK, or OK with D. State 0 asks the
// system instead, taking FIRE from the engine the system reports as its own and D from the engine
// in the gauge's message, so both can light together. A negative state lights nothing.
void CKAFireExtinguishButton::drawNeedles() {
    if (!fireSystem) return;
    const std::int32_t s = fireSystem->fireState();
    if (s == 1) {
        drawLight(kFire);
    } else if (s >= 2) {
        drawLight(kOk);
        if (s >= 3) drawLight(kDischarged);
    } else if (s == 0) {
        const std::int32_t engine = message.addressPart(kAddressEngine);
        if (fireSystem->isFireOnEngine(fireSystem->getEngineNumber())) drawLight(kFire);
        if (!fireSystem->isBottleAvailable(engine)) drawLight(kDischarged);
    }
}

// Returning 0 and leaving the target alone means the press isn't captured; the whole action
// happens here, with no part left for a release.
int CKAFireExtinguishButton::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler**) {
    if (!fireSystem) return 0;
    playGaugeSound(soundName, vehicle);
    fireSystem->extinguish(message.addressPart(kAddressEngine));
    return 0;
}

// ---- lit gear knob ----

void CLitLandingGearKnobGauge::fetchValue() {
    CPushPullKnobGauge::fetchValue();
    gearControl = dynamic_cast<CGearControl*>(message.responder);
}

// Draws in one pass, so calls for other layers return at once. With four frames, the two resting
// pictures are followed by the two shown while the gear travels. A frame past the set is held to
// the last: 3 + 2 = 5 becomes 3.
void CLitLandingGearKnobGauge::drawLayer(int drawLayer) {
    if (drawLayer != layer) return;
    pollValue(0);
    const int n = frames.count;
    if (n <= 0 || !frames.frames) return;
    std::int64_t k = knobFrame();
    if (gearControl && gearControl->isGearMoving()) k += 2;
    drawGaugeFrame(frames, static_cast<int>(std::clamp<std::int64_t>(k, 0, n - 1)), x + drawOffsetX, y + drawOffsetY,
                   width, height);
}
