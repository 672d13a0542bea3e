/*
 * Implements two cabin pressure instruments that share one source: fetchValue keeps the message's
 * responder when it is a CPressurization. The first is a pair of knobs: mouseDown notes the area
 * pressed, mouseDrag steps the selected altitude or rate at timed intervals, and the draw methods
 * turn the selected values back into picture frames. The second is a dial that just shows
 * readings: it holds three needle gauges as members, passes setup, movement and tint on to them,
 * and gives them their values right before drawing. Without a source the knobs show their first
 * frame and the needles keep their last values.
 */
#include "cockpit/gauges/cabinpressure.h"

#include <algorithm>
#include <cstdio>

#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/setframe.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/subsystems/pressurization.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CCabinPressureRateKnobGauge::classRecord("CCabinPressureRateKnobGauge", makeTag("cprk"),
                                                          &newObject<CCabinPressureRateKnobGauge>,
                                                          &CBitmapGauge::classRecord, 0);
const SClassInfo CCabinPressureGauge::classRecord("CCabinPressureGauge", makeTag("cprs"),
                                                  &newObject<CCabinPressureGauge>, &CBitmapGauge::classRecord, 0);

namespace {

// The whole part of (frames - 1) * (value - low) / (high - low); 0 for an empty range.
std::int64_t cabinFrameOf(std::int64_t frames, double value, double low, double high) {
    // Keeps the division below from dividing by zero, and a range given backwards also yields
    // frame 0. More than one frame also means the clamp's upper bound is above its lower one.
    if (frames <= 1 || high <= low) return 0;
    // With 11 frames over 0 to 10000, a value of 5600 gives 10 * 0.56 = 5.6 and so frame 5.
    const double at = static_cast<double>(frames - 1) * (value - low) / (high - low);
    // Clamped before the cast, so a value outside the range shows the first or last frame and
    // never an index beyond the set.
    return static_cast<std::int64_t>(std::clamp(at, 0.0, static_cast<double>(frames - 1)));
}

void readRange(CStream& stream, std::int32_t& low, std::int32_t& high) {
    stream.readInt(low);
    stream.readInt(high);
}

}  // namespace

// ---- the knob ----

int CCabinPressureRateKnobGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("alti"):
            readRange(stream, altitudeMin, altitudeMax);
            return kHandled;
        case makeTag("rate"):
            readRange(stream, rateMin, rateMax);
            return kHandled;
        case makeTag("spac"):
            stream.readInt(altitudeStep);
            return kHandled;
        case makeTag("bmap"):
            // In this gauge "bmap" names the altitude knob's set of frames. A face picture can
            // still come in through "imag", which the base class handles.
            stream.readString(altitudeSetName);
            return kHandled;
        case makeTag("ofxy"):
            stream.readInt(altitudeSetX);
            stream.readInt(altitudeSetY);
            return kHandled;
        case makeTag("cabn"):
            altitudeArea.readFrom(stream, 1);
            return kHandled;
        case makeTag("knob"):
            rateArea.readFrom(stream, 1);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CCabinPressureRateKnobGauge::readFinished() {
    CBitmapGauge::readFinished();
    // Needs the gauge's final x and y, so it waits until the whole body has been read.
    altitudeArea.setOffset(x, y);
    rateArea.setOffset(x, y);
    // Without a set the step stays as "spac" gave it.
    if (altitudeSetName.isEmpty()) return;
    altitudeSet.load(altitudeSetName.text(), 0, 1);
    // The set's frames are the knob's stops: they fix the step whatever the file says.
    const std::int64_t frames = altitudeSet.count;
    if (frames == 1)
        altitudeStep = 0;
    else if (frames >= 2)
        altitudeStep = static_cast<std::int32_t>((std::int64_t{altitudeMax} - altitudeMin) / (frames - 1));
}

void CCabinPressureRateKnobGauge::fetchValue() {
    CGauge::fetchValue();
    // Becomes null when the responder is missing or of another type, so each use has to be
    // guarded. It is taken afresh on each fetch and not owned here.
    pressurization = dynamic_cast<CPressurization*>(message.responder);
}

bool CCabinPressureRateKnobGauge::altitudeAreaDefined() const {
    // An area counts as missing when all four sides are 0. mouseDrag and showHelp then let the
    // whole gauge stand in for it.
    return altitudeArea.left != 0 || altitudeArea.top != 0 || altitudeArea.right != 0 || altitudeArea.bottom != 0;
}

void CCabinPressureRateKnobGauge::drawNeedles() {
    std::int64_t frame = 0;
    // At or below the minimum, or without a source, frame 0 is drawn.
    if (pressurization && pressurization->selectedCabinAltitude() > altitudeMin)
        frame = cabinFrameOf(altitudeSet.count, pressurization->selectedCabinAltitude(), altitudeMin, altitudeMax);
    if (altitudeSet.count <= 0) return;
    // The set is tinted at each draw because setBrightness does not pass the level to it.
    altitudeSet.setBrightness(getBrightness());
    drawSetFrame(altitudeSet, frame, std::int64_t{x} + drawOffsetX + altitudeSetX,
                 std::int64_t{y} + drawOffsetY + altitudeSetY);
}

void CCabinPressureRateKnobGauge::drawOverlay() {
    // The rate knob has no turning state of its own: its frame is worked out from the selected
    // rate at each draw. The altitude area is drawn without a frame argument, since stepAltitude
    // moves its frames.
    std::int32_t rateFrame = 0;
    if (pressurization && pressurization->selectedCabinRate() > 0)
        rateFrame = static_cast<std::int32_t>(
            cabinFrameOf(rateArea.frameCount(), pressurization->selectedCabinRate(), rateMin, rateMax));
    // The overlay comes first so that the knobs lie on top of it.
    CBitmapGauge::drawOverlay();
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    if (rateArea.frameCount() > 0) drawAreaFrame(rateArea, left, top, rateFrame);
    if (altitudeArea.frameCount() > 0) drawAreaFrame(altitudeArea, left, top);
}

int CCabinPressureRateKnobGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    // With the countdown at 0, the first drag after the press steps at once instead of waiting a
    // full kStepTime.
    countdown = 0;
    // The rate area is tried first, so it wins where the two overlap.
    if (rateArea.contains(px, py))
        pressedArea = &rateArea;
    else if (altitudeArea.contains(px, py))
        pressedArea = &altitudeArea;
    else
        pressedArea = nullptr;
    // The gauge takes the mouse even when neither area was hit, which the case without an altitude
    // area relies on.
    if (target) *target = this;
    return 1;
}

// The caller must have checked pressurization, as it is used here without a test. Bit 2 of the
// buttons raises the altitude and bit 1 lowers it; with both set it rises.
void CCabinPressureRateKnobGauge::stepAltitude(std::int32_t buttons, bool stepFrames) {
    std::int64_t altitude = pressurization->selectedCabinAltitude();
    if (buttons & 2) {
        // The sum is made in 64 bits and then held to the maximum: 9500 with a step of 1000 and a
        // maximum of 10000 gives 10000. The result therefore fits the 32-bit cast below.
        altitude = std::min<std::int64_t>(altitudeMax, altitude + altitudeStep);
        if (stepFrames) altitudeArea.nextFrame();
    } else if (buttons & 1) {
        altitude = std::max<std::int64_t>(altitudeMin, altitude - altitudeStep);
        if (stepFrames) altitudeArea.previousFrame();
    } else {
        return;
    }
    pressurization->setSelectedCabinAltitude(static_cast<std::int32_t>(altitude));
}

int CCabinPressureRateKnobGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // Drag calls may come on each frame; the countdown turns them into steps spaced by kStepTime.
    // Until it drops below 0 the drag is accepted but changes nothing.
    countdown -= frameStep;
    if (countdown >= 0) return 1;
    countdown = kStepTime;
    if (!pressurization) return 1;
    // The pointer must still be over the area where the press began, so sliding from one knob to
    // the other does not turn the second.
    if (pressedArea == &altitudeArea && altitudeArea.contains(px, py)) {
        stepAltitude(buttons, true);
    } else if (pressedArea == &rateArea && rateArea.contains(px, py)) {
        // Works like the altitude step but with the fixed kRateStep. No frame is advanced, because
        // drawOverlay derives it from the rate.
        std::int64_t rate = pressurization->selectedCabinRate();
        if (buttons & 2)
            rate = std::min<std::int64_t>(rateMax, rate + kRateStep);
        else if (buttons & 1)
            rate = std::max<std::int64_t>(rateMin, rate - kRateStep);
        pressurization->setSelectedCabinRate(static_cast<std::int32_t>(rate));
    } else if (!altitudeAreaDefined()) {
        // A panel without the altitude knob's area makes the whole gauge that knob.
        stepAltitude(buttons, false);
    }
    return 1;
}

int CCabinPressureRateKnobGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    countdown = 0;
    // Once this is null, a drag matches neither knob area until the next press.
    pressedArea = nullptr;
    return 0;
}

void CCabinPressureRateKnobGauge::showHelp(int px, int py) {
    // Without a source there is no value to print, so the plain gauge help is shown.
    if (!pressurization) {
        CGauge::showHelp(px, py);
        return;
    }
    char line[64];
    StringSB text;
    // The rate knob answers if the pointer is over it and it has help text; otherwise the altitude
    // is tried, and last the gauge's own help.
    if (rateArea.contains(px, py) && rateArea.showHelp(text)) {
        std::snprintf(line, sizeof line, "%d %s", static_cast<int>(pressurization->selectedCabinRate()),
                      translateText("fpm"));
        drawHelpBox(text.text(), line, nullptr, nullptr, -1);
        return;
    }
    std::snprintf(line, sizeof line, "%d %s", static_cast<int>(pressurization->selectedCabinAltitude()),
                  translateText("ft"));
    if ((altitudeArea.contains(px, py) && altitudeArea.showHelp(text)) || !altitudeAreaDefined()) {
        drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
        return;
    }
    CGauge::showHelp(px, py);
}

int CCabinPressureRateKnobGauge::setCursor(std::int32_t px, std::int32_t py) {
    // An area without a cursor of its own is passed over, so the gauge's cursor shows there.
    if (rateArea.cursor && rateArea.contains(px, py)) return rateArea.setCursor(this);
    if (altitudeArea.cursor && altitudeArea.contains(px, py)) return altitudeArea.setCursor(this);
    return CGauge::setCursor(px, py);
}

void CCabinPressureRateKnobGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    altitudeArea.setBrightness(level);
    rateArea.setBrightness(level);
}

void CCabinPressureRateKnobGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    // The altitude set is loaded by this class and unknown to the base, so it has to be listed
    // here along with the art of both areas.
    if (!altitudeSetName.isEmpty()) findArtFile(altitudeSetName.text(), list);
    altitudeArea.findArtFiles(list);
    rateArea.findArtFiles(list);
}

// ---- the three-needle dial ----

CCabinPressureGauge::CCabinPressureGauge() { attachNeedles(); }

// The needles are members, so the parent they point to is the dial that holds them. This runs at
// construction and again once the body has been read.
void CCabinPressureGauge::attachNeedles() {
    for (CNeedleGauge* needle : {&altitudeNeedle, &rateNeedle, &differentialNeedle}) needle->attachToParent(this);
}

int CCabinPressureGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("alti"):
            altitudeNeedle.readFrom(stream, 1);
            return kHandled;
        case makeTag("rate"):
            rateNeedle.readFrom(stream, 1);
            return kHandled;
        case makeTag("diff"):
            differentialNeedle.readFrom(stream, 1);
            return kHandled;
        // Unlike in the knob gauge, "bmap" here is the face picture and goes to the base class.
        case makeTag("bmap"):
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CCabinPressureGauge::readFinished() {
    CBitmapGauge::readFinished();
    attachNeedles();
}

void CCabinPressureGauge::fetchValue() {
    CGauge::fetchValue();
    pressurization = dynamic_cast<CPressurization*>(message.responder);
}

void CCabinPressureGauge::update() {
    CGauge::update();
    altitudeNeedle.update();
    differentialNeedle.update();
    rateNeedle.update();
}

void CCabinPressureGauge::connect(CVehicle* newVehicle, CCockpit* newPanel) {
    CGauge::connect(newVehicle, newPanel);
    // The needles are not on the panel by themselves, so they get their vehicle and panel through
    // the dial.
    for (CNeedleGauge* needle : {&altitudeNeedle, &rateNeedle, &differentialNeedle})
        needle->connect(newVehicle, newPanel);
}

void CCabinPressureGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    // The needles move by the same distance as the dial, which needs its old x and y, so this
    // comes before the base call. Moving a dial from 100 to 150 takes a needle at 130 to 130 + 150
    // - 100 = 180.
    for (CNeedleGauge* needle : {&altitudeNeedle, &rateNeedle, &differentialNeedle})
        needle->setPosition(needle->x + newX - x, needle->y + newY - y);
    CGauge::setPosition(newX, newY);
}

void CCabinPressureGauge::setDrawOffset(std::int32_t dx, std::int32_t dy) {
    CGauge::setDrawOffset(dx, dy);
    for (CNeedleGauge* needle : {&altitudeNeedle, &rateNeedle, &differentialNeedle}) needle->setDrawOffset(dx, dy);
}

void CCabinPressureGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    for (CNeedleGauge* needle : {&altitudeNeedle, &rateNeedle, &differentialNeedle}) needle->setBrightness(level);
}

void CCabinPressureGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (CNeedleGauge* needle : {&altitudeNeedle, &rateNeedle, &differentialNeedle}) needle->findArtFiles(list);
}

void CCabinPressureGauge::setNeedleValues() {
    // Without a source the needles stay where they were last set.
    if (!pressurization) return;
    altitudeNeedle.setValue(pressurization->getCabinAltitude());
    rateNeedle.setValue(pressurization->cabinClimbRate());
    differentialNeedle.setValue(pressurization->getDifferentialPressure());
}

void CCabinPressureGauge::drawNeedles() {
    setNeedleValues();
    // The values were set just above, so the needles show the current readings. The order decides
    // what covers what: the differential needle lies lowest and the rate needle on top.
    for (CNeedleGauge* needle : {&differentialNeedle, &altitudeNeedle, &rateNeedle}) needle->drawNeedles();
}
