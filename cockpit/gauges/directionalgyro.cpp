/*
 * Draws a heading card with an autopilot heading marker over it, and lets the user turn two knobs
 * with the mouse. After the tags are read, readFinished looks up the art, moves the knob areas to
 * panel coordinates and completes the message addresses; fetchValue then finds who answers for the
 * marker. A press starts the hold timing shared by both knobs, and the drags that follow do the
 * stepping through stepMarker or stepBias. The marker heading shown is the one its responder
 * reports, both when drawing and after a step.
 */
#include "cockpit/gauges/directionalgyro.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/object/registry.h"
#include "core/sim/vehicle.h"
#include "engine/bitmapmanager.h"
#include "engine/packedbitmap.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CDirectionalGyroGauge::classRecord("CDirectionalGyroGauge", makeTag("gyro"),
                                                    &newObject<CDirectionalGyroGauge>,
                                                    &CNeedleGauge::classRecord, 0);

namespace {

// Null means there is no name or no bitmap manager, so users of the art test the pointer first.
CPackedBitmapSet* gyroArt(const StringSB& name) {
    if (name.isEmpty() || !packedBitmapManager) return nullptr;
    return packedBitmapManager->getBitmapSet(name.text());
}

// Group, data tag, value and receiver of the target message stay as they were.
void copyGyroAddress(EventMessage& to, const EventMessage& from) {
    to.setAddressPart(kAddressUnit, from.addressPart(kAddressUnit));
    to.setAddressPart(kAddressHardware, from.addressPart(kAddressHardware));
}

// One help line: the heading, the degree sign of the help font and the instrument's name.
void gyroHelpLine(char (&line)[64], std::int32_t heading, const char* what) {
    std::snprintf(line, sizeof line, "%d%c (%s)", heading, static_cast<char>(175), translateText(what));
}

}  // namespace

void SGyroKnob::read(CStream& stream) {
    stream.readString(name);
    stream.readInt(left);
    stream.readInt(top);
    stream.readInt(right);
    stream.readInt(bottom);
}

void SGyroKnob::moveBy(std::int64_t dx, std::int64_t dy) {
    const auto moved = [](std::int32_t at, std::int64_t by) {
        // The sum is made and clamped in 64 bits before it is narrowed, so the cast cannot lose
        // anything.
        return static_cast<std::int32_t>(std::clamp(at + by, -kGaugeScreenReach, kGaugeScreenReach));
    };
    left = moved(left, dx);
    right = moved(right, dx);
    top = moved(top, dy);
    bottom = moved(bottom, dy);
}

// With four frames, forward takes 3 to 0 and back takes 0 to 3. Without art the count is 0 and the
// frame comes out as 0 in both directions.
void SGyroKnob::turn(bool forward) {
    const std::int32_t n = art ? art->count : 0;
    if (forward) {
        ++frame;
        if (frame >= n) frame = 0;
    } else {
        --frame;
        if (frame < 0) frame = n > 0 ? n - 1 : 0;
    }
}

void SGyroKnob::draw(std::int32_t dx, std::int32_t dy) const {
    if (!art || art->count <= 0 || frame < 0 || frame >= art->count) return;
    const CPackedBitmap& f = art->frames[frame];
    std::int32_t px = 0, py = 0;
    // The corner is also computed in 64 bits; when it cannot be turned into a screen point the
    // knob is not drawn.
    if (!gaugeScreenPoint(std::int64_t{left} + dx, std::int64_t{top} + dy, px, py)) return;
    f.drawRegion(px, py, 0, 0, f.width - 1, f.height - 1);
}

CDirectionalGyroGauge::CDirectionalGyroGauge() {
    markerMessage.receiver = this;
    biasMessage.receiver = this;
}

int CDirectionalGyroGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("apbg"):
            stream.readString(markerName);
            stream.readInt(markerX);
            stream.readInt(markerY);
            // The code becomes text in a five-character array: four characters and the terminator.
            tagToString(stream.readCode(), markerCode);
            return 1;
        case makeTag("apkb"):
            autopilotKnob.read(stream);
            return 1;
        case makeTag("knob"):
            biasKnob.read(stream);
            return 1;
        case makeTag("bias"):
            // A target given here changes how stepBias sends its commands; an empty one selects
            // the gauge's own address.
            tagToString(stream.readCode(), biasTarget);
            return 1;
        default:
            return CNeedleGauge::handleTag(tagText, stream);
    }
}

void CDirectionalGyroGauge::readFinished() {
    CNeedleGauge::readFinished();
    markerArt = gyroArt(markerName);
    for (SGyroKnob* knob : {&autopilotKnob, &biasKnob}) {
        if (knob->name.isEmpty()) continue;
        knob->art = gyroArt(knob->name);
        // The area was read relative to the gauge. Another run of this function would add the
        // position a second time, which is why clone takes it off first.
        knob->moveBy(x, y);
    }
    if (biasTarget[0]) {
        // With a target the message needs just the unit and hardware address, since stepBias
        // supplies the group when it sends.
        copyGyroAddress(biasMessage, message);
    } else {
        biasMessage = message;
        // The assignment above also copied the receiver, so it is set again.
        biasMessage.receiver = this;
    }
    copyGyroAddress(markerMessage, message);
}

void CDirectionalGyroGauge::fetchValue() {
    CGauge::fetchValue();
    // Without marker art the request is not sent.
    if (!markerArt || markerArt->count < 1) return;
    markerMessage.setIntValue(0);
    markerMessage.group = makeTag("AXIS");
    // Replaces the hardware address that readFinished copied from the main message; the unit stays
    // the same.
    markerMessage.setAddressPart(kAddressHardware, 7);
    markerMessage.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("_Bug")));
    markerMessage.sendAction(kMessageGetData);
    if (markerMessage.responder) markerHeading = markerMessage.intValue();
}

// Asks the known responder directly instead of searching for it again. Without one, the heading is
// left alone and 0 is returned.
int CDirectionalGyroGauge::pollValue(int) {
    if (!markerMessage.responder) return 0;
    markerMessage.dispatch(kMessageGetData);
    markerHeading = markerMessage.intValue();
    return 1;
}

void CDirectionalGyroGauge::drawNeedles() {
    // The card goes first so that the marker lies on top of it.
    CNeedleGauge::drawNeedles();
    pollValue(0);
    const std::int32_t n = markerArt ? markerArt->count : 0;
    if (n < 1) return;
    const auto a = static_cast<std::int32_t>(valueToAngle(value));
    // The marker is placed relative to the turned card: a marker heading of 10 with the card at
    // 350 gives 20. With 25 frames that is 20 / 360 * 24 = 1.33, so frame 1 is drawn.
    const std::int32_t d = wrap360i(markerHeading - a);
    const auto k = static_cast<std::int32_t>(d * (1.0 / 360.0) * (n - 1));
    if (k < 0 || k >= n) return;
    const CPackedBitmap& f = markerArt->frames[k];
    f.drawRegion(drawOffsetX + x + markerX, drawOffsetY + y + markerY, 0, 0, f.width - 1, f.height - 1);
}

void CDirectionalGyroGauge::drawOverlay() {
    CNeedleGauge::drawOverlay();
    // The autopilot knob is drawn last and covers the other one where they overlap.
    biasKnob.draw(drawOffsetX, drawOffsetY);
    autopilotKnob.draw(drawOffsetX, drawOffsetY);
}

int CDirectionalGyroGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!autopilotKnob.contains(px, py) && !biasKnob.contains(px, py)) return 0;
    // The press only starts the timing; the value changes in mouseDrag. Becoming the target makes
    // this gauge the handler of the press.
    pressHeldKnob(knobRepeat, knobHold);
    if (target) *target = this;
    return 1;
}

// A step across north keeps what is left of it: 358 + 3 is 1, 1 - 3 is 358.
void CDirectionalGyroGauge::stepMarker(bool up, std::int32_t step) {
    // The knob picture turns even when no responder takes the new heading.
    autopilotKnob.turn(up);
    if (!markerMessage.responder) return;
    markerMessage.setIntValue(wrap360i(up ? markerHeading + step : markerHeading - step));
    markerMessage.dispatch(kMessageSetData);
    // Reads the heading back after setting it, so a responder that limits or refuses the change is
    // shown as it really stands.
    markerMessage.dispatch(kMessageGetData);
    markerHeading = markerMessage.intValue();
}

// There are two ways to send the command. Without a target it travels as the data tag of the
// gauge's own address; with one it is the integer value of a message sent to that target. The
// command is repeated count times, but the knob picture moves by one frame.
void CDirectionalGyroGauge::stepBias(bool up, std::int32_t count) {
    biasKnob.turn(up);
    const std::uint32_t command = makeTag(up ? "incr" : "decr");
    if (!biasTarget[0]) {
        biasMessage.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(command));
        for (std::int32_t i = 0; i < count; ++i) biasMessage.sendAction(kMessageSetData);
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // Set anew for every send, so that whatever the previous one left in the message is not
        // sent on as a command.
        biasMessage.setIntValue(static_cast<std::int32_t>(command));
        biasMessage.send(kMessageSetData, makeTag(biasTarget), 0);
    }
}

int CDirectionalGyroGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // Bit 2 of the button state means up, and any other combination means down.
    const bool up = (buttons & 2) != 0;
    // A step of 0 means that none is due yet, and nothing is sent.
    if (autopilotKnob.contains(px, py))
        if (const std::int32_t step = heldKnobStep(knobRepeat, knobHold)) stepMarker(up, step);
    if (biasKnob.contains(px, py))
        if (const std::int32_t step = heldKnobStep(knobRepeat, knobHold)) stepBias(up, step);
    return 1;
}

int CDirectionalGyroGauge::setCursor(std::int32_t px, std::int32_t py) {
    // Returning 0 says the gauge has no cursor of its own for this point, which is the case
    // everywhere outside the knobs.
    if (!cursor || (!autopilotKnob.contains(px, py) && !biasKnob.contains(px, py))) return 0;
    CNeedleGauge::setCursor(px, py);
    return 1;
}

// Over a knob the help shows that knob's line; elsewhere it shows both. The card's heading is the
// message's value with its fraction cut off.
void CDirectionalGyroGauge::showHelp(std::int32_t px, std::int32_t py) {
    char marker[64], card[64];
    gyroHelpLine(marker, markerHeading, "Autopilot");
    gyroHelpLine(card, static_cast<std::int32_t>(message.realValue()), "Gyro");
    if (autopilotKnob.contains(px, py))
        drawHelpBox(helpText.text(), marker, nullptr, nullptr, -1);
    else if (biasKnob.contains(px, py))
        drawHelpBox(helpText.text(), card, nullptr, nullptr, -1);
    else
        drawHelpBox(helpText.text(), marker, card, nullptr, -1);
}

void CDirectionalGyroGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    // The knobs must move before the base class does, because the distance is measured from the
    // old x and y.
    autopilotKnob.moveBy(std::int64_t{newX} - x, std::int64_t{newY} - y);
    biasKnob.moveBy(std::int64_t{newX} - x, std::int64_t{newY} - y);
    CNeedleGauge::setPosition(newX, newY);
}

void CDirectionalGyroGauge::setBrightness(float level) {
    CNeedleGauge::setBrightness(level);
    if (biasKnob.art) biasKnob.art->setBrightness(level);
    if (autopilotKnob.art) autopilotKnob.art->setBrightness(level);
    if (markerArt) markerArt->setBrightness(getBrightness());
}

void CDirectionalGyroGauge::findArtFiles(StringList& list) {
    CNeedleGauge::findArtFiles(list);
    for (const StringSB* name : {&markerName, &autopilotKnob.name, &biasKnob.name})
        if (!name->isEmpty()) findArtFile(name->text(), list);
}

CGauge* CDirectionalGyroGauge::clone() const {
    auto* copy = new CDirectionalGyroGauge;
    // Copies the needle gauge part, position included. The members of this class are copied one by
    // one below, so a new member needs a line of its own here.
    static_cast<CNeedleGauge&>(*copy) = *this;
    copy->markerName = markerName;
    copy->markerX = markerX;
    copy->markerY = markerY;
    std::memcpy(copy->markerCode, markerCode, sizeof markerCode);
    copy->markerHeading = markerHeading;
    copy->markerMessage = markerMessage;
    // The copied message still names the original as receiver; without this line the replies would
    // go there.
    copy->markerMessage.receiver = copy;
    copy->autopilotKnob = autopilotKnob;
    copy->biasKnob = biasKnob;
    std::memcpy(copy->biasTarget, biasTarget, sizeof biasTarget);
    copy->biasMessage = biasMessage;
    copy->biasMessage.receiver = copy;
    copy->knobRepeat = knobRepeat;
    copy->knobHold = knobHold;
    // The copy's reading places the areas on its own position again.
    for (SGyroKnob* knob : {&copy->autopilotKnob, &copy->biasKnob})
        if (!knob->name.isEmpty()) knob->moveBy(-std::int64_t{x}, -std::int64_t{y});
    // With the gauge at x = 100, a knob read at 5 stands at 105, goes back to 5 in the loop above
    // and returns to 105 here. Knobs without a name are skipped in both places, so their areas
    // stay as copied.
    copy->readFinished();
    return copy;
}

void CDirectionalGyroGauge::setHeading(float heading) {
    float variation = 0.0f;
    if (vehicle && vehicle->testGestalt(kUsesMagneticVariation))
        variation = static_cast<float>(vehicle->getMagneticVariation());
    // A heading of 5 with a variation of 10 gives -5, which wraps to 355. Without a vehicle, or
    // with one that lacks the flag, the variation is 0.
    setValue(wrap360f(heading - variation));
}
