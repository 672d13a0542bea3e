/*
 * Puts the engine dials on top of the shared needle and bitmap gauges: the bases fetch the value,
 * and the code here turns it into a help line or extra drawing. Help lines take the gauge's stored
 * value in a fixed unit, convert it where the user has a choice of unit, and hand the text to
 * drawHelpBox. Dials with extra art keep its names while handleTag reads the panel text, load it
 * in readFinished, and load it again in their copy constructors. An override that adds a part,
 * such as the hour meter, knob or plate, also runs a base version of the method, and the order of
 * the two calls decides what is drawn on top or which position is used.
 */
#include "cockpit/gauges/enginegauges.h"

#include <algorithm>
#include <cstdio>

#include "cockpit/framework/gaugeunits.h"
#include "cockpit/gauges/needle.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "engine/bitmapmanager.h"
#include "support/tag.h"
#include "support/translate.h"

// Each record ties a class to its four-letter tag, a function that makes one, and the record of
// its base. The base record has to follow the C++ base class: CDualTachometerGauge names
// CTwoNeedleGauge and CBasicAmpGauge names CBitmapGauge, while the others name CNeedleGauge.
const SClassInfo COilPressureGauge::classRecord("COilPressureGauge", makeTag("oilp"), &newObject<COilPressureGauge>,
                                                &CNeedleGauge::classRecord, 0);
const SClassInfo COilTemperatureGauge::classRecord("COilTemperatureGauge", makeTag("oilt"),
                                                   &newObject<COilTemperatureGauge>, &CNeedleGauge::classRecord, 0);
const SClassInfo CAmmeterGauge::classRecord("CAmmeterGauge", makeTag("amms"), &newObject<CAmmeterGauge>,
                                            &CNeedleGauge::classRecord, 0);
const SClassInfo CFuelFlowGauge::classRecord("CFuelFlowGauge", makeTag("fflw"), &newObject<CFuelFlowGauge>,
                                             &CNeedleGauge::classRecord, 0);
const SClassInfo CVacuumGauge::classRecord("CVacuumGauge", makeTag("vacu"), &newObject<CVacuumGauge>,
                                           &CNeedleGauge::classRecord, 0);
const SClassInfo CFuelGauge::classRecord("CFuelGauge", makeTag("fuel"), &newObject<CFuelGauge>,
                                         &CNeedleGauge::classRecord, 0);
const SClassInfo CTachometerGauge::classRecord("CTachometerGauge", makeTag("tach"), &newObject<CTachometerGauge>,
                                               &CNeedleGauge::classRecord, 0);
const SClassInfo CDualTachometerGauge::classRecord("CDualTachometerGauge", makeTag("dtch"),
                                                   &newObject<CDualTachometerGauge>, &CTwoNeedleGauge::classRecord, 0);
const SClassInfo CExhaustGasTempGauge::classRecord("CExhaustGasTempGauge", makeTag("egtg"),
                                                   &newObject<CExhaustGasTempGauge>, &CNeedleGauge::classRecord, 0);
const SClassInfo CBasicExhaustTempGauge::classRecord("CBasicExhaustTempGauge", makeTag("betg"),
                                                     &newObject<CBasicExhaustTempGauge>, &CNeedleGauge::classRecord, 0);
const SClassInfo CBasicAmpGauge::classRecord("CBasicAmpGauge", makeTag("amps"), &newObject<CBasicAmpGauge>,
                                             &CBitmapGauge::classRecord, 0);

namespace {

// A single byte, \xAF, printed with %c, so a help line that holds it is not valid UTF-8.
constexpr char kEngineDegreeMark = static_cast<char>(175);
// Unit codes as preferredUnitCode, convertUnits and gaugeUnitSuffix take them. They state the unit
// a gauge's value is held in, not the one shown to the user.
constexpr std::int32_t kEngineInchesUnit = 3;
constexpr std::int32_t kEngineGallonsUnit = 5;
constexpr std::int32_t kEngineFahrenheitUnit = 7;

// A value in one of the gauges' fixed units, in the user's unit of that kind, and that unit's
// translated name.
struct SEngineShownValue {
    double value;
    const char* unitName;
};

// The user's choice is looked up from the kind of unit passed in, so the number and the name
// always belong to the same unit. For example, 180 with code 7 and a user who prefers code 8 gives
// about 82.2 and "C"; with code 7 preferred it stays 180 and "F".
SEngineShownValue engineValueInUserUnit(double value, std::int32_t fromUnit) {
    const std::int32_t shown = preferredUnitCode(fromUnit);
    return {convertUnits(value, fromUnit, shown), translateText(gaugeUnitSuffix(shown))};
}

// The picture drawn whole with its top-left corner at (x, y).
void drawEngineArtWhole(const CPackedBitmap& picture, std::int32_t x, std::int32_t y) {
    // The last two arguments name the last column and row, both included, hence the - 1: a 3 x 3
    // picture is drawn from (0, 0) to (2, 2), nine pixels.
    picture.drawRegion(x, y, 0, 0, picture.width - 1, picture.height - 1);
}

}  // namespace

// ---- help lines ----

void COilPressureGauge::showHelp(std::int32_t, std::int32_t) {
    char line[96];
    // The fraction is cut off, not rounded: 45.9 shows as "45 psi". The conversion to an integer
    // is also what %d requires, as value is a double.
    std::snprintf(line, sizeof line, "%d %s", truncToInt32(value), translateText("psi"));
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void COilTemperatureGauge::showHelp(std::int32_t, std::int32_t) {
    const SEngineShownValue shown = engineValueInUserUnit(value, kEngineFahrenheitUnit);
    char line[96];
    std::snprintf(line, sizeof line, "%d%c %s", truncToInt32(shown.value), kEngineDegreeMark, shown.unitName);
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CAmmeterGauge::showHelp(std::int32_t, std::int32_t) {
    char line[96];
    // One decimal with the sign kept, so a discharge of -12.34 reads "-12.3 amp".
    std::snprintf(line, sizeof line, "%.1f %s", value, translateText("amp"));
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CFuelFlowGauge::showHelp(std::int32_t, std::int32_t) {
    const SEngineShownValue shown = engineValueInUserUnit(value, kEngineGallonsUnit);
    char line[96];
    std::snprintf(line, sizeof line, "%.1f %s/%s", shown.value, shown.unitName, translateText("hr"));
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

// Small lengths have a preference of their own, so this asks preferredSmallLengthCode instead of
// going through engineValueInUserUnit. A value of 5.0 inches reads "5.0 in Hg", or "12.7 cm Hg"
// for a user of centimetres.
void CVacuumGauge::showHelp(std::int32_t, std::int32_t) {
    const std::int32_t shownUnit = preferredSmallLengthCode();
    char line[96];
    std::snprintf(line, sizeof line, "%.1f %s %s", convertUnits(value, kEngineInchesUnit, shownUnit),
                  translateText(gaugeUnitSuffix(shownUnit)), translateText("Hg"));
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

double CFuelGauge::fuelQuantity() const {
    // The responder is known only after an earlier request was answered. Until then there is
    // nobody to ask, and the needle's own value stands in.
    if (!message.responder) return value;
    // The 'gals' address goes on a copy because message is the needle's standing request. Written
    // on the original, it would make the next needle update fetch gallons too.
    EventMessage ask(message);
    ask.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("gals")));
    ask.dispatch(kMessageGetData);
    // Set beforehand so that the result is defined even if no number is taken from the answer.
    double gallons = 0.0;
    ask.getDoubleValue(gallons);
    return gallons;
}

void CFuelGauge::showHelp(std::int32_t, std::int32_t) {
    const SEngineShownValue shown = engineValueInUserUnit(fuelQuantity(), kEngineGallonsUnit);
    char line[96];
    std::snprintf(line, sizeof line, "%.1f %s", shown.value, shown.unitName);
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

// ---- the tachometer and its hour meter ----

CTachometerGauge::CTachometerGauge() { hourMeter.attachToParent(this); }

// The meter keeps the place it was copied with; only its parent is the new dial.
CTachometerGauge::CTachometerGauge(const CTachometerGauge& other) : CNeedleGauge(other), hourMeter(other.hourMeter) {
    // The member copy brings along the parent pointer of the other dial's meter, which would
    // dangle once that dial is deleted. It is replaced before readFinished runs, so the meter
    // finishes its setup under the right dial.
    hourMeter.parent = this;
    hourMeter.readFinished();
}

// The 'hobb' block is handed whole to the meter, which reads its own tags from the stream, so a
// <size> or <conn> inside it sets the meter and not the tachometer.
int CTachometerGauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("hobb")) {
        hourMeter.readFrom(stream, 1);
        return kHandled;
    }
    return CNeedleGauge::handleTag(tagText, stream);
}

void CTachometerGauge::showHelp(std::int32_t, std::int32_t) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %s", truncToInt32(value), translateText("rpm"));
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CTachometerGauge::update() {
    CNeedleGauge::update();
    hourMeter.update();
}

// Both need the vehicle, because the meter looks for its own subsystem under its own connection
// name.
void CTachometerGauge::connect(CVehicle* newVehicle, CCockpit* newPanel) {
    CNeedleGauge::connect(newVehicle, newPanel);
    hourMeter.connect(newVehicle, newPanel);
}

void CTachometerGauge::findArtFiles(StringList& list) {
    CNeedleGauge::findArtFiles(list);
    hourMeter.findArtFiles(list);
}

// The meter must move first: its shift is worked out from the dial's old x and y, which the base
// call overwrites. With the dial at (0, 0) and the meter at (8, 10), a move to (100, 50) puts the
// meter at (108, 60). In the other order the shift would be zero and the meter would stay behind.
void CTachometerGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    hourMeter.setPosition(hourMeter.x + newX - x, hourMeter.y + newY - y);
    CNeedleGauge::setPosition(newX, newY);
}

// The offset is passed on as it is, unlike the position, since it is a displacement that both
// parts add when they draw.
void CTachometerGauge::setDrawOffset(std::int32_t dx, std::int32_t dy) {
    CNeedleGauge::setDrawOffset(dx, dy);
    hourMeter.setDrawOffset(dx, dy);
}

void CTachometerGauge::setBrightness(float level) {
    CNeedleGauge::setBrightness(level);
    hourMeter.setBrightness(level);
}

void CTachometerGauge::drawNeedles() {
    hourMeter.drawNeedles();
    CNeedleGauge::drawNeedles();
}

// ---- exhaust gas temperature ----

CExhaustGasTempGauge::CExhaustGasTempGauge(const CExhaustGasTempGauge& other)
    : CNeedleGauge(other),
      referenceName(other.referenceName),
      referenceX(other.referenceX),
      referenceY(other.referenceY),
      referenceValue(other.referenceValue),
      knobName(other.knobName),
      knobX(other.knobX),
      knobY(other.knobY),
      knobFrame(other.knobFrame) {
    // Neither set of frames is in the list above; both are found again from the copied names.
    // knobFrame is copied, so the knob shows the same turn as on the original.
    loadReferenceArt();
}

// Only names and numbers are stored here. The art waits for readFinished, so the tags may come in
// any order.
int CExhaustGasTempGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("egtn"):
            stream.readString(referenceName);
            return kHandled;
        case makeTag("egxy"):
            stream.readInt(referenceX);
            stream.readInt(referenceY);
            return kHandled;
        case makeTag("egtr"):
            stream.readDouble(referenceValue);
            return kHandled;
        case makeTag("egtk"):
            stream.readString(knobName);
            stream.readInt(knobX);
            stream.readInt(knobY);
            return kHandled;
        default:
            return CNeedleGauge::handleTag(tagText, stream);
    }
}

void CExhaustGasTempGauge::readFinished() {
    CNeedleGauge::readFinished();
    loadReferenceArt();
}

// Runs after reading and again for a copy, so it first drops what is there. The reference frames
// are borrowed from the bitmap manager and must not be freed here, while the knob frames belong to
// this gauge and are freed before a reload. An empty name leaves a null pointer or an empty set,
// which the drawing code checks for.
void CExhaustGasTempGauge::loadReferenceArt() {
    referenceFrames = nullptr;
    if (!referenceName.isEmpty() && packedBitmapManager)
        referenceFrames = packedBitmapManager->getBitmapSet(referenceName.text());
    knobFrames.free();
    if (!knobName.isEmpty()) knobFrames.load(knobName.text(), 1, 1);
}

void CExhaustGasTempGauge::showHelp(std::int32_t, std::int32_t) {
    const SEngineShownValue shown = engineValueInUserUnit(value, kEngineFahrenheitUnit);
    const SEngineShownValue reference = engineValueInUserUnit(referenceValue, kEngineFahrenheitUnit);
    char line[160];
    std::snprintf(line, sizeof line, "%d%c %s (%d%c %s)", truncToInt32(shown.value), kEngineDegreeMark, shown.unitName,
                  truncToInt32(reference.value), kEngineDegreeMark, reference.unitName);
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CExhaustGasTempGauge::findArtFiles(StringList& list) {
    CNeedleGauge::findArtFiles(list);
    if (!referenceName.isEmpty()) findArtFile(referenceName.text(), list);
    if (!knobName.isEmpty()) findArtFile(knobName.text(), list);
}

void CExhaustGasTempGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // Read back after the base call, so the pointer and knob are lit by the level the gauge
    // reports and not by the raw argument.
    const float lit = getBrightness();
    if (referenceFrames) referenceFrames->setBrightness(lit);
    if (knobFrames.count > 0) knobFrames.setBrightness(lit);
}

// Runs the reference through the gauge's table to get a frame number. With a table from 0 at -5 to
// 1000 at 5 and three frames, 650 looks up 1.5 and gives frame 1, while 1000 looks up 5 and gives
// -1. Callers must test for -1 before indexing the frames.
std::int32_t CExhaustGasTempGauge::referenceFrame() {
    if (!referenceFrames || referenceFrames->count <= 0 || !table) return -1;
    // The table is prepared on first use, which is why this method is not const.
    if (!table->isPrepared()) table->prepare();
    const std::int32_t frame = truncToInt32(table->lookup(referenceValue));
    return frame >= 0 && frame < referenceFrames->count ? frame : -1;
}

void CExhaustGasTempGauge::drawNeedles() {
    const std::int32_t frame = referenceFrame();
    if (frame >= 0) {
        // Half the set's common size is taken off to centre the picture on the point. For a gauge
        // at x 10 with centreX 10, referenceX 4 and frames 3 wide, left is 10 + 10 + 4 - 1 = 23.
        const std::int32_t left = x + drawOffsetX + centreX + referenceX - referenceFrames->commonWidth / 2;
        const std::int32_t top = y + drawOffsetY + centreY + referenceY - referenceFrames->commonHeight / 2;
        drawEngineArtWhole(referenceFrames->frames[frame], left, top);
    }
    CNeedleGauge::drawNeedles();
}

void CExhaustGasTempGauge::drawOverlay() {
    CBitmapGauge::drawOverlay();
    // knobFrame is 0 even when there is no knob art, so the test against count is what keeps a
    // gauge without a knob from reading an empty set. The knob is placed from the gauge's corner,
    // not its centre.
    if (knobFrame >= 0 && knobFrame < knobFrames.count)
        drawEngineArtWhole(knobFrames.frames[knobFrame], x + drawOffsetX + knobX, y + drawOffsetY + knobY);
}

// Expects to be called again for each frame the button is held, adding the frame's time to
// knobRepeat. A step needs more than 0x2000, or 1/8 s: at 0x1000 a call, the third call makes it.
// The remainder is dropped, so at most one step is made per call however long the frame was.
int CExhaustGasTempGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t buttons, CEventHandler** target) {
    knobRepeat += frameStep;
    if (knobRepeat > 0x2000) {
        knobRepeat = 0;
        // The right button is tested first, so it wins when both are down. The result is held to
        // the range: with a maximum of 1700, 1695 goes to 1700 and not 1705.
        if (buttons & 2) {
            referenceValue = std::min(referenceValue + 10.0, maxValue);
            // The knob picture turns even when the reference is already at its limit. The test of
            // count matters: with no frames, wrapping would leave an index of -1.
            if (knobFrames.count > 0 && ++knobFrame >= knobFrames.count) knobFrame = 0;
        } else if (buttons & 1) {
            referenceValue = std::max(referenceValue - 10.0, minValue);
            if (knobFrames.count > 0 && --knobFrame < 0) knobFrame = knobFrames.count - 1;
        }
    }
    // The gauge claims the press even when no step was due or another button is down. Callers may
    // pass a null target.
    if (target) *target = this;
    return 1;
}

// ---- the basic exhaust temperature dial ----

CBasicExhaustTempGauge::CBasicExhaustTempGauge(const CBasicExhaustTempGauge& other)
    : CNeedleGauge(other), plateName(other.plateName) {
    loadPlate();
}

int CBasicExhaustTempGauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("plat")) {
        stream.readString(plateName);
        return kHandled;
    }
    return CNeedleGauge::handleTag(tagText, stream);
}

void CBasicExhaustTempGauge::readFinished() {
    CNeedleGauge::readFinished();
    loadPlate();
}

// Frees the old plate first, so it can run again on a loaded gauge. Without a name the plate stays
// empty, and the lighting and drawing below pass over it.
void CBasicExhaustTempGauge::loadPlate() {
    plate.freePackedBitmap();
    if (!plateName.isEmpty()) plate.loadPBM(plateName.text());
}

void CBasicExhaustTempGauge::findArtFiles(StringList& list) {
    CNeedleGauge::findArtFiles(list);
    if (!plateName.isEmpty()) findArtFile(plateName.text(), list);
}

void CBasicExhaustTempGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    if (!plate.isEmpty()) plate.setBrightness(getBrightness());
}

void CBasicExhaustTempGauge::drawNeedles() {
    CNeedleGauge::drawNeedles();
    // Placed from the gauge's corner, so how much of the needle it covers depends on the size of
    // the plate.
    if (!plate.isEmpty()) drawEngineArtWhole(plate, x + drawOffsetX, y + drawOffsetY);
}

// ---- the basic ammeter ----

int CBasicAmpGauge::handleTag(const char* tagText, CStream& stream) {
    // Just these three picture tags reach CBitmapGauge; the rest go straight to CGauge. The needle
    // is read with CNeedleGauge's reader although this class does not derive from it, and is not
    // freed here.
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
        case makeTag("imag"):
        case makeTag("over"):
            return CBitmapGauge::handleTag(tagText, stream);
        case makeTag("nedl"):
            needle = CNeedleGauge::readNeedle(stream);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

// Amps map one to one to degrees, clamped to 60 either way: 75 becomes 60, then 60 + 60 + 300 =
// 420, which wraps to 60; -30 gives 330. The test for NaN has to come before the clamp, which
// would let NaN through because every comparison with it is false.
double CBasicAmpGauge::angleForAmps(double amps) {
    if (!(amps == amps)) amps = 0.0;  // a broken answer shows no current
    return wrap360(std::clamp(amps, -60.0, 60.0) + 60.0 + 300.0);
}

// The value is asked for on each draw. Until a subsystem has answered, the request is sent by
// connection tag with user2 as its data tag; after that it goes straight to the remembered
// responder.
void CBasicAmpGauge::drawNeedles() {
    if (!needle) return;
    if (message.responder) {
        message.dispatch(kMessageGetData);
    } else {
        // Cleared first so that an unanswered request draws the needle at 0 amps.
        message.setRealValue(0.0);
        message.setAddressPart(kAddressDataTag, user2);
        message.send(kMessageGetData, makeTag(connection), 0);
    }
    needle->draw(x + centreX + drawOffsetX, y + centreY + drawOffsetY, angleForAmps(message.realValue()));
}

void CBasicAmpGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (needle) needle->findArtFiles(list);
}

// The needle pointer is null until a 'nedl' block is read, so a dial without one adds nothing
// here.
void CBasicAmpGauge::findExtraFiles(StringList& list) {
    if (needle) needle->findExtraFiles(list);
}

void CBasicAmpGauge::findSharedFiles(StringList& list) {
    if (needle) needle->findSharedFiles(list);
}
