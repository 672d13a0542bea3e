#include "ui/gps/gpssetpages.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "ui/gps/gpsfont.h"
#include "ui/gps/gpsposfields.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

// ---- SET ----

CGPSPageSET::CGPSPageSET() {
    firstSubPage = 1;
    currentSubPage = 1;
    subPageCount = 11;
    pageGroup = 9;
}

CGPSPageSET::~CGPSPageSET() {
    for (const SShownField& f : shownFields())
        if (f.field->getParent() == this) removeChild(f.field);
}

std::array<CGPSPageSET::SShownField, 12> CGPSPageSET::shownFields() {
    return {{{&timeZone, 2},
             {&magneticVariation, 2},
             {&turnAnticipation, 4},
             {&firstCharacter, 5},
             {&minimumRunwayLength, 6},
             {&runwaySurface, 6},
             {&airspaceAlert, 7},
             {&alertBuffer, 7},
             {&distanceUnits, 8},
             {&baroUnits, 8},
             {&altitudeUnits, 8},
             {&minimumBrightness, 11}}};
}

namespace {
void placeField(CGPSPageField& field, CKLN89GPSRadio* receiver, int row, int column, int length) {
    field.setOwner(receiver);
    field.setCell(row, column);
    if (length > 0) field.setLength(length);
}

void rangeField(CGPSIntField& field, int minimum, int maximum, int step, int value) {
    field.setMaximum(maximum);
    field.setMinimum(minimum);
    field.setStep(step);
    field.setValue(value);
}
}  // namespace

void CGPSPageSET::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = 1;
    setName("SET");
    const CVehicle* vehicle = receiver ? receiver->ownerVehicleOf() : nullptr;
    const SPosition here = vehicle ? vehicle->position() : SPosition{};
    char text[32];
    SGPSAngle(SGPSAngle::kLatitude, here.latitude).formatLatitude(text, sizeof text);
    initialLatitude = text;
    SGPSAngle(SGPSAngle::kLongitude, here.longitude.value).formatLongitude(text, sizeof text);
    initialLongitude = text;

    placeField(timeZone, receiver, 1, 20, 0);
    placeField(magneticVariation, receiver, 3, 17, 0);
    placeField(turnAnticipation, receiver, 2, 10, 8);
    placeField(firstCharacter, receiver, 3, 17, 1);
    firstCharacter.setFieldText("K");
    placeField(minimumRunwayLength, receiver, 2, 16, 0);
    rangeField(minimumRunwayLength, 1000, 5000, 100, 5000);
    placeField(runwaySurface, receiver, 3, 16, 3);
    runwaySurface.stateCount = 2;
    runwaySurface.setState(1);
    placeField(airspaceAlert, receiver, 1, 11, 8);
    airspaceAlert.stateCount = 2;
    placeField(alertBuffer, receiver, 2, 15, 0);
    rangeField(alertBuffer, 300, 59900, 100, 5000);
    placeField(distanceUnits, receiver, 3, 17, 0);
    placeField(baroUnits, receiver, 1, 17, 0);
    placeField(altitudeUnits, receiver, 2, 17, 0);
    placeField(minimumBrightness, receiver, 3, 13, 0);
    rangeField(minimumBrightness, 0, 9, 1, 4);
    for (const SShownField& f : shownFields())
        if (f.field->getParent() != this) addChild(f.field);
    subPageChanged();
}

void CGPSPageSET::subPageChanged() {
    for (const SShownField& f : shownFields()) f.field->setVisible(f.subPage == currentSubPage);
}

void CGPSPageSET::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (code == kGPSEventDirectTo && owner) owner->offerActiveToDirectTo();
}

void CGPSPageSET::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setDimColour(*owner);
    drawSubPage();
    drawDivider();
    drawLeftColumn(name.text(), currentSubPage, 1);
    drawGroupMark(pageGroup);
}

void CGPSPageSET::drawSubPage() {
    char text[48];
    const CQelTime now = situation ? situation->situationTime : CQelTime{};
    switch (currentSubPage) {
        case 1:
            drawText(0, 7, "INIT POS:");
            drawText(1, 10, initialLatitude.text());
            drawText(2, 10, initialLongitude.text());
            break;
        case 2:
            drawText(0, 7, "DATE");
            dateOf(now).formatDate(text, sizeof text);
            drawText(0, 12, text);
            drawText(1, 7, "TIME");
            timeOfDay(now).formatHourMinute(text, sizeof text, timeZone.utcOffset());
            drawText(1, 12, text);
            drawText(2, 7, zoneLongName(timeZone.state));
            drawText(3, 7, "Mag Var: >Auto");
            break;
        case 3:
            drawText(0, 8, "Update DB on");
            drawText(1, 8, "ground only");
            drawText(2, 7, "Key   00000000");
            drawText(3, 7, "Update pub DB?");
            break;
        case 4:
            turnAnticipation.setVisible(false);
            drawText(0, 12, "TURN");
            drawText(1, 8, "ANTICIPATION");
            drawText(2, 10, "DISABLED");
            break;
        case 5:
            drawText(0, 7, "Default First");
            drawText(1, 8, "Character of");
            drawText(2, 7, "Wpt Identifier");
            drawText(3, 10, "Entry:");
            break;
        case 6:
            runwaySurface.setFieldText(runwaySurface.state == 0 ? "HRD" : "ANY");
            drawText(0, 8, "NEAREST APT");
            drawText(1, 10, "CRITERIA");
            drawText(2, 7, "Length:");
            drawText(2, 20, altitudeUnitText(*owner));
            drawText(3, 7, "Surface:");
            break;
        case 7:
            drawText(0, 10, "SUA ALERT");
            drawText(1, 11, "DISABLED");
            airspaceAlert.setVisible(false);
            alertBuffer.setVisible(false);
            break;
        case 8:
            drawText(0, 10, "SET UNITS:");
            drawText(1, 7, "Baro    :");
            drawText(2, 7, "Alt-Apt :");
            drawText(3, 7, "Dist-Vel:");
            break;
        case 9:
            drawText(0, 10, "Altitude");
            drawText(1, 8, "Alert: OFF");
            break;
        case 10:
            drawText(0, 9, "BUS MONITOR");
            std::snprintf(text, sizeof text, "Bus Volt   %4.1fV", static_cast<double>(owner->getVoltage()));
            drawText(1, 7, text);
            drawText(2, 7, "Alert Volt 10.0V");
            drawText(3, 7, "Alert Delay  15S");
            break;
        case 11:
            drawText(0, 9, "MIN DISPLAY");
            drawText(1, 8, "BRIGHTNESS ADJ");
            if (std::strcmp(minimumBrightness.text(), "4") == 0) drawText(3, 15, "Default");
            break;
        default:
            break;
    }
}

// ---- ALT ----

CGPSPageALT::CGPSPageALT() {
    firstSubPage = 1;
    currentSubPage = 1;
    subPageCount = 1;
}

CGPSPageALT::~CGPSPageALT() {
    if (baroField.getParent() == this) removeChild(&baroField);
}

void CGPSPageALT::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = 1;
    setName("ALT");
    pageNumberField.setOwner(receiver);
    baroField.setOwner(receiver);
    baroField.moveToCell(0, 14);
    if (baroField.getParent() != this) addChild(&baroField);
}

void CGPSPageALT::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (code == kGPSEventDirectTo && owner) owner->offerActiveToDirectTo();
    if (code == CKLN89GPSRadio::kAltButton) returnToPreviousPage();
}

void CGPSPageALT::draw() {
    CGPSPage::draw();
    if (!owner) return;
    if (currentSubPage == 1) {
        setDimColour(*owner);
        const CVehicle* vehicle = owner->ownerVehicleOf();
        const double inches = vehicle ? vehicle->staticPressure() : 29.92;
        const double whole = std::floor(inches);
        const double hundredths = std::trunc((inches - whole) * 100.0);
        char text[32];
        std::snprintf(text, sizeof text, "BARO: %2d.%02d\"", static_cast<int>(whole), static_cast<int>(hundredths));
        drawText(0, 9, text);
        drawText(2, 9, "MSA   NA");
        drawText(3, 9, "ESA   NA");
    }
    drawDivider();
    drawLeftColumn(name.text(), -1, 1);
}
