/*
 * Gives two-needle gauges a knob that can be pressed and held to change a value in the aircraft.
 * The shared base reads, places, draws and hit-tests the knob and leaves its help line to each
 * gauge. While the button is held, the drag calls add up frame time and step the value at
 * intervals: the N1 gauge through its message, the angle of attack gauge directly on the meter
 * behind it. The release resets the timing for the next press.
 */
#include "cockpit/gauges/knobneedles.h"

#include <cstdio>

#include "cockpit/gauges/areagauge.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "core/subsystems/monitors.h"
#include "support/clone.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CN1NeedleGauge::classRecord("CN1NeedleGauge", makeTag("n1ng"), &newObject<CN1NeedleGauge>,
                                             &CTwoNeedleGauge::classRecord, 0);
const SClassInfo CAOANeedleGauge::classRecord("CAOANeedleGauge", makeTag("aoan"), &newObject<CAOANeedleGauge>,
                                              &CTwoNeedleGauge::classRecord, 0);

// ---- shared ----

int CKnobNeedleGauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("knob")) {
        knob.readFrom(stream, 1);
        return kHandled;
    }
    return CTwoNeedleGauge::handleTag(tagText, stream);
}

void CKnobNeedleGauge::readFinished() {
    CTwoNeedleGauge::readFinished();
    // Waits until the base has finished reading, as the knob is placed from the gauge's own x and
    // y.
    knob.setOffset(x, y);
}

void CKnobNeedleGauge::drawNeedles() {
    CTwoNeedleGauge::drawNeedles();
    drawAreaFrame(knob, std::int64_t{x} + drawOffsetX, std::int64_t{y} + drawOffsetY);
}

int CKnobNeedleGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    // Only the knob takes a press; anywhere else the answer is 0 and the target is left alone.
    if (!knob.contains(px, py)) return 0;
    if (target) *target = this;
    return 1;
}

void CKnobNeedleGauge::showHelp(std::int32_t px, std::int32_t py) {
    StringSB text;
    // A knob without help text falls through to the help of the gauge itself.
    if (knob.contains(px, py) && knob.showHelp(text)) {
        char line[64];
        knobHelpLine(line, sizeof line);
        drawHelpBox(text.text(), line, nullptr, nullptr, -1);
        return;
    }
    CTwoNeedleGauge::showHelp(px, py);
}

int CKnobNeedleGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (knob.contains(px, py)) return knob.setCursor(this);
    return CGauge::setCursor(px, py);
}

void CKnobNeedleGauge::setBrightness(float level) {
    CTwoNeedleGauge::setBrightness(level);
    knob.setBrightness(level);
}

void CKnobNeedleGauge::findArtFiles(StringList& list) {
    CTwoNeedleGauge::findArtFiles(list);
    knob.findArtFiles(list);
}

// ---- N1 ----

CGauge* CN1NeedleGauge::clone() const { return cloneOf(*this); }

int CN1NeedleGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!CKnobNeedleGauge::mouseDown(px, py, buttons, target)) return 0;
    // mouseDrag works only while this is set, so a drag that did not begin on the knob does
    // nothing.
    pressedArea = &knob;
    return 1;
}

int CN1NeedleGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (!pressedArea) return 0;
    countdown -= frameStep;
    // The release leaves the countdown at 0, so the first drag of a press steps at once and later
    // ones wait for the step time.
    if (countdown >= 0) return 1;
    countdown = kStepTime;
    // The countdown is already loaded again here, so time spent off the knob passes without a
    // step.
    if (!pressedArea->contains(px, py) || !message.responder) return 1;
    const int direction = (buttons & 1) ? -1 : (buttons & 2) ? 1 : 0;
    if (direction == 0) return 1;
    const double before = message.realValue();
    // An integer value is stepped as an integer; any other type goes through the real value.
    if (message.dataType == msgtype::intType)
        message.setIntValue(message.intValue() + direction);
    else
        message.setRealValue(before + direction);
    // Setting and then getting brings back the value the subsystem really holds. If 90 was raised
    // to 91 and refused, 90 comes back and the knob does not turn.
    message.dispatch(kMessageSetData);
    message.dispatch(kMessageGetData);
    // A value the subsystem refused leaves the knob where it was.
    if (message.realValue() != before) direction < 0 ? knob.previousFrame() : knob.nextFrame();
    return 1;
}

int CN1NeedleGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    pressedArea = nullptr;
    countdown = 0;
    return 0;
}

void CN1NeedleGauge::knobHelpLine(char* line, int size) const {
    // The fraction is dropped, not rounded: 87.9 shows as 87.
    std::snprintf(line, static_cast<std::size_t>(size), translateFormat("%d%% rpm"), truncToInt32(message.realValue()));
}

// ---- angle of attack ----

CGauge* CAOANeedleGauge::clone() const { return cloneOf(*this); }

void CAOANeedleGauge::fetchValue() {
    CTwoNeedleGauge::fetchValue();
    // Null when the responder is no CFastSlowMeter; the knob then takes presses but changes
    // nothing.
    meter = dynamic_cast<CFastSlowMeter*>(message.responder);
}

int CAOANeedleGauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t buttons) {
    // Time adds up from 0, so the first step comes only after more than a full step time, and a
    // shorter press changes nothing.
    accumulated += frameStep;
    if (accumulated <= kStepTime) return 1;
    accumulated = 0;
    if (!meter) return 1;
    // The pointer may leave the knob: the press alone holds it.
    if (buttons & 1)
        meter->setSpeedRatio(meter->getSpeedRatio() - kReferenceStep);
    else if (buttons & 2)
        meter->setSpeedRatio(meter->getSpeedRatio() + kReferenceStep);
    return 1;
}

int CAOANeedleGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // Dropped so that part of a step time cannot carry over into the next press.
    accumulated = 0;
    return 0;
}

void CAOANeedleGauge::knobHelpLine(char* line, int size) const {
    // Shows the first needle's value, not the reference the knob sets.
    std::snprintf(line, static_cast<std::size_t>(size), translateFormat("%.2f V/Vs"), needle1.value);
}
