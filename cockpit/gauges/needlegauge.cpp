/*
 * Reads a dial's description, turns its value into an angle and draws either a flat needle or,
 * when there is no needle art, a 3D model. Tags fill the fields, readFinished then derives the
 * scale and the start angle, and from there each draw fetches the value, limits it in setValue and
 * maps it in valueToAngle. The needle pointer is usually borrowed from the needle manager;
 * ownsNeedle marks the case where this gauge must delete it, and code that replaces the needle has
 * to keep the two in step.
 */
#include "cockpit/gauges/needlegauge.h"

#include <cmath>
#include <cstring>

#include "cockpit/gauges/askvalue.h"
#include "cockpit/gauges/needle.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/math/angles.h"
#include "core/models/modelmanager.h"
#include "core/object/registry.h"
#include "engine/fixmatrix.h"
#include "support/clone.h"
#include "support/tag.h"

const SClassInfo CNeedleGauge::classRecord("CNeedleGauge", makeTag("need"), &newObject<CNeedleGauge>,
                                           &CBitmapGauge::classRecord, 0);

// The derived scale and start angle come with the copy: nothing to read again.
CNeedleGauge::CNeedleGauge(const CNeedleGauge& other) : CBitmapGauge(other) { copyDial(other); }

CNeedleGauge& CNeedleGauge::operator=(const CNeedleGauge& other) {
    // Assigning a gauge to itself would otherwise free the model, and a private needle, before
    // they are copied from.
    if (this == &other) return *this;
    freeModel();
    // The dial first, so that the reload the bitmap gauge's copy ends with sees it.
    copyDial(other);
    CBitmapGauge::operator=(other);
    return *this;
}

// Serves the copy constructor as well, where the pointers start null and ownsNeedle false, so the
// deletes below have nothing to do.
void CNeedleGauge::copyDial(const CNeedleGauge& other) {
    radius = other.radius;
    startAngle = other.startAngle;
    degreesPerUnit = other.degreesPerUnit;
    angleHigh = other.angleHigh;
    angleLow = other.angleLow;
    needleOffsetX = other.needleOffsetX;
    needleOffsetY = other.needleOffsetY;
    // Takes over just the pivot bit; other bits this gauge has set stay as they are.
    needleFlags = (needleFlags & ~kPivotAtCorner) | (other.needleFlags & kPivotAtCorner);
    modelName = other.modelName;
    freeModel();
    if (other.model) model = other.model->clone();
    if (ownsNeedle) delete needle;
    // makeUnique returns the same pointer for a shared needle and a new object otherwise, so
    // comparing the two pointers is enough to tell whether this gauge owns the result.
    needle = other.needle ? other.needle->makeUnique() : nullptr;
    ownsNeedle = needle && needle != other.needle;
}

CNeedleGauge::~CNeedleGauge() {
    freeModel();
    if (ownsNeedle) delete needle;
}

// The pointer is cleared as well as deleted, since drawing, tag reading and repeated calls all go
// by whether it is null.
void CNeedleGauge::freeModel() {
    delete model;
    model = nullptr;
}

CNeedle* CNeedleGauge::readNeedle(CStream& stream) {
    const std::uint32_t id = stream.readCode();
    // Even with nowhere to keep a needle, its description must be consumed, or its tags would be
    // taken for the gauge's own.
    if (!needleManager) {
        stream.skipObject();
        return nullptr;
    }
    if (CNeedle* known = needleManager->findNeedle(id)) {
        stream.skipObject();
        // A known needle may have taken its pictures from a bitmap manager that has since been
        // replaced, so it fetches them again.
        known->retakePictures();
        return known;
    }
    CNeedle* made = needleManager->createNeedle(id);
    made->readFrom(stream, 1);
    return made;
}

int CNeedleGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("dunt"):
            stream.readDouble(degreesPerUnit);
            return kHandled;
        case makeTag("modl"):
            stream.readString(modelName);
            // The model manager is made once; a further 'modl' adds its entry to the same one.
            if (!model) model = new CModelManager;
            model->addEntry(modelName.text(), makeTag("need"), 0);
            model->selectByCode(makeTag("need"));
            return kHandled;
        case makeTag("nedl"):
            // A private needle goes before its pointer is overwritten. The flag is cleared because
            // what readNeedle returns belongs to the manager.
            if (ownsNeedle) delete needle;
            ownsNeedle = false;
            needle = readNeedle(stream);
            return kHandled;
        case makeTag("noac"):
            needleFlags |= kPivotAtCorner;
            return kHandled;
        case makeTag("noff"):
            stream.readInt(needleOffsetX);
            stream.readInt(needleOffsetY);
            return kHandled;
        case makeTag("radi"):
            stream.readInt(radius);
            return kHandled;
        case makeTag("rang"):
            stream.readDouble(angleLow);
            stream.readDouble(angleHigh);
            return kHandled;
        case makeTag("sang"):
            stream.readDouble(startAngle);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CNeedleGauge::readFinished() {
    CBitmapGauge::readFinished();
    if (minValue != maxValue && angleLow != angleHigh) {
        // A low angle above the high one means the range crosses 0: 300 to 60 sweeps 360 - 300 +
        // 60 = 120 degrees. With minValue above maxValue the scale comes out negative and the
        // needle turns the other way.
        const double sweep = angleLow < angleHigh ? angleHigh - angleLow : 360.0 - angleLow + angleHigh;
        degreesPerUnit = sweep / (maxValue - minValue);
    }
    if (startAngle == kStartAngleUnset) startAngle = angleLow;
}

void CNeedleGauge::fetchNeedleValue() {
    if (std::memcmp(connection, "NONE", 4) == 0) return;
    setValue(askGaugeValue(*this, message, makeTag(connection)));
}

void CNeedleGauge::setValue(double v) {
    previousValue = value;
    value = v;
    // A table accepts values outside the range, and equal limits mean that no range was given.
    if (table || minValue == maxValue) return;
    // The limits may be given in falling order, so they are sorted before use.
    const double low = minValue < maxValue ? minValue : maxValue;
    const double high = minValue < maxValue ? maxValue : minValue;
    if (previousValue < low) previousValue = low;
    if (previousValue > high) previousValue = high;
    if (value < low) value = low;
    if (value > high) value = high;
}

double CNeedleGauge::valueToAngle(double v) const {
    if (table) {
        const double a = table->lookup(v);
        // Without a start angle to add, the table's angle is returned as it is, even beyond 360.
        if (startAngle == kStartAngleUnset || startAngle == 0.0) return a;
        return wrap360(a + startAngle);
    }
    // Values 0 to 200 on angles 30 to 330 give 1.5 degrees per unit, so 100 becomes 100 * 1.5 + 30
    // = 180. When turns are taken off below, the fraction survives: 725.5 loses trunc(725 / 360) =
    // 2 turns and leaves 5.5.
    double a = (minValue != maxValue ? v - minValue : v) * degreesPerUnit + startAngle;
    // Whole turns off by integer division of the truncated angle, as the dial has always done:
    // an exact negative multiple of 360 comes out as 360.
    if (a >= 360.0)
        a -= 360.0 * std::trunc(std::trunc(a) / 360.0);
    else if (a < 0.0)
        a = a - 360.0 * std::trunc(std::trunc(a) / 360.0) + 360.0;
    // Two zero angles switch the limits off.
    if (angleLow == 0.0 && angleHigh == 0.0) return a;
    if (angleHigh >= angleLow) {
        if (a < angleLow) return angleLow;
        if (a > angleHigh) return angleHigh;
        return a;
    }
    // A range across 0 runs from angleLow up through 360 to angleHigh; an angle in the gap
    // between them takes the nearer end.
    if (a >= angleLow || a <= angleHigh) return a;
    // For 300 to 60, an angle of 100 is 40 past the high end and 200 short of the low one, so it
    // becomes 60. A tie, here at 180, goes to the high end.
    return a - angleHigh <= angleLow - a ? angleHigh : angleLow;
}

// Decides between the two drawing methods: drawNeedles needs it true and drawModel needs it false,
// so a gauge with both shows the needle.
bool CNeedleGauge::hasNeedleArt() const { return needle && needle->hasBaseName(); }

bool CNeedleGauge::needlePivot(std::int32_t& px, std::int32_t& py) const {
    // Summed in 64 bits, so that large offsets from a description cannot overflow before
    // gaugeScreenPoint checks the result.
    std::int64_t wideX = std::int64_t{x} + drawOffsetX + needleOffsetX;
    std::int64_t wideY = std::int64_t{y} + drawOffsetY + needleOffsetY;
    if (!(needleFlags & kPivotAtCorner)) {
        wideX += centreX;
        wideY += centreY;
    }
    return gaugeScreenPoint(wideX, wideY, px, py);
}

void CNeedleGauge::drawNeedles() {
    if (!hasNeedleArt()) return;
    fetchNeedleValue();
    // Gauges can share one needle, so each sets its own brightness just before drawing.
    needle->setBrightness(getBrightness());
    std::int32_t px = 0, py = 0;
    if (needlePivot(px, py)) needle->draw(px, py, std::trunc(valueToAngle(value)));
}

void CNeedleGauge::drawModel() {
    if (hasNeedleArt() || !model) return;
    fetchNeedleValue();
    const double angle = std::trunc(valueToAngle(value));
    const std::int32_t w = mul16(aspectFactor, radius);
    std::int32_t left = 0, top = 0, across = 0, down = 0;
    // The window is centred on the gauge, 2 * w wide and 2 * radius high. Both checks come before
    // the first push, so an early return leaves no window or matrix behind.
    if (!gaugeScreenPoint(std::int64_t{x} + centreX - w, std::int64_t{y} + centreY - radius, left, top) ||
        !gaugeScreenPoint(std::int64_t{2} * w, std::int64_t{2} * radius, across, down))
        return;
    push3DWindow(left, top, across, down);
    lightVector16[0] = 0;
    lightVector16[1] = 0;
    lightVector16[2] = 0xFFFF;
    setViewAngles3D(0, 0, 0);
    setEyePosition3D(0, 0, -87381);  // -4/3 in 16.16
    constexpr double kRadiansPerDegreeOfNeedle = 3.14159265358979323846 / 180.0;
    pushMatrixDouble(0.0, -angle * kRadiansPerDegreeOfNeedle, 0.0, 0.0, 0.0, 0.0);
    setModelOrigin(0, 0, 0);
    model->draw();
    popMatrix();
    pop3DWindow();
}

CGauge* CNeedleGauge::clone() const { return cloneOf(*this); }

void CNeedleGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!modelName.isEmpty()) findModelFile(modelName.text(), list);
    if (model) model->collectFileNames(list);
    if (needle) needle->findArtFiles(list);
}

void CNeedleGauge::findSharedFiles(StringList& list) {
    if (model) model->collectFileNames(list);
    if (needle) needle->findSharedFiles(list);
}
