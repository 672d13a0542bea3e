/*
 * Runs three receiver pages: settings, barometric data, and a set of status, fuel and air data
 * screens. setOwner prepares a page by placing its fields and making them children, and must run
 * before anything beyond the base page is drawn. On the two pages with several sub-pages,
 * subPageChanged then decides which fields are visible, and draw paints the text around them.
 * Readings are fetched from the receiver and its vehicle at each draw, apart from the initial
 * position and the starting fuel, which are remembered. Where there is no vehicle, fixed values
 * stand in.
 */
#include "ui/gps/gpssetpages.h"

#include <algorithm>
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
    // Has to agree with the cases in drawSubPage and the sub-page numbers in shownFields.
    subPageCount = 11;
    pageGroup = 9;
}

// The fields are members and are gone before the base page is destroyed, so they are detached here
// first.
CGPSPageSET::~CGPSPageSET() {
    for (const SShownField& f : shownFields()) removeChild(f.field);
}

// Pairs a field with the sub-page that shows it. Attaching, detaching and visibility all run from
// this table, so a new field needs an entry here and a larger array size, or it would be neither
// drawn as a child nor removed. Sub-pages 1, 3, 9 and 10 have no entry because they show text
// alone.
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
// A length of 0 means the field keeps the length it already has.
void placeField(CGPSPageField& field, CKLN89GPSRadio* receiver, int row, int column, int length) {
    field.setOwner(receiver);
    field.setCell(row, column);
    if (length > 0) field.setLength(length);
}

// The limits and the step go in before the value, so the value arrives when its range is already
// set.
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
    // Without a receiver or a vehicle the position is a default one, so the two texts below still
    // get a value.
    const SPosition here = vehicle ? vehicle->position() : SPosition{};
    char text[32];
    SGPSAngle(SGPSAngle::kLatitude, here.latitude).formatLatitude(text, sizeof text);
    // Stored before the buffer is used again for the longitude. The position is taken only here,
    // so sub-page 1 shows where the vehicle was when the page got its owner, not where it is now.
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
    // setOwner can run more than once; the parent test keeps a field from being added again.
    for (const SShownField& f : shownFields())
        if (f.field->getParent() != this) addChild(f.field);
    // Comes last so that the fields just attached are shown or hidden for sub-page 1.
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
    // The colour and sub-page steps below dereference the owner, so without one only the base page
    // is drawn.
    if (!owner) return;
    setDimColour(*owner);
    drawSubPage();
    drawPagedFrame();
}

void CGPSPageSET::drawSubPage() {
    char text[48];
    // With no situation loaded, the date and time come from a default time value.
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
            // subPageChanged makes this field visible on arrival, and drawing hides it again. The
            // fixed word below takes the same eight cells, from row 2, column 10.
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
            // The text is rebuilt from the state at each draw: 0 gives "HRD" and any other state
            // "ANY". setOwner starts it at 1, so the page opens with "ANY".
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
            // One decimal in at least four places keeps the unit in its column: 13.84 prints as
            // "13.8V" and 9.5 as " 9.5V".
            std::snprintf(text, sizeof text, "Bus Volt   %4.1fV", static_cast<double>(owner->getVoltage()));
            drawText(1, 7, text);
            drawText(2, 7, "Alert Volt 10.0V");
            drawText(3, 7, "Alert Delay  15S");
            break;
        case 11:
            drawText(0, 9, "MIN DISPLAY");
            drawText(1, 8, "BRIGHTNESS ADJ");
            // Compares the field's text with the value setOwner gives it, so the word disappears
            // as soon as another brightness is dialled. If that starting value changes, this text
            // must change with it.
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

CGPSPageALT::~CGPSPageALT() { removeChild(&baroField); }

void CGPSPageALT::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = 1;
    setName("ALT");
    pageNumberField.setOwner(receiver);
    baroField.setOwner(receiver);
    baroField.moveToCell(0, 14);
    // The field is added once, however often the owner is set.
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
        // Splits the pressure into whole inches and hundredths: 30.127 gives 30 and 12, printed as
        // 30.12. Truncating keeps the second part at 99 or less; rounding 30.997 would give 100
        // and a third digit after the point.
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

// ---- OTH ----

namespace {
// Equals 50.67 ft/s. At or below this air speed the fuel required, endurance and range are shown
// as dashes.
constexpr double kOthSlowAirspeed = 30.0 * 1.689;  // ft/s

// Fuel in pounds shown in the fuel unit, rounded up to whole units.
int othFuelUp(const CKLN89GPSRadio& gps, double pounds) {
    // The small amount taken off absorbs floating-point noise: 12.0000000001 stays 12, while 12.3
    // becomes 13. A negative amount moves toward zero, so -3.2 becomes -3.
    return static_cast<int>(std::ceil(pounds * fuelFactor(gps) - 1e-9));
}

// Truncated toward zero.
int othWhole(double value) { return static_cast<int>(std::trunc(value)); }

// No vehicle reads as standing still, which falls under the slow limit and so leads to dashes.
double othAirspeed(const CKLN89GPSRadio& gps) {
    const CVehicle* vehicle = gps.ownerVehicleOf();
    return vehicle ? vehicle->airspeed() : 0.0;
}

// For example, 59 degrees Fahrenheit gives 15 Celsius.
double othCelsius(double fahrenheit) { return (fahrenheit - 32.0) * 5.0 / 9.0; }
}  // namespace

CGPSPageOTH::CGPSPageOTH() {
    firstSubPage = 1;
    currentSubPage = 1;
    // Has to cover the cases in drawSubPage, where 11 and 12 share one function.
    subPageCount = 12;
    pageGroup = 10;
}

CGPSPageOTH::~CGPSPageOTH() {
    for (CGPSBlinkField& line : lineFields) removeChild(&line);
    removeChild(&fuelReserve);
    removeChild(&fuelUnits);
}

void CGPSPageOTH::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = 1;
    firstUserLine = firstRemarkLine = 0;
    selectedLine = -1;
    linesPerScreen = 3;
    setName("OTH");
    for (int i = 0; i < 3; ++i) {
        lineFields[i].setOwner(receiver);
        // The three lines fill rows 1 to 3, below the heading in row 0.
        lineFields[i].setCell(1 + i, 7);
        lineFields[i].setLength(14);
        if (lineFields[i].getParent() != this) addChild(&lineFields[i]);
    }
    fuelReserve.setOwner(receiver);
    fuelReserve.setCell(0, 19);
    fuelReserve.setMaximum(9999);
    fuelReserve.setMinimum(0);
    fuelReserve.setValue(0);
    if (fuelReserve.getParent() != this) addChild(&fuelReserve);
    fuelUnits.setOwner(receiver);
    fuelUnits.setCell(0, 0);
    if (fuelUnits.getParent() != this) addChild(&fuelUnits);
    // The baseline for the fuel used on sub-page 10; the drawing code raises it if more fuel is
    // found on board.
    startingFuel = receiver ? static_cast<float>(receiver->fuelOnBoardReading()) : 0.0f;
    // Runs after the fields are attached, since it sets their visibility and moves the unit field
    // from the cell given above.
    subPageChanged();
}

// One unit field serves sub-pages 7 to 10 and is moved to fit the text of the current one. On 8 it
// goes to column 10, right after "NM/", which starts at column 7; on 9 it goes to column 17, in
// the gap left before "/HR". Changing those texts means changing these cells. The remark list also
// returns to its start when its sub-page is entered, while the user list keeps its place.
void CGPSPageOTH::subPageChanged() {
    for (CGPSBlinkField& line : lineFields) line.setVisible(currentSubPage == 4 || currentSubPage == 5);
    if (currentSubPage == 5) {
        firstRemarkLine = 0;
        selectedLine = -1;
    }
    fuelReserve.setVisible(currentSubPage == 8);
    fuelUnits.setVisible(currentSubPage >= 7 && currentSubPage <= 10);
    if (currentSubPage == 7 || currentSubPage == 10) fuelUnits.setCell(0, 20);
    if (currentSubPage == 8) fuelUnits.setCell(3, 10);
    if (currentSubPage == 9) fuelUnits.setCell(0, 17);
}

void CGPSPageOTH::handleEvent(std::int32_t code) {
    const bool scrolling = owner && owner->cursorOn && (currentSubPage == 4 || currentSubPage == 5) &&
                           (code == kGPSEventKnobRight || code == kGPSEventKnobLeft);
    // With the cursor on, a knob turn on a list sub-page scrolls the list and is kept from the
    // base page. The same turn elsewhere, or with the cursor off, goes to the base page as usual.
    if (scrolling) {
        std::int32_t& first = currentSubPage == 4 ? firstUserLine : firstRemarkLine;
        const int count = static_cast<int>(owner->usrPage.waypoints.count());
        // A list shorter than a screen does not scroll.
        const int last = std::max(count - linesPerScreen - 1, 0);
        first = code == kGPSEventKnobRight ? std::min(first + 1, last) : std::max(first - 1, 0);
        // The selection is a row on the screen, not an entry, so it would point at something else
        // after scrolling.
        selectedLine = -1;
    } else {
        CGPSPage::handleEvent(code);
    }
    if (code == kGPSEventDirectTo && owner) owner->offerActiveToDirectTo();
}

void CGPSPageOTH::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    if (!mouse.isClick()) return;
    // A click outside the three lines clears the selection; notices that are not clicks leave it
    // alone.
    selectedLine = -1;
    for (int i = 0; i < 3; ++i)
        if (mouse.isFor(&lineFields[i])) selectedLine = i;
}

void CGPSPageOTH::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setDimColour(*owner);
    drawSubPage();
    drawPagedFrame();
}

void CGPSPageOTH::drawSubPage() {
    char text[48];
    const CVehicle* vehicle = owner->ownerVehicleOf();
    switch (currentSubPage) {
        case 1:
            std::snprintf(text, sizeof text, "State    %5s", owner->statusText());
            drawText(0, 7, text);
            std::snprintf(text, sizeof text, "GPS Alt %5d%s",
                          othWhole((vehicle ? vehicle->position().altitude : 0.0) * altitudeFactor(*owner)),
                          altitudeUnitText(*owner));
            drawText(1, 7, text);
            drawText(2, 7, "Estimated Posn");
            std::snprintf(text, sizeof text, "Error  0.00%s", distanceUnitText(*owner));
            drawText(3, 8, text);
            break;
        case 2:
            drawText(0, 7, "SV Hlt Sg El  Az");
            for (int row = 1; row <= 3; ++row) drawText(row, 9, "* --  - -- ---");
            break;
        case 3:
            drawText(0, 7, "RAIM");
            drawText(2, 8, "Not Available");
            break;
        case 4:
        case 5:
            drawText(0, 7, currentSubPage == 4 ? "User Waypoints" : "Wpts w/Remarks");
            drawText(2, 8, "None Defined");
            break;
        case 6:
            drawText(0, 9, "SW REVISION");
            drawText(1, 7, "Host 00000-0000");
            drawText(2, 7, "Rcvr         00");
            drawText(3, 7, "DB   00-0000000");
            break;
        case 7: drawFuelRequired(); break;
        case 8: drawEndurance(); break;
        case 9:
            drawText(0, 7, "FUEL FLOW    /HR");
            // The flow is read per second, so 3600 makes it hourly: 0.02 pounds a second is 72
            // pounds an hour before the unit conversion.
            std::snprintf(text, sizeof text, "%5d", othFuelUp(*owner, owner->fuelFlowReading() * 3600.0));
            drawText(3, 18, text);
            break;
        case 10: {
            const double onBoard = owner->fuelOnBoardReading();
            // Keeps the amount used from going negative after refuelling. Starting at 300 and
            // burning down to 250 shows 50 used; filling up to 400 then moves the start to 400 and
            // shows 0. Filling only to 280 leaves the start at 300 and shows 20.
            if (onBoard > startingFuel) startingFuel = static_cast<float>(onBoard);
            drawText(0, 7, "FUEL USED");
            std::snprintf(text, sizeof text, "%5d", othFuelUp(*owner, startingFuel - onBoard));
            drawText(3, 18, text);
            break;
        }
        case 11:
        case 12: drawAirData(); break;
        default: break;
    }
}

void CGPSPageOTH::drawFuelRequired() {
    char text[48];
    const double onBoard = owner->fuelOnBoardReading();
    std::snprintf(text, sizeof text, "Fuel OB:   %5d", othFuelUp(*owner, onBoard));
    drawText(1, 7, text);
    // Fuel on board is already drawn, as it needs no destination. The other figures do, so without
    // guidance or an active waypoint they become dashes.
    if (owner->navigationMode == CKLN89GPSRadio::kNoGuidance || owner->activeWaypoint.kind == CKLN89GPSRadio::kNoWaypoint) {
        drawText(0, 8, "-----");
        drawText(2, 7, "Fuel Req   -----");
        drawText(3, 7, "Ldg Fuel OB-----");
        return;
    }
    drawText(0, 7, "\\");
    drawText(0, 8, owner->activeWaypoint.name.text());
    double required = 0.0;
    // When too slow for an estimate, required stays 0, so the landing fuel below equals the fuel
    // on board.
    if (othAirspeed(*owner) <= kOthSlowAirspeed) {
        drawText(2, 7, "Fuel Req   -----");
    } else {
        required = owner->fuelToActive();
        std::snprintf(text, sizeof text, "Fuel Req   %5d", othFuelUp(*owner, required));
        drawText(2, 7, text);
    }
    // Computed from the unrounded amounts and then rounded up by itself. With a factor of 1, 200
    // on board and 60.5 required show as 61 and 140, so the printed figures can differ by one from
    // their sum.
    std::snprintf(text, sizeof text, "Ldg Fuel OB%5d", othFuelUp(*owner, onBoard - required));
    drawText(3, 7, text);
}

void CGPSPageOTH::drawEndurance() {
    char text[48];
    drawText(0, 7, "Fuel Reserv:");
    const double reserve = fuelReserve.getValue();
    const char* unit = distanceUnitText(*owner);
    // Time and range are worked out only if the fuel on board covers the reserve. The reserve is
    // entered in the displayed unit, so reserveWeight converts it before the comparison.
    if (owner->fuelOnBoardReading() >= reserveWeight(*owner, reserve)) {
        if (othAirspeed(*owner) <= kOthSlowAirspeed) {
            std::snprintf(text, sizeof text, "Endurance  ----%s", unit);
            drawText(1, 7, text);
            std::snprintf(text, sizeof text, "Range      ----%s", unit);
            drawText(2, 7, text);
        } else {
            // Seconds become whole minutes, then hours and minutes: 11100 seconds are 185 minutes,
            // shown as " 3:05".
            const int minutes = othWhole(reserveTime(*owner, reserve) / 60.0);
            std::snprintf(text, sizeof text, "Endurance  %2d:%02d", (minutes / 60) % 24, minutes % 60);
            drawText(1, 7, text);
            std::snprintf(text, sizeof text, "Range    %5d%s", othWhole(reserveRange(*owner, reserve) * distanceFactor(*owner)),
                          unit);
            drawText(2, 7, text);
        }
    } else {
        drawText(1, 7, "Endurance  --:--");
        std::snprintf(text, sizeof text, "Range     ----%s", unit);
        drawText(2, 7, text);
    }
    const double perSecond = owner->fuelFlowReading() * fuelFactor(*owner);
    // Speed and flow are both per second, so the time cancels out: 0.04 distance units and 0.01
    // fuel units a second give 4.0. With no flow the result is 0 instead of a division by zero.
    const double perUnit = perSecond > 0.0 ? owner->groundSpeed() * distanceFactor(*owner) / perSecond : 0.0;
    std::snprintf(text, sizeof text, "NM/        %5.1f", perUnit);
    drawText(3, 7, text);
}

void CGPSPageOTH::drawAirData() {
    char text[48];
    const CVehicle* vehicle = owner->ownerVehicleOf();
    const double speed = speedFactor(*owner);
    const char* speedUnit = speedUnitText(*owner);
    const char* altitudeUnit = altitudeUnitText(*owner);
    if (currentSubPage == 11) {
        const double airspeed = othAirspeed(*owner);
        std::snprintf(text, sizeof text, "TAS        %3d%s", othWhole(airspeed * speed), speedUnit);
        drawText(0, 7, text);
        std::snprintf(text, sizeof text, "Mach        %04.2f", vehicle ? vehicle->mach() : 0.0);
        drawText(1, 7, text);
        // Along the track the wind is what the air speed gains over the ground speed.
        const int along = othWhole((airspeed - owner->groundSpeed()) * speed);
        // The word carries the sign, so the number is printed without it. The difference is
        // truncated before the choice, so less than one whole unit either way reads as "No wind ",
        // padded to the width of the other two words.
        const char* word = along > 0 ? "Headwind" : along < 0 ? "Tailwind" : "No wind ";
        std::snprintf(text, sizeof text, "%s  %4d%s", word, along < 0 ? -along : along, speedUnit);
        drawText(2, 7, text);
        // Turns the direction half a circle and brings it back under 360: 90 becomes 270, and 200
        // becomes 380 and then 20.
        const double from = vehicle ? std::fmod(vehicle->windDirection() + 180.0, 360.0) : 0.0;
        std::snprintf(text, sizeof text, "Wind %3d^t%4d%s", othWhole(from),
                      othWhole((vehicle ? vehicle->windSpeed() : 0.0) * speed), speedUnit);
        drawText(3, 7, text);
        return;
    }
    // Without a vehicle these defaults apply: 59 Fahrenheit, which is shown as 15 Celsius, and
    // 29.92 inches.
    const double outside = vehicle ? vehicle->outsideTemperature() : 59.0;
    const double total = vehicle ? vehicle->totalTemperature() : 59.0;
    const double inches = vehicle ? vehicle->staticPressure() : 29.92;
    // Converted first and then truncated toward zero, so 20 Fahrenheit, about -6.7 Celsius, shows
    // as -6.
    std::snprintf(text, sizeof text, "SAT        %3d^C", othWhole(othCelsius(outside)));
    drawText(0, 7, text);
    std::snprintf(text, sizeof text, "TAT        %3d^C", othWhole(othCelsius(total)));
    drawText(1, 7, text);
    const double pressureAltitude = computeFromAltitude(0.0, inches);
    std::snprintf(text, sizeof text, "Prs      %5d%s", othWhole(pressureAltitude * altitudeFactor(*owner)), altitudeUnit);
    drawText(2, 7, text);
    // Builds on the unscaled pressure altitude from the step before, with the temperature in
    // Celsius. The display factor is applied only when printing; applying it earlier would feed a
    // converted altitude into this calculation.
    const double density = computeFromTemperature(pressureAltitude, othCelsius(outside));
    std::snprintf(text, sizeof text, "Den      %5d%s", othWhole(density * altitudeFactor(*owner)), altitudeUnit);
    drawText(3, 7, text);
}
