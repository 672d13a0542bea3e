// The SET pages hold the unit's settings in their fields (units, nearest-airport criteria,
// first character, brightness) and show fixed texts for what the unit does not model; the ALT
// page shows the barometric pressure at the aircraft.
#pragma once

#include <array>
#include <cstdint>

#include "support/stringsb.h"
#include "ui/gps/gpsnumberfields.h"
#include "ui/gps/gpspage.h"

// Holds the place of the variation setting; the variation is always automatic.
class CGPSMagVarField : public CGPSPageField {
public:
    void draw() override {}
};

class CGPSPageSET : public CGPSPage {
public:
    CGPSPageSET();
    ~CGPSPageSET() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    std::int32_t pageType() const override { return 15; }
    void subPageChanged() override;
    void draw() override;

    StringSB initialLatitude;
    StringSB initialLongitude;
    CGPSTimeZoneField timeZone;
    CGPSMagVarField magneticVariation;
    CGPSStateField turnAnticipation;
    CGPSAlphaNumField firstCharacter;
    // The nearest-airport criteria: length in feet; surface 0 hard only, 1 any.
    CGPSIntField minimumRunwayLength;
    CGPSStateField runwaySurface;
    CGPSStateField airspaceAlert;
    CGPSIntField alertBuffer;
    CGPSDistVelUnitsField distanceUnits;
    CGPSBaroUnitsField baroUnits;
    CGPSAltAptUnitsField altitudeUnits;
    CGPSIntField minimumBrightness;

private:
    struct SShownField {
        CGPSPageField* field;
        int subPage;
    };
    // Every field in member order with the sub-page that shows it.
    std::array<SShownField, 12> shownFields();
    void drawSubPage();
};

// Receiver status, fuel management and air data; the user-waypoint and remark lists of
// sub-pages 4 and 5 scroll but are never filled.
class CGPSPageOTH : public CGPSPage {
public:
    CGPSPageOTH();
    ~CGPSPageOTH() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    std::int32_t pageType() const override { return 16; }
    void subPageChanged() override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    CGPSBlinkField lineFields[3];
    std::int32_t firstUserLine = 0;
    std::int32_t firstRemarkLine = 0;
    std::int32_t selectedLine = -1;
    std::int32_t linesPerScreen = 3;
    // In the fuel unit; the endurance and range keep it in the tanks.
    CGPSIntField fuelReserve;
    CGPSLiquidUnitsField fuelUnits;
    // The most fuel on board seen, pounds: refuelling raises it.
    float startingFuel = 0.0f;

private:
    void drawSubPage();
    void drawFuelRequired();
    void drawEndurance();
    void drawAirData();
};

class CGPSPageALT : public CGPSPage {
public:
    CGPSPageALT();
    ~CGPSPageALT() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    std::int32_t pageType() const override { return 17; }
    void draw() override;

    CGPSBaroField baroField;
};
