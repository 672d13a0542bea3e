// The detail windows of flight-plan waypoints: the waypoint's name, place, variation, times
// and legs, with the airport's, navaid's, database or user waypoint's own lines. A window of
// a plan waypoint follows the plan through the plan manager; a pick in the 3D view or on a map
// opens one for a database record, owning the waypoint made for it.
#pragma once

#include <cstdint>

#include "core/navdb/freq.h"
#include "core/object/senderreceiver.h"
#include "support/dslist.h"
#include "ui/toolkit/uiobject.h"

class CBasicNavaid;
class CFPAirportWaypoint;
class CFPWaypoint;
class CUILatLonCanvas;
class GUIBox;
class CUICoordinateSystem;

// The base of the detail windows. Every child is looked up by id and skipped when the
// layout has none.
class CUIGeneralDetail : public CZylWindow, public CReceiver {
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
    // Takes the neighbours from the user's plan when it holds the waypoint, and refreshes.
    bool findInPlan();
    // What the border and title add to the client area's height.
    int frameHeight() const;

    // ('gone', 'plan') and ('mckd', 'plan') of a window in plan: it deletes itself when the
    // plan or its waypoint goes.
    void notify(std::uint32_t first, std::uint32_t second, void* data) override;
    // The leg boxes' speed (knots) and altitude (feet), and the warp-gate box.
    int eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) override;
    // The entered leg box into the planned speed or altitude, and the plan recomputed.
    void enterLeg(CComponent& box);

    std::uint8_t inPlan = 0;
    std::uint8_t ownsWaypoints = 0;
    std::uint8_t longName = 0;
    int fullHeight = 0;
    int compactHeight = 0;
    CFPWaypoint* waypoint = nullptr;
    CFPWaypoint* next = nullptr;
    CFPWaypoint* previous = nullptr;
};

// Every open detail window, in the order they were made; it owns none.
class CUIGeneralDetailList : public DSTypedList<CUIGeneralDetail> {
public:
    CUIGeneralDetailList() : DSTypedList(true) {}
};
class CUIGeneralDetailIter : public DSTypedIter<CUIGeneralDetail> {
public:
    using DSTypedIter::DSTypedIter;
};
extern CUIGeneralDetailList* generalDetailList;
const CUIGeneralDetailList& openDetailWindows();

// The window of this waypoint object to the front, else a new one of its class (airport,
// navaid, database or user waypoint), with its neighbours when the user's plan holds it.
void openWaypointDetail(CFPWaypoint* waypoint, bool ownsWaypoints, bool inPlan);

// The runways of the airport as lat/lon polygons on the canvas, the highlighted one and the
// plan's departure and arrival runways in their own colours, the view fitted round them.
void drawAirportDiagram(CFPAirportWaypoint& airport, CUILatLonCanvas& canvas, const StringSB& highlightKey);

// "details-airport.win": the base's lines with the name and identifier, the elevation, the
// region, the frequencies to tune, the runways and their diagram, and in a plan the runway
// choices and the layover.
class CUIAirportDetail : public CUIGeneralDetail {
public:
    struct SRunwayInfo {
        StringSB key;
        StringSB end1;
        StringSB end2;
    };
    struct SFreqInfo {
        CFreq frequency;
        std::int32_t kind = 0;
    };
    using SRunwayInfoList = DSTypedList<SRunwayInfo>;
    using SRunwayInfoIter = DSTypedIter<SRunwayInfo>;
    using SFreqInfoList = DSTypedList<SFreqInfo>;
    using SFreqInfoIter = DSTypedIter<SFreqInfo>;

    CUIAirportDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool ownsWaypoints, bool inPlan);
    ~CUIAirportDetail() override;
    void refresh() override;
    int eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) override;

    void fillFrequencies();
    void addLocalizers(const char* designator);
    void fillRunways();
    // Nothing for the one already highlighted, a negative index, or while any airport window
    // is highlighting (the row it selects comes back as a notice).
    void highlightRunway(int index, bool selectRow);
    void setDepartureRunway(int id);
    void setArrivalRunway(int id);
    void setLayover();
    // The selected row into the first radio of its kind (COM or NAV), unit 2 with Alt held.
    void tuneFrequency();
    void redrawDiagram();

    int fullWidth = 0;
    int narrowWidth = 0;
    CUILatLonCanvas* canvas = nullptr;
    GUIBox* background = nullptr;
    SRunwayInfoList runwayRows;
    StringSB highlightedRunwayKey;
    int highlightedRunway = -1;
    SFreqInfoList frequencyRows;
};

// "details-navaid.win": the base's lines with the elevation, the region, the identifier in
// Morse code, the kinds and the frequency.
class CUINavaidDetail : public CUIGeneralDetail {
public:
    CUINavaidDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool ownsWaypoints, bool inPlan);
    void refresh() override;
    int eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) override;
    // The first NAV radio, else the first ADF radio, whose band holds the frequency; Alt: 2.
    void tuneNavaid();
};

// "details-waypoint.win": the base's lines with the region.
class CUIWaypointDetail : public CUIGeneralDetail {
public:
    CUIWaypointDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool ownsWaypoints, bool inPlan);
    void refresh() override;
};

// "details-userwaypt.win": the base's lines; typing in 'name' renames the waypoint.
class CUIUserWaypointDetail : public CUIGeneralDetail {
public:
    CUIUserWaypointDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool ownsWaypoints,
                          bool inPlan);
    void refresh() override;
    int eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) override;
};

// "ABC (.- -... -.-.)": the identifier, then the Morse code of each letter and digit.
StringSB morseIdentifierText(const char* identifier);
// The names of the kind bits, each ending in a backslash but the last: "VOR\DME".
StringSB navaidKindText(std::uint32_t bits);

// A new window for the database record's key, owning the waypoint made for it; nothing for a
// record without a key.
void openAirportDetail(const char* airportKey);
void openNavaidDetail(const CBasicNavaid* navaid);
