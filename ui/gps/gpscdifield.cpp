/*
 * Turns the aircraft's distance off the active leg into a needle, a steering line or a short
 * readout, and prints the full-scale setting. crossTrackFeet() is the common source: it decides
 * whether there is guidance and gives signed feet, which callers convert to the receiver's units
 * or to a share of full scale. Mouse clicks step the mode, and drawContent() picks the picture
 * from it.
 */
#include "ui/gps/gpscdifield.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/sim/vehicle.h"
#include "engine/drawsurface.h"
#include "ui/gps/gpsfont.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

namespace {
constexpr double kGPSCDIFeetPerNm = 6076.0;

// Without a vehicle this gives a default position, so callers need no null test.
SPosition gpscdiAircraft(const CKLN89GPSRadio& gps) {
    const CVehicle* vehicle = gps.ownerVehicle();
    return vehicle ? vehicle->cgPosition() : SPosition{};
}
}  // namespace

void CGPSCDIField::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPageField::setOwner(receiver);
    // Fifteen cells hold the scale line, such as "CDI Scale:0.3nm".
    setLength(15);
    mode = kGraphic;
    scale = 5.0;
}

void CGPSCDIField::cycleScale() {
    // Exact comparison works because scale is assigned from these same literals.
    if (scale == 0.3)
        scale = 1.0;
    else if (scale == 1.0)
        scale = 5.0;
    else if (scale == 5.0)
        scale = 0.3;
}

// feet may be overwritten even on failure, so use it only when this returns true.
bool CGPSCDIField::crossTrackFeet(double& feet) const {
    if (!owner || owner->navigationMode == CKLN89GPSRadio::kNoGuidance) return false;
    const CSegment* leg = owner->activeLeg();
    if (!leg) return false;
    feet = leg->crossTrackDistance(gpscdiAircraft(*owner));
    return std::isfinite(feet);
}

void CGPSCDIField::crossTrackText(char* out, std::size_t size) {
    if (!size) return;
    double feet = 0.0;
    if (!crossTrackFeet(feet)) {
        std::snprintf(out, size, "-.--");
        return;
    }
    // Stored even when the text below shows dashes for being beyond 100. Without guidance this
    // line isn't reached and the last value stays.
    crossTrack = feet * distanceFactor(*owner);
    const double magnitude = std::fabs(crossTrack);
    const char side[2] = {static_cast<char>(crossTrack >= 0.0 ? 96 : 92), 0};
    if (magnitude <= 10.0)
        std::snprintf(out, size, "%4.2f%s", magnitude, side);
    else if (magnitude <= 100.0)
        std::snprintf(out, size, "%4.1f%s", magnitude, side);
    else
        std::snprintf(out, size, "-.--");
}

void CGPSCDIField::scaleText(char* out, std::size_t size) const {
    if (!size) return;
    if (!owner) {
        out[0] = 0;
        return;
    }
    // In km, 0.3 nm is 1822.8 ft or 0.556 km, which prints as 0.6km.
    std::snprintf(out, size, "CDI Scale:%3.1f%s", scale * kGPSCDIFeetPerNm * distanceFactor(*owner),
                  distanceUnitText(*owner));
}

void CGPSCDIField::flyText(char* out, std::size_t size) const {
    if (!size) return;
    if (!owner) {
        out[0] = 0;
        return;
    }
    double feet = 0.0;
    if (!crossTrackFeet(feet)) {
        std::snprintf(out, size, "Fly -  --.-%s", distanceUnitText(*owner));
        return;
    }
    const double distance = feet * distanceFactor(*owner);
    // Positive is right of the leg, so the way back is to the left: 2 nm to the right reads "Fly L
    // 2.00nm".
    std::snprintf(out, size, "Fly %s%6.2f%s", distance >= 0.0 ? "L" : "R", std::fabs(distance),
                  distanceUnitText(*owner));
}

void CGPSCDIField::mouseNotice(SMouseNotice& mouse) {
    recordMouse(mouse);
    if (mouse.isLeftClick())
        mode = mode >= kScaleText ? kGraphic : mode + 1;
    else if (mouse.isRightClick())
        mode = mode <= kGraphic ? kScaleText : mode - 1;
}

void CGPSCDIField::draw() {
    if (!owner) return;
    setBrightColour();
    if (gpsLargeDisplay(*owner)) trackMouse();
    if (inverse) gpsTextFlags |= kGPSTextInverse;
    if (hover) {
        // Only the content blinks under the mouse; the underline stays.
        if (gpsBlinkOn()) drawContent();
        setBrightColour();
        underlineCells(pageSurface(), row, column, length);
    } else {
        drawContent();
    }
    // gpsTextFlags outlives this call; a flag left set would carry over to text drawn later.
    gpsTextFlags &= static_cast<std::uint8_t>(~kGPSTextInverse);
}

void CGPSCDIField::drawContent() const {
    const CDrawSurface& surface = pageSurface();
    char text[40];
    if (mode == kFlyText) {
        flyText(text, sizeof text);
        gpsDigitTextDraw(surface, 1, 9, text);
        return;
    }
    if (mode == kScaleText) {
        scaleText(text, sizeof text);
        gpsDigitTextDraw(surface, 1, 8, text);
        return;
    }
    double feet = 0.0;
    if (!crossTrackFeet(feet)) {
        gpsDigitTextDraw(surface, 1, 10, "&&F&L A&G&&");
        return;
    }
    // The needle shows where the leg lies, opposite to the aircraft's offset: 1 nm right at the 5
    // nm scale is -6076 / 30380 = -0.2, left of centre.
    const double deviation = -feet / (scale * kGPSCDIFeetPerNm);
    std::int32_t form = kToForm;
    if (owner->navigationMode != CKLN89GPSRadio::kDirectTo) {
        const SPosition aircraft = gpscdiAircraft(*owner);
        // FROM applies once the waypoint is farther away than the leg's origin; equal distances
        // and direct-to stay TO.
        if (greatCircleDistance(aircraft, owner->activeWaypoint.position) >
            greatCircleDistance(aircraft, owner->origin.position))
            form = kFromForm;
    }
    drawDeviation(1, 10, deviation, form);
}

int CGPSCDIField::needleX(int cellColumn, double deviation) const {
    if (!owner) return 0;
    const int w = gpsCellWidth(*owner);
    // std::clamp passes NaN through, and converting NaN to int is undefined.
    if (!std::isfinite(deviation)) deviation = 0.0;
    deviation = std::clamp(deviation, -1.0, 1.0);
    // Deviation -1 falls in cell 0, 0 in cell 5, which is the gap, and 1 in cell 10; w / 2 puts
    // the needle at the middle of its cell.
    int x = static_cast<int>(w * ((deviation + 1.0) * 0.5) * 10.0) + cellColumn * w + w / 2;
    if (!gpsLargeDisplay(*owner))
        x += 2;
    else if (x % 2 == 0)
        ++x;
    return x;
}

void CGPSCDIField::drawDeviation(int cellRow, int cellColumn, double deviation, std::int32_t form) const {
    if (!owner) return;
    const CDrawSurface& surface = pageSurface();
    const bool large = gpsLargeDisplay(*owner);
    const int w = gpsCellWidth(*owner), h = gpsCellHeight(*owner);
    const int s = large ? 2 : 1;
    gpsDigitTextDraw(surface, cellRow, cellColumn, "&&&&& &&&&&");
    const int x = needleX(cellColumn, deviation);
    const int top = cellRow * h + 1;
    for (int covered = 0; covered < h - s; covered += s) {
        surface.plot(x, top + covered);
        surface.plot(x + s, top + covered);
    }
    // The mark: a triangle in the gap, pointing up for TO and down for FROM, on a black base
    // line that keeps it apart from the needle.
    const int middle = (cellColumn + 5) * w + w / 2;
    const int base = cellRow * h + h / 2;
    const int rows = 3;
    CDrawSurface::setBlack();
    // Nine points wide, two more on each side than the triangle's widest row of five, and one step
    // outside its base.
    for (int i = -rows - 1; i <= rows + 1; ++i) surface.plot(middle + i * s, form == kToForm ? base + s : base - s);
    if (owner->status == 1)
        setDimColour(*owner);
    else
        setBrightColour();
    for (int r = 0; r < rows; ++r) {
        const int y = form == kToForm ? base - r * s : base + r * s;
        const int half = rows - 1 - r;
        for (int i = -half; i <= half; ++i) surface.plot(middle + i * s, y);
    }
    setBrightColour();
}
