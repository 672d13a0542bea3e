// The KLN 89 GPS receiver: an aircraft radio (kind 32) that is at the same time the container of
// its screen. It holds the unit's state (power, status, the page shown, cursor, unit settings,
// blink phase, departure time, links to the fuel computer and the airspeed indicator) and the
// navigation state (mode, active waypoint, origin and the leg the autopilot steers). The panel
// head and the GPS window send it event codes and draw it; the gauges and the map read it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/base/qeltime.h"
#include "core/math/position.h"
#include "core/navdb/database.h"
#include "core/radio/gpsradio.h"
#include "core/subsystems/announce.h"
#include "support/stringsb.h"
#include "ui/gps/gpspages.h"
#include "ui/toolkit/component.h"

class CAirport;
class CAirspeedIndicator;
class CFlightPlan;
class CFPWaypoint;
class CFuelManagement;
class CNavaid;
class CSubsystem;
class CVehicle;
class EventMessage;

// A waypoint of the navigation state. Kinds: 0 present position, 1 airport or other waypoint,
// 2 VOR, 3 NDB, 5 other navaid, 6 none.
struct SGPSWaypoint {
    StringSB name;
    SPosition position;
    double variation = 0.0;
    std::int32_t kind = 6;
};

class CKLN89GPSRadio : public CGPSRadio, public CContainer {
public:
    static const SClassInfo classRecord;

    // The event codes of `command`.
    enum EControl : std::int32_t {
        kKnobRight = 0,
        kKnobLeft = 1,
        kFirstButton = 2,  // MSG, OBS, ALT, NRST, direct-to, CLR, ENT, CRSR: 2 to 9
        kMessageButton = 2,
        kObsButton = 3,
        kAltButton = 4,
        kNearestButton = 5,
        kDirectToButton = 6,
        kClearButton = 7,
        kEnterButton = 8,
        kCursorButton = 9,
        kLastButton = 9,
        kPowerSwitch = 10,
        kShowSelfTest = 11,
        kShowInitialization = 12,
        kShowDatabase = 13,
        kShowFuelOnBoard = 14,
        kFirstPageKey = 15,  // APT, VOR, NDB, INT, USR, ACT, NAV, FPL, CAL, SET, OTH: 15 to 25
        kLastPageKey = 25,
        kShowCTR = 26,
        kShowDUP = 27,
        kFieldClicked = 29,
        kPageEntered = 30,
        kPageLeft = 31,
    };
    // Display sizes of `setDisplaySize`.
    enum EDisplaySize : std::int32_t { kLargeDisplay = 0, kSmallDisplay = 1 };
    // Navigation modes and the waypoint kind of no waypoint.
    static constexpr std::int32_t kDirectTo = 0;
    static constexpr std::int32_t kFollowPlan = 1;
    static constexpr std::int32_t kNoGuidance = 2;
    static constexpr std::int32_t kPresentPosition = 0;
    static constexpr std::int32_t kNoWaypoint = 6;

    CKLN89GPSRadio();
    // A receiver already carried by a vehicle.
    explicit CKLN89GPSRadio(CVehicle* owner);
    ~CKLN89GPSRadio() override;
    CKLN89GPSRadio(const CKLN89GPSRadio&) = delete;
    CKLN89GPSRadio& operator=(const CKLN89GPSRadio&) = delete;

    // ---- the bases' operations ----
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // The vehicle's activation runs `start`; the gated frame update runs `update`.
    void onVehicleReady() override { start(); }
    void poll(float& elapsed) override;
    void connect() override;
    CKLN89GPSRadio* clone() const override;
    void copyFrom(const CGPSRadio& other) override;
    void dispatchMouse(SMouseNotice& mouse) override;
    // Both bases have a reset; the radio's is the receiver's.
    void reset() override { CGPSRadio::reset(); }

    // ---- the unit ----
    void resetState();
    void start();
    void initialiseUnit();
    void update(float dt);
    void showPage(CGPSPage* page);
    // The unit's own key codes; the handler's flags command stays reachable beside it.
    virtual void command(std::int32_t code);
    using CGPSRadio::command;
    // The page member of types 6 to 22 (20 the DUP page); none for any other type.
    CGPSPage* pageByType(std::int32_t type);
    // Places the unit at the screen point and draws it.
    void drawAt(std::int32_t x, std::int32_t y);
    void setDisplaySize(std::int32_t mode);
    void setTextSize(std::int32_t mode);
    std::int32_t displaySize() const { return displaySize_; }
    std::int32_t textSize() const { return textSize_; }
    // 322 by 78 on the large display, 161 by 39 on the small one, 0 for any other mode.
    std::int32_t displayWidth() const;
    std::int32_t displayHeight() const;
    // 14 by 18 with text size 1, 7 by 9 with 0, 0 otherwise.
    std::int32_t cellWidth() const;
    std::int32_t cellHeight() const;
    bool blinkOn() const;
    const char* statusText() const;
    void setStatus(std::int32_t n) { status = n; }
    std::int32_t messagePending() const { return 0; }
    // The condition the NAV/GPS panels' WPT light asks besides the waypoint alert: none yet.
    std::int32_t waypointSecondCondition() const { return 0; }
    bool acquiring() const { return acquisitionTimer < acquisitionLimit; }
    bool isPowerOn() const override { return powerOn != 0; }
    virtual CKLN89GPSRadio* cloneUnit() const;
    virtual void copyFrom(const CKLN89GPSRadio& other);
    // The linked airspeed indicator's readings; -1 without one.
    virtual double trueAirspeed() const;
    virtual double indicatedAirspeed() const;
    CVehicle* ownerVehicleOf() const { return ownerVehicle(); }

    // ---- the navigation database around the aircraft; found records carry a reference ----
    CAirport* nearestAirport() const;
    // The nearest with a runway at least that long, of a hard surface unless anySurface.
    CAirport* nearestAirport(float minimumLength, int anySurface) const;
    // The loaded airports within the radius of a position (at most maxCount of them when it is
    // above 0) appended to `out`, each with a reference the caller releases; their count.
    CNavaid* nearestVOR() const;
    CNavaid* nearestNDB() const;

    // ---- fuel computer readings; 0 without one ----
    double fuelOnBoardReading() const;
    double fuelFlowReading() const;
    double fuelTimeReading() const;

    // ---- the navigation state ----
    void setActiveFromPlanWaypoint(const CFPWaypoint& waypoint);
    void setOriginFromPlanWaypoint(const CFPWaypoint& waypoint);
    void setOriginToPresentPosition();
    void setOrigin(const char* name, const SPosition* position, std::int32_t kind);
    bool directToAirport(const char* identifier, const SPosition* position);
    bool directToNavaid(const char* identifier, const SPosition* position);
    void directToNearest();
    void offerActiveToDirectTo();
    void offerToDirectTo(const char* name, const SPosition& position);
    void setNavigationMode(std::int32_t mode);
    void makeLeg();
    // The position, variation and kind a flight-plan waypoint gives the navigation state.
    static SGPSWaypoint waypointRecord(const CFPWaypoint& waypoint);
    // The name a flight-plan waypoint shows; "???" when it has none.
    static StringSB waypointText(const CFPWaypoint& waypoint);

    // Searches of the navigation database; `list` receives the query's records.
    int findAirportByIdentifier(const char* id, const SPosition* position, SAirportRecordArray& list) const;
    int findAirportByName(const char* name, SAirportRecordArray& list) const;
    int findVORByIdentifier(const char* id, const SPosition* position, SNavaidRecordArray& list) const;
    int findVORByName(const char* name, SNavaidRecordArray& list) const;
    int findNDBByIdentifier(const char* id, const SPosition* position, SNavaidRecordArray& list) const;
    int findNDBByName(const char* name, SNavaidRecordArray& list) const;
    // The first airport of the identifier, else the first VOR: its identifier and position.
    bool firstAirportOrVOR(const char* id, StringSB& text, SPosition& position) const;
    int countAirports(const char* id, const SPosition* position, int& index) const;
    int countVORs(const char* id, const SPosition* position, int& index) const;
    int countNDBs(const char* id, const SPosition* position, int& index) const;

    // Readings: feet, feet per second, degrees magnetic unless said otherwise.
    CFlightPlan* flightPlan() const { return ownerFlightPlan(); }
    double groundSpeed() const;
    static double distanceBetween(const SPosition& a, const SPosition& b);
    static double variationAt(const SPosition& position);
    static double navaidVariation(const CNavaid& navaid);
    static bool samePlace(const SPosition& a, const SPosition& b);
    double bearingTo(const SPosition& position) const;
    double radialFrom(const SPosition& position) const;
    std::int32_t desiredTrack() const;
    static std::int32_t courseBetween(const SPosition& a, const SPosition& b);
    static double timeBetween(const SPosition& a, const SPosition& b, double speed);
    // "%02d:%02d" or "-:--".
    static void eteText(const SPosition& a, const SPosition& b, double speed, StringSB& out);
    static double etaText(const SPosition& a, const SPosition& b, double speed, double startMinutes, StringSB& out);
    static double eteParts(const SPosition& a, const SPosition& b, double speed, std::int32_t& hours,
                           std::int32_t& minutes, std::int32_t& over);
    bool waypointAlert() const;
    const char* destinationName() const;
    SPosition destinationPosition() const;
    bool hasFlightPlan() const;
    double fuelToActive() const;

    // ---- state others read directly ----
    // Unit settings: 0 inches, 1 millibars, 2 hectopascals; 0 feet, 1 metres; 0 nm and knots,
    // 1 km and km/h; 0 gallons, 1 pounds, 2 imperial gallons, 3 litres, 4 kilograms. The SET
    // page's brightness level 0 to 9.
    std::int32_t baroUnits = 0;
    std::int32_t altitudeUnits = 0;
    std::int32_t distanceUnits = 0;
    std::int32_t fuelUnits = 0;
    std::int32_t brightnessLevel = 9;
    EventMessage* fuelComputerLink = nullptr;  // owned, 'mFMS'
    EventMessage* airspeedLink = nullptr;      // owned, 'mSpd'
    CAirspeedIndicator* airspeedIndicator = nullptr;
    CFuelManagement* fuelManagement = nullptr;
    CAnnouncer messageAnnouncer;
    CAnnouncer waypointAlertAnnouncer;
    float pageTime = 0.0f;
    CGPSPage* currentPage = nullptr;
    CGPSPage* previousPage = nullptr;
    // 1 "INIT", 2 "ACQ", 3 "TRAN", 4 "NAV", 5 "NAV A", 6 "NAV D", 7 "DEGRD", 8 "FAILR"; 0 off.
    std::int32_t status = 1;
    std::int32_t cursorOn = 1;
    std::int32_t ready = 0;
    std::int32_t powerOn = 1;

    CGPSPagePowerOn powerOnPage;
    CGPSPageSelfTest selfTestPage;
    CGPSPageInitialization initializationPage;
    CGPSPageDatabase databasePage;
    CGPSPageFuelOnBoard fuelOnBoardPage;
    CGPSPageAPT aptPage;
    CGPSPageVOR vorPage;
    CGPSPageNDB ndbPage;
    CGPSPageINT intPage;
    CGPSPageUSR usrPage;
    CGPSPageACT actPage;
    CGPSPageNAV navPage;
    CGPSPageFPL fplPage;
    CGPSPageCAL calPage;
    CGPSPageSET setPage;
    CGPSPageOTH othPage;
    CGPSPageDUP dupPage;
    CGPSPageALT altPage;
    CGPSPageCTR ctrPage;
    CGPSPageNRST nrstPage;
    CGPSPageDIRECTTO directToPage;
    CGPSPageMSG msgPage;

    std::int32_t navigationMode = kNoGuidance;
    CQelTime departureTime;
    std::int32_t moving = 0;
    SGPSWaypoint activeWaypoint;
    SGPSWaypoint origin;
    // Whole degrees; the course instruments read and set it.
    std::int32_t selectedCourse = 0;
    // The waypoint last offered to the DIRECT TO page.
    StringSB offeredName;
    SPosition offeredPosition;
    float acquisitionTimer = 5.0f;
    float acquisitionLimit = 5.0f;

protected:
    // Every code that reaches a page goes through here.
    virtual void toPage(std::int32_t code) { currentPage->handleEvent(code); }

private:
    // The pages in the order the frame update runs them.
    std::array<CGPSPage*, 22> pagesInMemberOrder();
    void handleWithPower(std::int32_t code);
    void updateWaypointAlert();
    void tellActPage();

    std::int32_t textSize_ = 1;
    std::int32_t displaySize_ = kLargeDisplay;
};
