// The detail windows of airports and navaids: the waypoint's name, place, variation, times
// and legs, with the airport's or the navaid's own lines. A pick in the 3D view opens them
// for a database record, owning the waypoint made for it.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/toolkit/uiobject.h"

class CBasicNavaid;
class CFPWaypoint;

// The base of the detail windows. Every child is looked up by id and skipped when the
// layout has none.
class CUIGeneralDetail : public CZylWindow {
public:
    CUIGeneralDetail(const char* layout, CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool longName,
                     bool ownsWaypoints, bool inPlan);
    ~CUIGeneralDetail() override;
    CUIGeneralDetail(const CUIGeneralDetail&) = delete;
    CUIGeneralDetail& operator=(const CUIGeneralDetail&) = delete;

    // Every detail window fills itself through it.
    virtual void refresh();
    // The leg groups emptied, the neighbours' controls enabled, and the height: full in a plan
    // or while the left Shift key is held, else cut at the separator 'sepr'.
    void updateLayout();
    // Name (with the identifier for a long name) into 'name' and the title, latitude,
    // longitude, variation, arrival time, the leg from the previous waypoint, 'warp'.
    void showWaypoint();
    // The group's waypoint: its name, leg speed and altitude, departure and arrival times.
    void showLeg(const CFPWaypoint* waypoint, std::uint32_t groupId);
    void showElevation(float feet, bool show);
    // "state, country", either alone, or empty without a country.
    void showRegion(const char* countryCode, const char* stateCode);

    std::uint8_t inPlan = 0;
    std::uint8_t ownsWaypoints = 0;
    std::uint8_t longName = 0;
    int fullHeight = 0;
    int compactHeight = 0;
    CFPWaypoint* waypoint = nullptr;
    CFPWaypoint* next = nullptr;
    CFPWaypoint* previous = nullptr;
};

// Every open detail window, in the order they were made.
const std::vector<CUIGeneralDetail*>& openDetailWindows();

// "details-airport.win": the base's lines with the name and identifier, the elevation and
// the region.
class CUIAirportDetail : public CUIGeneralDetail {
public:
    CUIAirportDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool ownsWaypoints, bool inPlan);
    void refresh() override;
};

// "details-navaid.win": the base's lines with the elevation, the region, the identifier in
// Morse code, the kinds and the frequency.
class CUINavaidDetail : public CUIGeneralDetail {
public:
    CUINavaidDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool ownsWaypoints, bool inPlan);
    void refresh() override;
};

// "ABC (.- -... -.-.)": the identifier, then the Morse code of each letter and digit.
StringSB morseIdentifierText(const char* identifier);
// The names of the kind bits, each ending in a backslash but the last: "VOR\DME".
StringSB navaidKindText(std::uint32_t bits);

// A new window for the database record's key, owning the waypoint made for it; nothing for a
// record without a key.
void openAirportDetail(const char* airportKey);
void openNavaidDetail(const CBasicNavaid* navaid);
