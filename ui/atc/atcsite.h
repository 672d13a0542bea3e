// One ATC facility: an airport with its frequencies, or an air route traffic control centre (no
// airport). It keeps the airport record, its taxiway graph, the active runway chosen from the
// wind and the vehicle that holds that runway, and the subscriptions of the radios tuned to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/airport/taxiway.h"
#include "core/base/streamable.h"
#include "support/stringsb.h"

class CAirport;
class CATCManager;
class CATCSubscription;
class CComm;
class CFreq;
class CRadio;
class CRunway;
class CRunwayEndData;
class CSegmentManager;
class CVehicle;
struct SPosition;
struct STrafficRecord;

// A runway a flight plan names at one airport.
struct SPlanRunway {
    StringSB airportKey;
    StringSB runway;
    StringSB runwayEnd;
};

struct SRunwayChoice {
    CRunway* runway = nullptr;
    CRunwayEndData* end = nullptr;
};

class CATCSite : public CStreamableObject {
public:
    CATCSite();
    ~CATCSite() override;
    CATCSite(const CATCSite&) = delete;
    CATCSite& operator=(const CATCSite&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void completeLoad();

    void setup(const StringSB& key);
    StringSB name() const;
    void update(float dt);
    CRunway* getActiveRunway() const { return activeRunway; }
    CRunwayEndData* getActiveEnd() const { return activeEnd; }
    bool claimRunway(CVehicle* vehicle);
    void freeRunway(CVehicle* vehicle);
    // The airport's first comm record (in its order) sharing a bit with the mask, copied into
    // out with its type set to the mask; false when none.
    bool findComm(std::uint32_t mask, CComm& out) const;
    // Up to three airplanes of the situation more than 50 ft above the ground within 5 nm of
    // the subscriber, with their clock position, altitude, distance and id; their count.
    int collectTraffic(const CATCSubscription& subscription, STrafficRecord* out, int capacity) const;
    // Taxi routes on the graph: each waypoint after the first appends a segment from the one
    // before to the taxi path. The graph search's result (0 when it failed). Headings are true
    // radians, as the graph takes them.
    int buildTaxiRoute(const SPosition& from, const SPosition& to, double heading, CSegmentManager& taxiPath,
                       float& length);
    int routeToActiveEnd(const SPosition& from, double heading, CSegmentManager& taxiPath, float& length);
    // To the node nearest `toward`, whose position goes to `nodePosition` on success.
    int routeToNode(const SPosition& from, const SPosition& toward, double heading, CSegmentManager& taxiPath,
                    SPosition& nodePosition);
    // The graph node nearest the active threshold; without nodes, 250 ft across the runway.
    SPosition holdShortPoint() const;
    std::size_t subscriptionCount() const { return subscriptions.size(); }
    // The radio's subscription here: its old one re-aimed when the frequency or service
    // changed, else a new one.
    CATCSubscription* subscribe(CRadio& radio, CComm* comm, const CFreq& frequency);
    void unsubscribe(CATCSubscription* subscription);

    // The plan runways first (in plan order), else the end best aligned with the wind, with
    // lights and length deciding between ends within 30 degrees of each other.
    static SRunwayChoice chooseActiveRunway(CAirport& airport, float windHeading,
                                            const std::vector<SPlanRunway>& plan);
    static int endScore(const CRunwayEndData& end);
    // The taxi graph file of an airport identifier ("%s.bgr", device names given a "_"); false
    // when the name would leave the program folder or does not fit.
    static bool taxiGraphFileName(const StringSB& identifier, char* out, std::size_t size);

    double runwayAxis[3] = {};
    double crossAxis[3] = {};
    std::int32_t aiReferences = 0;
    CATCManager* manager = nullptr;
    StringSB airportKey;
    CAirport* airport = nullptr;
    std::vector<CATCSubscription*> subscriptions;
    CTaxiwayGraph taxiGraph;
    CRunway* activeRunway = nullptr;
    CRunwayEndData* activeEnd = nullptr;
    CVehicle* runwayUser = nullptr;
    StringSB runwayUserName;
    float windHeadingAtChoice = 0.0f;

private:
    void loadTaxiGraph();
    void setAxes();
    void releaseAirport();
    void deleteSubscription(CATCSubscription* subscription);
};
