/*
 * Draws an autopilot panel and a temperature and airspeed readout, and turns presses on them into
 * calls on the object behind each. Both gauges cast the message's responder to the class they need
 * in fetchValue; while that gives null, presses change no state, the readout stays blank and the
 * panel draws frame 0 throughout. Momentary controls work as a pair of calls: mouseDown switches
 * something on and claims the press, and mouseUp switches it off again. Art names and areas are
 * collected while tags are read, then loaded and given the gauge's position in readFinished.
 */
#include "cockpit/gauges/duvudogauges.h"

#include <cstdio>

#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/setframe.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "core/radio/autopilotmaster.h"
#include "core/subsystems/indicators.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

const SClassInfo CDuvudoAPPanel::classRecord("CDuvudoAPPanel", makeTag("happ"), &newObject<CDuvudoAPPanel>,
                                             &CGauge::classRecord, 0);
const SClassInfo CDuvudoTemperatureAirSpeedGauge::classRecord("CDuvudoTemperatureAirSpeedGauge", makeTag("hsat"),
                                                              &newObject<CDuvudoTemperatureAirSpeedGauge>,
                                                              &CGauge::classRecord, 0);

namespace {

// A set whose name was never given is left unloaded; setBrightness later passes over sets without
// frames.
void loadDuvudoSet(CPackedBitmapSet& set, const StringSB& name) {
    if (!name.isEmpty()) set.load(name.text(), 0, 1);
}

// Two names on two lines.
void readTwoNames(CStream& stream, StringSB& first, StringSB& second) {
    // The order of the lines matters: yaw before autopilot under 'enga', roll before pitch under
    // 'knob'.
    stream.readString(first);
    stream.readString(second);
}

}  // namespace

// ---- the autopilot panel ----

std::array<CClickArea*, 10> CDuvudoAPPanel::areas() {
    // Reading, positioning and art listing all go through this list. A new area has to be added
    // here and also in the lists written out in showHelp and setCursor.
    return {&rollLeftArea,   &rollRightArea, &pitchUpArea, &pitchDownArea,   &transferArea,
            &turbulenceArea, &yawOnArea,     &yawOffArea,  &autopilotOnArea, &autopilotOffArea};
}

// An area's name is also its tag in the panel file, so the areas need no cases in handleTag. Null
// means the tag belongs to no area.
CClickArea* CDuvudoAPPanel::areaOf(std::uint32_t tag) {
    for (CClickArea* area : areas())
        if (makeTag(area->name) == tag) return area;
    return nullptr;
}

int CDuvudoAPPanel::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // Areas are tried first, so an area named like one of the tags below would take that tag.
    if (CClickArea* area = areaOf(tag)) {
        area->readFrom(stream, 1);
        return kHandled;
    }
    switch (tag) {
        case makeTag("enga"):
            readTwoNames(stream, yawSetName, autopilotSetName);
            return kHandled;
        case makeTag("knob"):
            readTwoNames(stream, rollSetName, pitchSetName);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CDuvudoAPPanel::readFinished() {
    CGauge::readFinished();
    // Loading waits until the whole body is read, because handleTag only stores the names.
    loadDuvudoSet(yawSet, yawSetName);
    loadDuvudoSet(autopilotSet, autopilotSetName);
    loadDuvudoSet(rollSet, rollSetName);
    loadDuvudoSet(pitchSet, pitchSetName);
    for (CClickArea* area : areas()) area->setOffset(x, y);
}

void CDuvudoAPPanel::fetchValue() {
    CGauge::fetchValue();
    // dynamic_cast of a null pointer gives null, so a fetch without a responder clears master just
    // as one of the wrong class does.
    master = dynamic_cast<CAutopilotMasterPanel*>(message.responder);
}

void CDuvudoAPPanel::drawNeedles() {
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    int yaw = 0, engaged = 0, roll = 0, pitch = 0, transfer = 0, turbulence = 0;
    if (master) {
        const bool active = master->isActive() != 0;
        // The yaw damper, transfer and turbulence pictures show their state only while the master
        // is active. The engaged, roll and pitch pictures below follow the master's state without
        // that test.
        yaw = master->yawDamper() && active ? 1 : 0;
        engaged = master->autopilotEngaged();
        // Frames run left, centre, right as 0, 1, 2, and right wins if both are set. Pitch runs
        // down, centre, up in the same way, with down tested first.
        roll = master->rollRight() ? 2 : master->rollLeft() ? 0 : 1;
        pitch = master->rockerDown() ? 0 : master->rockerUp() ? 2 : 1;
        transfer = master->secondPanelSelected() && active ? 1 : 0;
        turbulence = master->turbulenceMode() && active ? 1 : 0;
    }
    // Each set is anchored to one area of its control, the "on" area or the roll-left or pitch-up
    // one, so moving that area in the panel file moves the whole picture.
    drawNearestSetFrame(yawSet, yaw, left + yawOnArea.left, top + yawOnArea.top);
    drawNearestSetFrame(autopilotSet, engaged, left + autopilotOnArea.left, top + autopilotOnArea.top);
    drawNearestSetFrame(rollSet, roll, left + rollLeftArea.left, top + rollLeftArea.top);
    drawNearestSetFrame(pitchSet, pitch, left + pitchUpArea.left, top + pitchUpArea.top);
    if (hasLight()) {
        // These two areas draw their own art, so a lit gauge passes its current level on just
        // before they are drawn.
        transferArea.setBrightness(getBrightness());
        turbulenceArea.setBrightness(getBrightness());
    }
    drawAreaFrame(transferArea, left, top, transfer);
    drawAreaFrame(turbulenceArea, left, top, turbulence);
}

int CDuvudoAPPanel::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!master) return 0;
    // The knob and the wheel act while held: the press is captured until the release.
    if (CClickArea* held = firstAreaAt({&rollLeftArea, &rollRightArea, &pitchUpArea, &pitchDownArea}, px, py)) {
        // One area is held at a time: where two overlap, the earlier one in the list above is
        // taken.
        if (held == &rollLeftArea) master->setRollLeft(1);
        if (held == &rollRightArea) master->setRollRight(1);
        if (held == &pitchUpArea) master->setRockerUp(1);
        if (held == &pitchDownArea) master->setRockerDown(1);
        // Remembered so that mouseUp can let go of the same control, wherever the pointer is by
        // then.
        pressedArea = held;
        if (target) *target = this;
        return 1;
    }
    // The remaining areas act once on the press and return 0, so no release is awaited. On and off
    // have separate areas that set a fixed state and do not toggle. The tests are independent, so
    // overlapping areas would each act.
    if (yawOnArea.contains(px, py)) master->setYawDamper(1);
    if (yawOffArea.contains(px, py)) master->setYawDamper(0);
    if (autopilotOnArea.contains(px, py)) master->setAutopilotEngaged(1);
    if (autopilotOffArea.contains(px, py)) master->setAutopilotEngaged(0);
    if (turbulenceArea.contains(px, py)) master->setTurbulenceMode(1);
    if (transferArea.contains(px, py)) master->transfer();
    return 0;
}

// The pointer's position is ignored and pressedArea alone decides what to switch off. A release
// with no held control therefore changes nothing in the master.
int CDuvudoAPPanel::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if (master) {
        if (pressedArea == &pitchDownArea) master->setRockerDown(0);
        if (pressedArea == &rollLeftArea) master->setRollLeft(0);
        if (pressedArea == &rollRightArea) master->setRollRight(0);
        if (pressedArea == &pitchUpArea) master->setRockerUp(0);
    }
    // Cleared even without a master, so a later release cannot act on an old press.
    pressedArea = nullptr;
    return 0;
}

void CDuvudoAPPanel::showHelp(int px, int py) {
    if (showAreaHelp(*this,
                     {&rollLeftArea, &rollRightArea, &pitchUpArea, &pitchDownArea, &yawOnArea, &yawOffArea,
                      &autopilotOnArea, &autopilotOffArea, &transferArea, &turbulenceArea},
                     px, py))
        return;
    // Reached when none of the ten areas had help to show at this point.
    CGauge::showHelp(px, py);
}

int CDuvudoAPPanel::setCursor(std::int32_t px, std::int32_t py) {
    if (CClickArea* area =
            firstAreaAt({&rollLeftArea, &rollRightArea, &pitchUpArea, &pitchDownArea, &yawOnArea, &yawOffArea,
                         &autopilotOnArea, &autopilotOffArea, &transferArea, &turbulenceArea},
                        px, py))
        return area->setCursor(this);
    return CGauge::setCursor(px, py);
}

void CDuvudoAPPanel::setBrightness(float level) {
    // The level is stored here directly and not through the base class. Only the sets that have
    // frames and the two areas with art of their own are passed the level; the other areas are
    // drawn through the sets.
    brightness = level;
    for (CPackedBitmapSet* set : {&yawSet, &autopilotSet, &rollSet, &pitchSet})
        if (set->count > 0) set->setBrightness(level);
    transferArea.setBrightness(level);
    turbulenceArea.setBrightness(level);
}

void CDuvudoAPPanel::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    // Works from the names and not from the loaded sets; unnamed ones are skipped.
    for (const StringSB* name : {&yawSetName, &autopilotSetName, &rollSetName, &pitchSetName})
        if (!name->isEmpty()) findArtFile(name->text(), list);
    for (CClickArea* area : areas()) area->findArtFiles(list);
}

// ---- the temperature and airspeed display ----

int CDuvudoTemperatureAirSpeedGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("tat_"):
            totalButton.readFrom(stream, 1);
            return kHandled;
        case makeTag("sat_"):
            temperatureField.readFrom(stream, 1);
            return kHandled;
        case makeTag("tas_"):
            airspeedField.readFrom(stream, 1);
            return kHandled;
        case makeTag("ft13"):
            largeFont = true;
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CDuvudoTemperatureAirSpeedGauge::readFinished() {
    CGauge::readFinished();
    for (CClickArea* area : {&totalButton, &temperatureField, &airspeedField}) area->setOffset(x, y);
}

void CDuvudoTemperatureAirSpeedGauge::fetchValue() {
    CGauge::fetchValue();
    // As in the panel above, a missing or unsuitable responder leaves this null, and the other
    // methods test for that.
    display = dynamic_cast<CTemperatureAirSpeedDisplay*>(message.responder);
}

// Looked up at each call and not stored, so the result follows the font pointer of the moment,
// which drawNeedles checks for null.
CBitFont* CDuvudoTemperatureAirSpeedGauge::font() const { return largeFont ? uiFontDg13 : uiFontDigi; }

void CDuvudoTemperatureAirSpeedGauge::drawNeedles() {
    CBitFont* digits = font();
    if (!display || !display->isActive() || !digits) return;
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    CBitFont::setTrueColor(215, 90, 0);
    // Mode 0 shows the outside air temperature and any other mode the total. The button sets mode
    // 1 while it is held, so the total is shown for just that long.
    const double temperature =
        display->getMode() == 0 ? display->outsideAirTemperature() : display->totalAirTemperature();
    char text[16];
    // The fraction is dropped, not rounded: 12.9 prints as 12. A 32-bit integer needs at most 11
    // characters with its sign, so 16 bytes are enough.
    std::snprintf(text, sizeof text, "%d", truncToInt32(temperature));
    // Placed by the field's right edge, so longer numbers and a minus sign grow to the left.
    drawGaugeTextRight(digits, text, left + temperatureField.right, top + temperatureField.top);
    // Padded with zeros to three digits: 95 prints as 095, while 1200 keeps all four.
    std::snprintf(text, sizeof text, "%03d", truncToInt32(display->trueAirspeed()));
    drawGaugeTextRight(digits, text, left + airspeedField.right, top + airspeedField.top);
}

int CDuvudoTemperatureAirSpeedGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!totalButton.contains(px, py)) return 0;
    // The press is claimed below even when no display is bound; only the mode change depends on
    // it.
    if (display) display->setMode(1);
    if (target) *target = this;
    return 1;
}

int CDuvudoTemperatureAirSpeedGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // Whatever the pointer is over on release, the readout goes back to mode 0.
    if (display) display->setMode(0);
    return 0;
}

void CDuvudoTemperatureAirSpeedGauge::showHelp(int px, int py) {
    if (showAreaHelp(*this, {&totalButton, &temperatureField, &airspeedField}, px, py)) return;
    CGauge::showHelp(px, py);
}

int CDuvudoTemperatureAirSpeedGauge::setCursor(std::int32_t px, std::int32_t py) {
    // Only the button can change the cursor, and only if it has one; over the two text fields the
    // gauge's own cursor stays.
    if (totalButton.contains(px, py) && totalButton.cursor) return totalButton.setCursor(this);
    return CGauge::setCursor(px, py);
}

void CDuvudoTemperatureAirSpeedGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    // The fields are listed along with the button, so art given to any of the three is reported.
    for (CClickArea* area : {&totalButton, &temperatureField, &airspeedField}) area->findArtFiles(list);
}
