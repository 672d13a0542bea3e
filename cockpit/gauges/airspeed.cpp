/*
 * Reads, draws and works an airspeed dial on top of what CNeedleGauge does. Reading fills the knob
 * and the optional second needle through handleTag, and readFinished then ties both to the gauge's
 * place. After that update and drawNeedles serve the second needle when its flag is set, while the
 * mouse calls share activeKnob and knobTime to turn the knob's picture. Help takes the indicated
 * speed from the gauge's message and asks for the true speed on a copy of it.
 */
#include "cockpit/gauges/airspeed.h"

#include <cmath>
#include <cstdio>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CAirspeedGauge::classRecord("CAirspeedGauge", makeTag("aspd"), &newObject<CAirspeedGauge>,
                                             &CNeedleGauge::classRecord, 0);

namespace {

// A speed shown in the help: the nearest whole unit (131.6 knots show as 132).
std::int32_t wholeAirspeed(const EventMessage& message) { return truncToInt32(std::nearbyint(message.realValue())); }

}  // namespace

CAirspeedGauge::CAirspeedGauge(const CAirspeedGauge& other)
    : CNeedleGauge(other),
      knob(other.knob),
      maximumSpeed(other.maximumSpeed),
      maximumSpeedFlags(other.maximumSpeedFlags & kMaximumSpeedNeedle) {
    // The held-knob fields are absent from the list above, so they start at their defaults.
    // Placing and attaching repeat the work of readFinished, which copying does not go through.
    knob.setOffset(x, y);
    maximumSpeed.attachToParent(this);
}

CAirspeedGauge::~CAirspeedGauge() = default;

int CAirspeedGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("knob"):
            knob.readFrom(stream, 1);
            return kHandled;
        case makeTag("mmo_"):
            // Without this flag the needle object still exists but is not updated, drawn or
            // searched for art.
            maximumSpeedFlags |= kMaximumSpeedNeedle;
            maximumSpeed.readFrom(stream, 1);
            return kHandled;
        default:
            return CNeedleGauge::handleTag(tagText, stream);
    }
}

void CAirspeedGauge::readFinished() {
    CNeedleGauge::readFinished();
    knob.setOffset(x, y);
    maximumSpeed.attachToParent(this);
}

void CAirspeedGauge::update() {
    CNeedleGauge::update();
    if (hasMaximumSpeedNeedle()) maximumSpeed.update();
}

void CAirspeedGauge::connect(CVehicle* newVehicle, CCockpit* newPanel) {
    CNeedleGauge::connect(newVehicle, newPanel);
    maximumSpeed.connect(newVehicle, newPanel);
}

void CAirspeedGauge::findArtFiles(StringList& list) {
    if (cursor) cursor->addDependencies(list);
    CNeedleGauge::findArtFiles(list);
    knob.findArtFiles(list);
    if (hasMaximumSpeedNeedle()) maximumSpeed.findArtFiles(list);
}

// The knob keeps the offset it took when reading ended.
void CAirspeedGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    // The needle moves by the gauge's change of place, so this must run while x and y are still
    // the old ones. A needle at 12,20 on a gauge going from 10,20 to 30,50 ends at 32,50.
    maximumSpeed.setPosition(maximumSpeed.x + newX - x, maximumSpeed.y + newY - y);
    CNeedleGauge::setPosition(newX, newY);
}

void CAirspeedGauge::setDrawOffset(std::int32_t dx, std::int32_t dy) {
    CNeedleGauge::setDrawOffset(dx, dy);
    maximumSpeed.setDrawOffset(dx, dy);
}

int CAirspeedGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (knob.contains(px, py)) return knob.setCursor(this);
    return CGauge::setCursor(px, py);
}

void CAirspeedGauge::setBrightness(float level) {
    CNeedleGauge::setBrightness(level);
    maximumSpeed.setBrightness(level);
    knob.setBrightness(level);
}

CGauge* CAirspeedGauge::clone() const { return cloneOf(*this); }

void CAirspeedGauge::drawNeedles() {
    if (hasMaximumSpeedNeedle()) {
        maximumSpeed.fetchNeedleValue();
        maximumSpeed.drawNeedles();
    }
    // Drawn after the maximum-speed needle so that the gauge's own needle lies on top where they
    // cross.
    CNeedleGauge::drawNeedles();
    knob.drawFrame(x + drawOffsetX, y + drawOffsetY, -1);
}

int CAirspeedGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!knob.contains(px, py)) return 0;
    // A press turns nothing by itself: it starts the count at zero and leaves the turning to
    // mouseDrag.
    knobTime = 0;
    activeKnob = &knob;
    if (target) *target = this;
    return 1;
}

int CAirspeedGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (activeKnob && activeKnob->contains(px, py)) {
        // Time adds up while the pointer is over the held knob; moving off it pauses the count
        // without clearing it.
        knobTime += frameStep;
        if (knobTime > kKnobInterval) {
            knobTime = 0;
            // With both buttons down, bit 1 wins and the knob turns back.
            if (buttons & 1)
                activeKnob->previousFrame();
            else if (buttons & 2)
                activeKnob->nextFrame();
        }
    }
    return 1;
}

int CAirspeedGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    activeKnob = nullptr;
    knobTime = 0;
    return 0;
}

StringSB CAirspeedGauge::speedHelpLine() {
    const std::int32_t indicated = wholeAirspeed(message);
    // Asking on a copy leaves the gauge's own message, and the indicated speed in it, untouched.
    EventMessage trueSpeed(message);
    trueSpeed.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("ktas")));
    trueSpeed.request(kMessageGetData);
    char line[96];
    std::snprintf(line, sizeof line, "%d %s (%d %s)", indicated, translateText("KIAS"), wholeAirspeed(trueSpeed),
                  translateText("KTAS"));
    return StringSB(line);
}

void CAirspeedGauge::showHelp(std::int32_t px, std::int32_t py) {
    const StringSB line = speedHelpLine();
    StringSB knobHelp;
    if (knob.contains(px, py) && knob.showHelp(knobHelp)) {
        drawHelpBox(knobHelp.text(), line.text(), nullptr, nullptr, -1);
        return;
    }
    // A knob without help text of its own gives the speed line alone, not the gauge's help text.
    if (knob.contains(px, py)) {
        drawHelpBox(line.text(), nullptr, nullptr, nullptr, -1);
        return;
    }
    drawHelpBox(helpText.text(), line.text(), nullptr, nullptr, -1);
}
