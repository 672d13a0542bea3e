// One radio's link to one ATC site: the controller's queues both ways, the message being
// composed, the assigned altitude, heading and transponder code, the voices, the taxi route
// and the top goal the services run under; and the builders that append one kind of phrase
// to the message under construction.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/navdb/freq.h"
#include "core/radio/transmission.h"

class CATCSite;
class CAirport;
class CComm;
class CFlightPlan;
class CATCGoal;
class CRadio;
class CSegmentManager;
class CVehicle;
class StringList;
class StringSB;

// One traffic advisory: where the other aircraft is as a clock position and how high.
struct STrafficRecord {
    int clock = 12;
    float altitude = 0.0f;    // feet
    std::int32_t id = -1;     // the other vehicle's
    std::int32_t distance = 0;  // feet
};

class CWeatherStatus;

class CATCSubscription : public CStreamableObject {
public:
    CATCSubscription();
    ~CATCSubscription() override;
    CATCSubscription(const CATCSubscription&) = delete;
    CATCSubscription& operator=(const CATCSubscription&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void completeLoad() {}

    // ---- composing ----
    void beginControllerMessage(CRadioTransmission& message);
    void beginControllerMessageHere() { beginControllerMessage(messageUnderConstruction); }
    void beginPilotMessage(CRadioTransmission& message);
    void beginPilotMessageHere() { beginPilotMessage(messageUnderConstruction); }
    void addPhrase(int phraseId, const char* tag, int readbackId) {
        addPhraseTo(messageUnderConstruction, phraseId, tag, readbackId);
    }
    void addPhraseTo(CRadioTransmission& message, int phraseId, const char* tag, int readbackId);
    void choosePilotVoice();

    // ---- questions ----
    StringSB siteName() const;
    CAirport* airport() const;
    CFlightPlan* flightPlan() const;
    CComm* getCommRecord() const { return commRecord; }
    float frameSeconds() const;
    SPosition sitePosition() const;
    // The situation's airport object of the site airport's identifier, or none.
    CAirport* airportObject() const;
    bool isNear(const SPosition& position) const;
    // Signed nautical miles from the active threshold along (across) the active runway.
    double distanceAlongRunway(const SPosition& position) const;
    double distanceAcrossRunway(const SPosition& position) const;
    // The point statute miles along and across the active runway from its threshold.
    SPosition pointFromThreshold(double along, double across) const;
    bool isNearRunwayStart() const;
    bool onActiveRunwayArea() const;
    bool onAirport() const;
    bool claimRunway(CVehicle* vehicle);
    void freeRunway(CVehicle* vehicle);
    // The subscriber's height above the ground (ft), speed (ft/s), whether an AI pilot flies it
    // (its 'aion' flag), whether it touches the ground, whether it is the user's vehicle.
    double subscriberHeightAboveGround() const;
    double subscriberSpeed() const;
    bool subscriberIsAIFlown() const;
    bool subscriberHasGroundContact() const;
    bool subscriberIsUser() const;
    // Empties the taxi path and plans it from the subscriber to the active threshold; whether a
    // route was found.
    bool routeToRunway();
    // Empties the taxi path and plans it to the graph node nearest the subscriber, whose
    // position goes to out; false with no node or no route.
    bool routeToNearestNode(SPosition& out);
    // The site's traffic near the subscriber, at most `capacity` records; their count.
    int collectTraffic(STrafficRecord* out, int capacity) const;
    int transponderCode() const;
    int randomSquawk() const;
    bool squawkIsInvalid(int code) const;
    // Another subscription of the site has that assigned code.
    bool codeHeldByOther(int code) const;
    // The top goal offers its choices in the ATC window; nothing without one.
    void openATCWindow();
    // The weather at the site's airport; the default weather without one.
    void siteWeather(CWeatherStatus& out) const;
    // "ATC" and the goal tree's lines, for the vehicle's debug display.
    void describeGoals(StringList& lines) const;

    // ---- builders ----
    void sayIFRFlightPlanFiled() { addPhrase(6000, "ifrp", -1); }
    void sayVFRFlightPlanFiled() { addPhrase(6010, "vfrp", -1); }
    void sayExtendThirtyMinutes();
    void sayFlightPlanExtended();
    void sayFlightPlanClosed();
    void sayFlightPlanOpened();
    void sayCloseFlightPlan() { addPhrase(vfr ? 6030 : 6020, "clos", -1); }
    void sayRequestApproach() { addPhrase(3000, "tapp", -1); }
    void sayApproachRunway(int withTraffic);
    void sayClimbMaintain(float altitude) { sayAltitude(5540, altitude); }
    void sayDescendMaintain(float altitude) { sayAltitude(5550, altitude); }
    void sayTerminated() { addPhrase(1000, "trmd", -1); }
    void sayContactTower(const CFreq& frequency) { sayContact(frequency, "ctwr", "tower"); }
    void sayCancelApproach() { addPhrase(3060, "cnap", 3060); }
    void sayMissedApproach();
    void sayClearedToLand();
    void sayReportDownwind() { addPhrase(3030, "trbs", -1); }
    void sayReportBase() { addPhrase(3040, "trdw", -1); }
    void sayReportFinal() { addPhrase(3050, "trfn", -1); }
    void sayReportTakingRunway() { addPhrase(8020, "take", -1); }
    void sayReportDepartingArea() { addPhrase(8010, "dpta", -1); }
    void sayReportRunwayVacated() { addPhrase(8000, "drtr", -1); }
    void sayRequestVectorToAirport();
    void sayRequestApproachVector() { addPhrase(9000, "rapp", -1); }
    void sayGoAround();
    void sayExtendDownwind() { addPhrase(3570, "extd", 3570); }
    void sayRequestTakeoff() { addPhrase(3005, "tkof", -1); }
    void sayRequestTransit() { addPhrase(3010, "rqto", -1); }
    void sayClearedForTakeoff();
    void sayClearedThrough();
    void sayContactGround(const CFreq& frequency) { sayContact(frequency, "cgnd", "ground"); }
    void sayContactDeparture(const CFreq& frequency) { sayContact(frequency, "cdep", "departure"); }
    void sayContactApproach(const CFreq& frequency) { sayContact(frequency, "capp", "approach"); }
    void sayContactClearance(const CFreq& frequency) { sayContact(frequency, "ccld", "clearance"); }
    void sayContactATIS(const CFreq& frequency);
    void sayContactCenter(const CFreq& frequency) { sayContact(frequency, "cctr", "center"); }
    void sayRadarContact() { addPhrase(1140, "radr", -1); }
    void sayGoodDay() { addPhrase(1060, "gddy", -1); }
    void sayRequestTaxiToRunway() { addPhrase(2030, "rxir", -1); }
    void sayRequestTaxiToRamp() { addPhrase(2040, "rxtt", -1); }
    void sayRequestAltimeter() { addPhrase(2000, "ralt", -1); }
    void sayRequestRadioCheck() { addPhrase(2010, "rdck", -1); }
    void sayTaxiToRunway();
    void sayTaxiToParking() { addPhrase(2530, "txtp", 2531); }
    void sayHoldPosition() { addPhrase(2500, "hldp", 2501); }
    void sayTaxiClearance() { addPhrase(2540, "txca", 2541); }
    void sayIFRClearance();
    void sayClearanceRequest();
    void sayHeading(int heading);
    void sayHeadingToAirport();
    void sayHeadingToPosition(const SPosition& position);
    void saySquawkCode();
    void sayLoudAndClear() { addPhrase(1010, "ldcl", -1); }
    void sayAltimeter();
    void saySayAgain() { addPhrase(1040, "syag", -1); }
    void sayNegativeContact() { addPhrase(5020, "ngcn", -1); }
    void sayTrafficFollowing() { addPhrase(5030, "tfst", -1); }
    void sayTrafficAdvisory(const STrafficRecord& traffic);
    void sayRequestFlightFollowing() { addPhrase(5040, "flfw", -1); }
    void sayPositionReport();
    void sayRequestVectorToWaypoint() { addPhrase(5000, "nxwy", -1); }
    void sayRequestHigher() { addPhrase(5050, "hirr", -1); }
    void sayRequestLower() { addPhrase(5060, "lowr", -1); }
    void sayResumeOwnNavigation() { addPhrase(7520, "rown", -1); }
    void sayOffCourse(float feet);
    void sayRoger() { addPhrase(1160, "rogr", -1); }
    void sayNegative() { addPhrase(1080, "ngtv", 1080); }
    void answerClimbRequest();
    void answerDescentRequest();

    // ---- the fields ----
    CRadioTransmissionQueue pilotQueue;
    CRadioTransmissionQueue controllerQueue;
    CRadioTransmission messageUnderConstruction;
    CRadioTransmission lastTransmission;
    float desiredAltitude = 0.0f;
    float desiredMagneticHeading = 0.0f;
    int useAbbreviatedCallsign = 0;
    CSegmentManager* taxiPath = nullptr;
    int vfr = 1;
    int desiredSquawkCode = -1;
    char atisCode = 0;
    CRadio* subscribedRadio = nullptr;
    CComm* commRecord = nullptr;
    CFreq tunedFrequency;
    CATCSite* site = nullptr;
    CVehicle* subscriber = nullptr;
    // The top goal (a `CGoalATCTop` once the site made it), owned.
    CATCGoal* topGoal = nullptr;
    int returnValue = 0;
    int atcSpeakerNumber = -1;
    int pilotSpeakerNumber = -1;
    int subscriberNumber = 0;
    int atcListenerId = -1;
    int pilotListenerId = -1;
    int currentSpeaker = -1;

    // The serial number the next subscription gets.
    static int subscriptionCount;

private:
    void sayAltitude(int phraseId, float altitude);
    void sayContact(const CFreq& frequency, const char* tag, const char* service);
    void setCallsign(bool abbreviated);
    void setDistanceSymbol(double feet);
    void sayRunwayPhrase(int phraseId, const char* tag, int readbackId);
    bool holdsRunway() const;
};

// Rounded to the nearest 1000 ft from 1000 ft up, else to the nearest 100 ft; the sign stays.
float roundAltitude(float feet);
// Nautical miles to lose the height at 1000 ft a minute and `speed` knots; 200 past a limit of 200.
float descentDistance(float from, float to, float speed, float limit);
