/*
 * Draws the autopilot panel's preselected altitude on rolling drums and lets a held knob change
 * it. Reading the tags gives the positions and strip names, readFinished loads the strips and
 * derives the cell heights, and fetchValue finds the panel through the message's responder. The
 * altitude itself stays in the panel: drawNeedles and mouseDrag ask for it on each call, and both
 * do without it while no panel is known. A press only claims the mouse; the drag calls do the
 * stepping with two timers and a growing step, which mouseUp resets.
 */
#include "cockpit/gauges/altpreselect.h"

#include <algorithm>

#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "support/tag.h"

const SClassInfo CAnalogAltPreselectGauge::classRecord("CAnalogAltPreselectGauge", makeTag("apre"),
                                                       &newObject<CAnalogAltPreselectGauge>, &CGauge::classRecord, 0);

namespace {

// Times in 1/65536 s.
constexpr std::int32_t kPreselectSecond = 65536;
// An eighth of a second between steps.
constexpr std::int32_t kPreselectRepeat = 8192;
constexpr double kPreselectLargestStep = 1000.0;
constexpr double kPreselectFirstStep = 10.0;

}  // namespace

// Splits the altitude by truncation, so 12,950.7 ft gives 1, 2000, 900 and 50. Thousands and
// hundreds keep their weight in feet, while ones holds all the feet below the hundred, 0 to 99,
// and not one digit.
CAnalogAltPreselectGauge::SDrums CAnalogAltPreselectGauge::drumsFor(double feet) {
    SDrums d;
    d.tenThousands = truncToInt32(feet) / 10000;
    const double r1 = feet - 10000.0 * d.tenThousands;
    d.thousands = 1000 * (truncToInt32(r1) / 1000);
    const double r2 = r1 - d.thousands;
    d.hundreds = 100 * (truncToInt32(r2) / 100);
    d.ones = truncToInt32(r2 - d.hundreds);
    // The higher drums roll over during the last hundred feet before they change.
    d.tenThousandsCells = d.tenThousands + (d.thousands == 9000 && d.hundreds == 900 ? d.ones * 0.01 : 0.0);
    // At 12,950 ft this gives 2.5, halfway from 2 to 3, and the ten-thousands stay at 1. At 9,950
    // ft both roll, to 9.5 and 0.5.
    d.thousandsCells = d.thousands * 0.001 + (d.hundreds == 900 ? d.ones * 0.01 : 0.0);
    // The hundreds have no threshold and roll with every foot: 950 gives 9.5, partly in the
    // eleventh cell, the second 0.
    d.hundredsCells = (d.hundreds + d.ones) * 0.01;
    return d;
}

int CAnalogAltPreselectGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("aler"): alertArea.readFrom(stream, 1); return kHandled;
        case makeTag("knob"): knobArea.readFrom(stream, 1); return kHandled;
        case makeTag("ceil"): stream.readDouble(ceiling); return kHandled;
        case makeTag("zero"): stream.readString(zeroDrumName); return kHandled;
        case makeTag("digi"): stream.readString(digitDrumName); return kHandled;
        case makeTag("fdig"): stream.readString(tenThousandsDrumName); return kHandled;
        case makeTag("thou"):
            readPanelInt(stream, thousandsX);
            readPanelInt(stream, thousandsY);
            return kHandled;
        case makeTag("hund"):
            readPanelInt(stream, hundredsX);
            readPanelInt(stream, hundredsY);
            return kHandled;
        case makeTag("ones"):
            readPanelInt(stream, onesX);
            readPanelInt(stream, onesY);
            return kHandled;
        case makeTag("dspc"): readPanelInt(stream, digitSpacing); return kHandled;
        case makeTag("zspc"): readPanelInt(stream, zeroSpacing); return kHandled;
        default: return CGauge::handleTag(tagText, stream);
    }
}

void CAnalogAltPreselectGauge::readFinished() {
    CGauge::readFinished();
    // The areas are read relative to the gauge; the offset lets them be tested against the same
    // coordinates as the gauge.
    alertArea.setOffset(x, y);
    knobArea.setOffset(x, y);
    if (!zeroDrumName.isEmpty()) zeroDrum.loadPBM(zeroDrumName.text());
    if (!digitDrumName.isEmpty()) digitDrum.loadPBM(digitDrumName.text());
    if (!tenThousandsDrumName.isEmpty()) tenThousandsDrum.loadPBM(tenThousandsDrumName.text());
    // A strip 220 rows high gives cells of 20. The ten-thousands strip gets no height of its own
    // and is drawn with the digit strip's, so the two must have equal cells.
    zeroCellHeight = zeroDrum.isEmpty() ? 0 : zeroDrum.height / kDrumCells;
    digitCellHeight = digitDrum.isEmpty() ? 0 : digitDrum.height / kDrumCells;
}

void CAnalogAltPreselectGauge::fetchValue() {
    CGauge::fetchValue();
    // A responder of another class gives null, which turns off the drums and the knob; with no
    // responder the earlier pointer stays.
    if (message.responder) autopilotPanel = dynamic_cast<CAutopilotPanel*>(message.responder);
}

void CAnalogAltPreselectGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    for (const StringSB* name : {&zeroDrumName, &digitDrumName, &tenThousandsDrumName})
        if (!name->isEmpty()) findArtFile(name->text(), list);
    alertArea.findArtFiles(list);
    knobArea.findArtFiles(list);
}

int CAnalogAltPreselectGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (CClickArea* area = firstAreaAt({&alertArea, &knobArea}, px, py)) return area->setCursor(this);
    return CGauge::setCursor(px, py);
}

void CAnalogAltPreselectGauge::showHelp(int px, int py) {
    if (showAreaHelp(*this, {&alertArea, &knobArea}, px, py, helpText.text())) return;
    CGauge::showHelp(px, py);
}

void CAnalogAltPreselectGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    for (CPackedBitmap* drum : {&zeroDrum, &digitDrum, &tenThousandsDrum})
        if (!drum->isEmpty()) drum->setBrightness(level);
    knobArea.setBrightness(level);
    alertArea.setBrightness(getBrightness());
}

void CAnalogAltPreselectGauge::drawDrum(const CPackedBitmap& drum, std::int64_t left, std::int64_t top, double offset,
                                        int cell) const {
    std::int32_t sx = 0, sy = 0;
    if (drum.isEmpty() || !gaugeScreenPoint(left, top, sx, sy)) return;
    // Both rows come from the same offset, so the span doesn't change as the drum rolls: offset
    // 50.5 with a cell of 20 gives rows 50 and 68.
    drum.drawRegion(sx, sy, 0, truncToInt32(offset), drum.width, truncToInt32(offset + cell - 2));
}

void CAnalogAltPreselectGauge::drawNeedles() {
    const std::int64_t bx = std::int64_t{x} + drawOffsetX, by = std::int64_t{y} + drawOffsetY;
    if (autopilotPanel) {
        const SDrums d = drumsFor(autopilotPanel->altitudePreselect());
        const int u = digitCellHeight, z = zeroCellHeight;
        const std::int64_t tx = bx + thousandsX, ty = by + thousandsY;
        drawDrum(tenThousandsDrum, tx, ty, u * d.tenThousandsCells, u);
        // 'thou' places the ten-thousands drum; the thousands drum follows it after that strip's
        // width and 'dspc'.
        drawDrum(digitDrum, tx + digitSpacing + tenThousandsDrum.width, ty, u * d.thousandsCells, u);
        drawDrum(digitDrum, bx + hundredsX, by + hundredsY, u * d.hundredsCells, u);
        // Both right-hand drums take the hundreds' offset, so they roll together with that drum.
        drawDrum(zeroDrum, bx + onesX, by + onesY, u * d.hundredsCells, z);
        drawDrum(zeroDrum, bx + onesX + zeroSpacing + zeroDrum.width, by + onesY, u * d.hundredsCells, z);
        if (autopilotPanel->alerter()) {
            alertArea.setBrightness(getBrightness());
            drawAreaFrame(alertArea, bx, by);
        }
    }
    drawAreaFrame(knobArea, bx, by);
}

int CAnalogAltPreselectGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    // The alert area wins where the two overlap, so a press there is not taken.
    if (alertArea.contains(px, py) || !knobArea.contains(px, py)) return 0;
    if (target) *target = this;
    return 1;
}

int CAnalogAltPreselectGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // Off the knob the press is still held but both timers stand still, and the step reached so
    // far is kept.
    if (!knobArea.contains(px, py) || !autopilotPanel) return 1;
    repeatTimer -= frameStep;
    heldTime += frameStep;
    if (heldTime > kPreselectSecond) {
        // Doubles after each further second held: 10, 20, 40 and so on to 640, then 1,000 instead
        // of 1,280.
        step = std::min(2.0 * step, kPreselectLargestStep);
        heldTime = 0;
    }
    // The timer starts at 0, so the first drag call with time in it steps at once. After that,
    // frames of 2,184 step on every fourth call.
    if (repeatTimer >= 0) return 1;
    repeatTimer = kPreselectRepeat;
    double v = autopilotPanel->altitudePreselect();
    if (buttons & 1)
        v = std::max(v - step, 0.0);
    else if (buttons & 2)
        v = std::min(v + step, ceiling);
    else
        return 1;
    autopilotPanel->setAltitudePreselect(v);
    return 1;
}

int CAnalogAltPreselectGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // Without this the next press would go on with the large step and might wait out the rest of
    // the interval.
    step = kPreselectFirstStep;
    repeatTimer = heldTime = 0;
    return 0;
}
