/*
 * Shows the direction of a tuned beacon relative to the vehicle's nose, over a compass card turned
 * by hand. fetchValue looks up the receiver, fetchNeedleValue then turns its station and the
 * vehicle's position and heading into the needle value, and the drawing methods put the card under
 * the needle and the knob in the overlay. The card heading is independent of that path: it comes
 * from the panel file or the knob and never affects the bearing. Everything else is left to the
 * needle gauge, whose methods the overrides call for their shared part.
 */
#include "cockpit/gauges/adfgauge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cockpit/gauges/heldknob.h"
#include "cockpit/gauges/needle.h"
#include "cockpit/gauges/radiogauges.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/position.h"
#include "core/navdb/navaid.h"
#include "core/object/registry.h"
#include "core/radio/adf.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CBasicADFGauge::classRecord("CBasicADFGauge", makeTag("adfg"), &newObject<CBasicADFGauge>,
                                             &CNeedleGauge::classRecord, 0);

namespace {

// A heading from a file brought onto the card; what is no number at all reads as north.
float adfCardHeading(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    double wrapped = std::fmod(static_cast<double>(degrees), 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float onCard = static_cast<float>(wrapped);
    // A tiny negative heading wraps to just under 360 as a double and can round up to 360 as a
    // float, hence this last test.
    return onCard >= 360.0f ? 0.0f : onCard;
}

}  // namespace

// Course 10 and heading 350 differ by -340 degrees, which wraps to 20.
double adfRelativeBearing(double courseToStation, double heading) {
    return wrapTwoPi(courseToStation - heading) * (180.0 / 3.1415926535898);
}

CBasicADFGauge::CBasicADFGauge() = default;

int CBasicADFGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("comp"):
            card = CNeedleGauge::readNeedle(stream);
            return kHandled;
        case makeTag("hdng"):
            stream.readFloat(cardHeading);
            cardHeading = adfCardHeading(cardHeading);
            return kHandled;
        case makeTag("knob"):
            knob.readFrom(stream, 1);
            return kHandled;
        default:
            return CNeedleGauge::handleTag(tagText, stream);
    }
}

// The knob's rectangle is read relative to the gauge, so it can be placed only once x and y are
// known. Before this, knob.contains would test the wrong area.
void CBasicADFGauge::readFinished() {
    CNeedleGauge::readFinished();
    knob.setOffset(x, y);
}

// The heading is written only to a "levl" stream; for other purposes nothing is added.
void CBasicADFGauge::writeBody(CStream& stream) {
    if (!stream.callerIs("levl")) return;
    stream.writeTag("hdng", "---- compass plate heading ----");
    stream.writeFloat(cardHeading);
}

// ---- the receiver and the bearing ----

void CBasicADFGauge::fetchValue() {
    CRadio* found = nullptr;
    fetchConnectedRadio(*this, found);
    radio = radioSignatureIs(found, "adfr") ? dynamic_cast<CAutoDirectionFinder*>(found) : nullptr;
}

void CBasicADFGauge::fetchNeedleValue() {
    // The receiver's ADF light must be on as well as a station tuned; otherwise the value is 0
    // rather than the last bearing.
    CBasicNavaid* station = radio && radio->adfLight() ? radio->tunedStation() : nullptr;
    if (!station || !vehicle) {
        setValue(0.0);
        return;
    }
    const SPolar toStation = vehicle->position().polarTo(station->position);
    setValue(adfRelativeBearing(toStation.heading, vehicle->getAngularPosition().y));
}

// ---- drawing ----

void CBasicADFGauge::drawNeedles() {
    std::int32_t cx = 0, cy = 0;
    // The sums are made in 64 bits so that extreme positions cannot overflow before
    // gaugeScreenPoint judges them.
    if (card &&
        gaugeScreenPoint(std::int64_t{x} + drawOffsetX + centreX, std::int64_t{y} + drawOffsetY + centreY, cx, cy)) {
        // The card is shared between gauges, so its brightness is set right before each draw
        // instead of in setBrightness.
        card->setBrightness(getBrightness());
        card->draw(cx, cy, static_cast<std::int32_t>(cardHeading));
    }
    CNeedleGauge::drawNeedles();
}

void CBasicADFGauge::drawOverlay() {
    CNeedleGauge::drawOverlay();
    std::int32_t px = 0, py = 0;
    if (gaugeScreenPoint(std::int64_t{x} + drawOffsetX, std::int64_t{y} + drawOffsetY, px, py))
        knob.drawFrame(px, py, -1);
}

// ---- the knob ----

int CBasicADFGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!knob.contains(px, py)) return 0;
    pressHeldKnob(knobRepeat, knobHold);
    // The inherited mouse paths pass a null target.
    if (target) *target = this;
    return 1;
}

// A turn across north keeps what is left of the step: 358 + 3 is 1.
int CBasicADFGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // A drag that has left the knob still counts as taken but does not turn the card.
    if (!knob.contains(px, py)) return 1;
    const std::int32_t step = heldKnobStep(knobRepeat, knobHold);
    if (!step) return 1;
    // Bit 2 of the buttons turns the card up; without it the card turns down. The knob's picture
    // moves one frame per turn, whatever the size of the step.
    const bool up = (buttons & 2) != 0;
    cardHeading = wrap360f(cardHeading + static_cast<float>(up ? step : -step));
    if (up)
        knob.nextFrame();
    else
        knob.previousFrame();
    return 1;
}

int CBasicADFGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (!knob.contains(px, py)) return 0;
    return knob.setCursor(this);
}

// ---- help, art and copies ----

void CBasicADFGauge::showHelp(std::int32_t px, std::int32_t py) {
    StringSB first;
    // Off the knob, or when the knob has no help to give, the gauge's own text is used. The second
    // line is the card heading cut to whole degrees, so 359.9 shows as 359.
    if (!knob.contains(px, py) || !knob.showHelp(first)) first = helpText;
    char line[64];
    std::snprintf(line, sizeof line, "%d (%s)", static_cast<int>(cardHeading), translateText("Heading"));
    drawHelpBox(first.text(), line, nullptr, nullptr, -1);
}

void CBasicADFGauge::setBrightness(float level) {
    CNeedleGauge::setBrightness(level);
    knob.setBrightness(level);
}

void CBasicADFGauge::findArtFiles(StringList& list) {
    CNeedleGauge::findArtFiles(list);
    knob.findArtFiles(list);
}

// The base part is copied by assignment and this class's fields one by one, so a new field must be
// added here too. The card pointer is shared, not duplicated. readFinished comes last because it
// places the knob from the copied x and y.
CGauge* CBasicADFGauge::clone() const {
    auto* copy = new CBasicADFGauge;
    static_cast<CNeedleGauge&>(*copy) = *this;
    copy->knob = knob;
    copy->card = card;
    copy->cardHeading = cardHeading;
    copy->radio = radio;
    copy->knobRepeat = knobRepeat;
    copy->knobHold = knobHold;
    copy->readFinished();
    return copy;
}
