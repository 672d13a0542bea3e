/*
 * Adds a second value, the marker's, to a needle gauge and lets a knob change it. The tags fill in
 * the settings, then readFinished() places the knob and loads the marker frames that drawing
 * relies on. markerMessage is the shared state: fetchValue() and drawNeedles() ask for its value,
 * markerFrame() turns that value into a frame through the needle's own scale, and mouseDrag()
 * changes it and sends it out. Overrides such as setBrightness() extend the marker and knob to
 * what CNeedleGauge already does.
 */
#include "cockpit/gauges/verticalspeed.h"

#include <cstdio>

#include "cockpit/framework/gaugeunits.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CVerticalSpeedGauge::classRecord("CVerticalSpeedGauge", makeTag("vspd"),
                                                  &newObject<CVerticalSpeedGauge>, &CNeedleGauge::classRecord, 0);

namespace {

constexpr double kVerticalSpeedKnobStep = 100.0;

// "<rate> ft/min" in the user's distance unit.
void climbRateHelpLine(double feetPerMinute, char (&line)[96]) {
    // Code 1 is feet here. The rate is converted first and truncated toward zero afterwards, so
    // -500.7 ft/min shows as -500, or in metres as -152 (from -152.6).
    const std::int32_t shown = preferredUnitCode(1);
    std::snprintf(line, sizeof line, "%d %s/%s", truncToInt32(convertUnits(feetPerMinute, 1, shown)),
                  translateText(gaugeUnitSuffix(shown)), translateText("min"));
}

}  // namespace

CVerticalSpeedGauge::CVerticalSpeedGauge() { markerMessage.receiver = this; }

// The frames are not copied but loaded again by readFinished(), which needs the name and the knob
// initialised first. The knob countdown starts at 0, so a press in progress on the other gauge
// does not carry over.
CVerticalSpeedGauge::CVerticalSpeedGauge(const CVerticalSpeedGauge& other)
    : CNeedleGauge(other),
      markerName(other.markerName),
      markerX(other.markerX),
      markerY(other.markerY),
      markerMessage(other.markerMessage),
      knob(other.knob) {
    // Set again after the copy so that the message belongs to this gauge and not to the one it was
    // copied from.
    markerMessage.receiver = this;
    readFinished();
}

CVerticalSpeedGauge::~CVerticalSpeedGauge() = default;

int CVerticalSpeedGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("vsbg"):
            stream.readString(markerName);
            stream.readInt(markerX);
            stream.readInt(markerY);
            return kHandled;
        case makeTag("vmsg"):
            readMessage(&stream, &markerMessage);
            return kHandled;
        case makeTag("vskb"):
            knob.readFrom(stream, 1);
            return kHandled;
        default:
            return CNeedleGauge::handleTag(tagText, stream);
    }
}

void CVerticalSpeedGauge::readFinished() {
    CNeedleGauge::readFinished();
    // Places the knob's rectangle relative to the gauge: with the gauge at (10, 20), a rectangle
    // from 0 to 9 takes the mouse at (15, 25).
    knob.setOffset(x, y);
    if (!markerName.isEmpty()) markerFrames.load(markerName.text(), 1, 1);
}

void CVerticalSpeedGauge::fetchValue() {
    CGauge::fetchValue();
    if (markerMessage.specified) markerMessage.sendAction(kMessageGetData);
}

void CVerticalSpeedGauge::findArtFiles(StringList& list) {
    if (cursor) cursor->addDependencies(list);
    CNeedleGauge::findArtFiles(list);
    knob.findArtFiles(list);
    if (!markerName.isEmpty()) findArtFile(markerName.text(), list);
}

int CVerticalSpeedGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (knob.contains(px, py)) return knob.setCursor(this);
    return CGauge::setCursor(px, py);
}

void CVerticalSpeedGauge::setBrightness(float level) {
    CNeedleGauge::setBrightness(level);
    // The marker takes the level that getBrightness() returns after the base call, the knob the
    // level passed in.
    if (markerFrames.count > 0) markerFrames.setBrightness(getBrightness());
    if (knob.frameCount() > 0) knob.setBrightness(level);
}

CGauge* CVerticalSpeedGauge::clone() const { return cloneOf(*this); }

// An angle the set has no frame for (a table may map the marker anywhere, a whole turn down
// gives 360) draws no marker rather than reading past the set.
std::int32_t CVerticalSpeedGauge::markerFrame() const {
    // Truncation goes toward zero: 300.5 gives frame 300 and -0.5 gives frame 0. With no frames
    // loaded, every angle gives -1.
    const std::int32_t frame = truncToInt32(valueToAngle(markerMessage.realValue()));
    return frame >= 0 && frame < markerFrames.count ? frame : -1;
}

void CVerticalSpeedGauge::drawNeedles() {
    if (markerFrames.count > 0) {
        if (markerMessage.responder) markerMessage.dispatch(kMessageGetData);
        const std::int32_t frame = markerFrame();
        // The marker's place comes from the panel file: a sum beyond the screen draws nothing.
        std::int32_t px = 0, py = 0;
        // The sums are made in 64 bits so that large panel-file numbers cannot overflow before
        // gaugeScreenPoint() judges them.
        if (frame >= 0 && gaugeScreenPoint(std::int64_t{x} + drawOffsetX + markerX,
                                           std::int64_t{y} + drawOffsetY + markerY, px, py)) {
            const CPackedBitmap& picture = markerFrames.frames[frame];
            picture.drawRegion(px, py, 0, 0, picture.width - 1, picture.height - 1);
        }
        if (knob.frameCount() > 0) knob.drawFrame(x + drawOffsetX, y + drawOffsetY, -1);
    }
    // Drawn last, so the needles lie over the marker and the knob.
    CNeedleGauge::drawNeedles();
}

int CVerticalSpeedGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!knob.contains(px, py)) return 0;
    if (target) *target = this;
    return 1;
}

int CVerticalSpeedGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (!knob.contains(px, py)) return 1;
    knobCountdown -= frameStep;
    // A countdown of exactly 0 still waits. With a frame step of 2048 the first drag steps and
    // leaves 8192, the next four count down to 0, and the one after that steps again.
    if (knobCountdown >= 0) return 1;
    if (buttons & 1) {
        markerMessage.setRealValue(markerMessage.realValue() - kVerticalSpeedKnobStep);
        knob.previousFrame();
    } else if (buttons & 2) {
        markerMessage.setRealValue(markerMessage.realValue() + kVerticalSpeedKnobStep);
        knob.nextFrame();
    }
    // Runs for any button state: with neither bit set the unchanged value goes out, and with both
    // set the first branch wins and lowers it.
    markerMessage.dispatch(kMessageSetData);
    knobCountdown = kKnobInterval;
    return 1;
}

int CVerticalSpeedGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // Without this, the next press would first have to wait out the rest of the old interval.
    knobCountdown = 0;
    return 0;
}

void CVerticalSpeedGauge::showHelp(std::int32_t px, std::int32_t py) {
    char line[96];
    StringSB knobHelp;
    // A knob that gives no help falls through to the gauge's own text and climb rate.
    if (knob.contains(px, py) && knob.showHelp(knobHelp)) {
        climbRateHelpLine(markerMessage.realValue(), line);
        drawHelpBox(knobHelp.text(), line, nullptr, nullptr, -1);
        return;
    }
    climbRateHelpLine(value, line);
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}
