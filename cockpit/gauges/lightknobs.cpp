/*
 * Lets the mouse turn two values between 0 and 1, one for the inner and one for the outer ring,
 * through a message kept per ring. fetchValue sends the first request; stepRing does nothing until
 * a responder is known. A press picks the ring, drags add up frame time and step it at intervals
 * of kStepTime, and the release clears both. The derived knob also polls the gauge's own message
 * while drawing and passes a changed level to the panel.
 */
#include "cockpit/gauges/lightknobs.h"

#include <cstdio>

#include "cockpit/framework/cockpit.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CDualKnob::classRecord("CDualKnob", makeTag("dual"), &newObject<CDualKnob>, &CGauge::classRecord, 0);
const SClassInfo CZylhawkLightKnob::classRecord("CZylhawkLightKnob", makeTag("shlk"), &newObject<CZylhawkLightKnob>,
                                                &CDualKnob::classRecord, 0);

namespace {

void readGroup(CStream& stream, char (&group)[5]) { tagToString(stream.readCode(), group); }

void readStep(CStream& stream, double& step) { stream.readDouble(step); }

// A ring's help: its text and its value as last answered, in whole percent.
bool showRingHelp(CGauge& gauge, const CClickArea& area, const EventMessage& ring, int x, int y) {
    // False means nothing was drawn, so showHelp goes on to the next ring and then to the base
    // class. The percentage is cut, not rounded: 0.499 shows as 49%.
    StringSB text;
    if (!area.contains(x, y) || !area.showHelp(text)) return false;
    char line[32];
    std::snprintf(line, sizeof line, translateFormat("%d%%"), truncToInt32(ring.realValue() * 100.0));
    gauge.drawHelpBox(text.text(), line, nullptr, nullptr, -1);
    return true;
}

}  // namespace

CDualKnob::CDualKnob() : outerMessage(this), innerMessage(this) {
    outerMessage.setRealValue(0.0);
    innerMessage.setRealValue(0.0);
}

void CDualKnob::readFinished() {
    CGauge::readFinished();
    // The areas are given relative to the gauge, so the offset waits until its tags, position
    // among them, have been read.
    innerArea.setOffset(x, y);
    outerArea.setOffset(x, y);
}

int CDualKnob::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("inca"):
            innerArea.readFrom(stream, 1);
            return kHandled;
        case makeTag("ouca"):
            outerArea.readFrom(stream, 1);
            return kHandled;
        case makeTag("igrp"):
            readGroup(stream, innerGroup);
            return kHandled;
        case makeTag("ogrp"):
            readGroup(stream, outerGroup);
            return kHandled;
        case makeTag("iinc"):
            readStep(stream, innerIncrement);
            return kHandled;
        case makeTag("idec"):
            readStep(stream, innerDecrement);
            return kHandled;
        case makeTag("oinc"):
            readStep(stream, outerIncrement);
            return kHandled;
        case makeTag("odec"):
            readStep(stream, outerDecrement);
            return kHandled;
        case makeTag("usri"):
            readMessageSpec(stream, innerMessage);
            return kHandled;
        case makeTag("usro"):
            readMessageSpec(stream, outerMessage);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CDualKnob::showHelp(int helpX, int helpY) {
    // The inner ring is asked first because it can lie inside the outer one; setCursor and
    // mouseDown keep the same order.
    if (showRingHelp(*this, innerArea, innerMessage, helpX, helpY)) return;
    if (showRingHelp(*this, outerArea, outerMessage, helpX, helpY)) return;
    CGauge::showHelp(helpX, helpY);
}

void CDualKnob::fetchValue() {
    innerMessage.send(kMessageGetData, makeTag(innerGroup), 0);
    outerMessage.send(kMessageGetData, makeTag(outerGroup), 0);
}

void CDualKnob::findSharedFiles(StringList& list) {
    innerArea.findArtFiles(list);
    outerArea.findArtFiles(list);
}

int CDualKnob::setCursor(std::int32_t px, std::int32_t py) {
    if (innerArea.contains(px, py)) return innerArea.setCursor(this);
    if (outerArea.contains(px, py)) return outerArea.setCursor(this);
    return 0;
}

int CDualKnob::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (innerArea.contains(px, py))
        heldArea = &innerArea;
    else if (outerArea.contains(px, py))
        heldArea = &outerArea;
    else
        return 0;
    if (target) *target = this;
    return 1;
}

// Asks for the current value before stepping, so a change made elsewhere is not overwritten from a
// stale one. The result is cut to the range: 0.97 up by 0.05 is 1.02 and goes out as 1. At the
// limit the value is still sent. With both buttons down the left one wins.
void CDualKnob::stepRing(EventMessage& ring, const char* group, double up, double down, std::int32_t buttons) {
    if (!ring.responder) return;
    const std::uint32_t groupTag = makeTag(group);
    double next = 0.0;
    if (buttons & 1) {
        ring.sendDirect(kMessageGetData, groupTag, 0);
        next = ring.realValue() - down;
        if (next < 0.0) next = 0.0;
    } else if (buttons & 2) {
        ring.sendDirect(kMessageGetData, groupTag, 0);
        next = ring.realValue() + up;
        if (next > 1.0) next = 1.0;
    } else {
        return;
    }
    ring.setRealValue(next);
    ring.sendDirect(kMessageSetData, groupTag, 0);
}

int CDualKnob::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (!heldArea) return 0;
    // Time counts even while the pointer is off the ring, but the step due then is dropped and the
    // hold goes on. The remainder is dropped too: at 1092 units a frame the eighth frame reaches
    // 8736, steps, and counting starts again at 0.
    heldTime += frameStep;
    if (heldTime < kStepTime) return 1;
    heldTime = 0;
    if (!heldArea->contains(px, py)) return 1;
    if (heldArea == &innerArea)
        stepRing(innerMessage, innerGroup, innerIncrement, innerDecrement, buttons);
    else
        stepRing(outerMessage, outerGroup, outerIncrement, outerDecrement, buttons);
    return 1;
}

int CDualKnob::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    heldArea = nullptr;
    // Without this, short presses would add up to a step.
    heldTime = 0;
    return 0;
}

// ---- CZylhawkLightKnob ----

int CZylhawkLightKnob::pollValue(int) {
    // The answer overwrites the message's value, so the old one is saved first for the comparison
    // below. A first answer equal to it is not passed on.
    const double kept = message.realValue();
    // The knob's fetch asks only its rings: the first poll finds the level's subsystem itself.
    if (message.responder)
        message.dispatch(kMessageGetData);
    else if (message.specified)
        message.send(kMessageGetData, message.group, message.system);
    if (!message.responder) return 0;
    const double now = message.realValue();
    if (now != kept && panel) {
        char name[5];
        tagToString(message.group, name);
        panel->setLightLevel(name, static_cast<float>(now));
    }
    return message.result;
}
