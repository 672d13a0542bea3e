// The airport world object: the descriptive data of the airport database record, its runways
// and communication records, a boundary rectangle and the state of its lighting. Shared by
// reference: holders call release, the last one deletes it. It sits here, above the
// navigation records and runways, because it is a world object.
#pragma once
#include <cstdint>

#include "core/airport/runway.h"
#include "core/airport/taxiwaymodelset.h"
#include "core/base/qeltime.h"
#include "core/navdb/comm.h"
#include "core/sim/worldobject.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CObjectWeatherData;
class StringList;

class CAirport : public CWorldObject {
public:
    static constexpr int kRecordSize = 260;
    static constexpr int kMaxArrows = 100;

    struct SArrow {
        SPosition from;
        SPosition to;
    };

    CAirport();
    explicit CAirport(const unsigned char* record);
    // Looks the record up by "airport" (byKey) or by "aprtfaa", then "aprticao"; without a
    // match the airport stays reset, with no runways and not prepared.
    CAirport(const char* keyText, bool byKey, StringList* runwayIds);
    ~CAirport() override;

    void classSignature(char (&out)[5]) const override { tagToString(makeTag("airp"), out); }
    // An airport read from a stream is prepared once it has been read.
    void readFinished() override { Prepare(); }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Cloning shares the airport.
    CWorldObject* clone() override { return retain(); }
    void Prepare() override;
    void followGround() override;
    void simulate() override;
    // Drawing: airportdraw.cpp.
    void submitForDrawing() override;
    void drawDetail() override;

    virtual CAirport* retain();
    virtual void release();
    virtual bool contains(const SPosition& position) const;
    // True, with the ground type, when a runway (the last listed first) or else the loaded
    // taxiway pavement holds the position; the type is left alone otherwise. Runway surface
    // 1 gives Concrete (0), 4 Turf (2), 8 Dirt (3), any other Asphalt (1); taxiways give 0.
    bool surfaceAt(const SPosition& position, std::int32_t& type) const;
    virtual void spareHook(int) {}
    virtual CAirport* assign(const CAirport& other);
    virtual int spareTest(int, int) { return 1; }
    virtual bool hasRunwayWithEnds() const;
    virtual int getRunwayCount() const { return static_cast<int>(runways.count()); }
    virtual void clearArrows() { arrowCount = 0; }
    virtual void reset();
    virtual void extendBounds(const SPosition& a, const SPosition& b);
    virtual void addRunway(CRunway* runway);

    void decodeRecord(const unsigned char* record);
    void loadRunways(StringList* runwayIds);
    void loadComms();
    bool getCommByType(std::uint32_t mask, CComm& out) const;
    void addArrow(const SPosition& from, const SPosition& to);
    void getBounds(SPosition& sw, SPosition& se, SPosition& nw, SPosition& ne, std::int32_t& elevationOut) const;
    void setElevation(std::int32_t feet);
    bool isAttended() const;
    bool lightsOn() const;
    bool weatherCallsForLights() const;
    bool updateRunwayLights();
    void activatePilotLighting(std::int32_t minutes, std::int32_t level);
    std::int32_t pilotControlledLightLevel() const;
    // The taxiway model file named by facilityId, else icaoId, is there.
    bool hasTaxiwayModels();
    void loadTaxiwayModels();
    // Extends the boundary rectangle over the loaded taxiway models; false when none are.
    bool extendBoundsByTaxiways();

    SPosition southWest, southEast, northEast, northWest;
    std::int32_t refCount = 1;
    std::int32_t arrowCount = 0;
    SArrow arrows[kMaxArrows];
    StringSB key;
    StringSB facilityId;
    StringSB icaoId;
    std::int32_t airportType = 0;
    float unicom[6] = {};
    float ctaf = 0.0f;
    StringSB state;
    StringSB county;
    StringSB city;
    StringSB country;
    std::int32_t elevation = 0;
    std::int32_t databaseElevation = 0;
    StringSB name;
    std::int32_t ownership = 0;
    std::int32_t usage = 0;
    std::int32_t region = 0;
    double magneticVariation = 0.0;
    std::int32_t magneticEpochYear = 0;
    double trafficPatternAltitude = 0.0;
    StringSB sectionalName;
    StringSB fssId;
    std::uint32_t facilityFlags = 0;
    StringSB notamFacilityId;
    std::int32_t fuelTypes = 0;
    std::int32_t frameRepair = 0, engineRepair = 0;
    std::int32_t bottledOxygen = 0, bulkOxygen = 0;
    std::int32_t beaconLensColor = 0;
    std::int32_t basedAircraftTypes = 0;
    std::int32_t annualCommercialOps = 0, annualGeneralAviationOps = 0, annualMilitaryOps = 0;
    std::int32_t attendanceSchedule = 0;
    CTimeOfDaySpan attendanceHours;
    std::int32_t lightingSchedule = 0;
    CTimeOfDaySpan lightingHours;
    std::int32_t iconCategory = 0;
    std::uint32_t iconFlag = 0;
    std::int32_t pilotLightTimer = 0;
    std::int32_t pilotLightLevel = 0;
    CRunwayList runways{true};
    CCommList comms{true};
    CRunway* bestRunway = nullptr;
    CRunway* longestRunway = nullptr;
    CObjectWeatherData* weather = nullptr;
    // Held only while the eye is near: loaded and dropped by submitForDrawing.
    CTaxiwayModelSet taxiwayModels;

    // Airports alive now.
    static std::int32_t liveCount;

private:
    void init();
    void chooseRunways(CRunway* runway);
    void drawArrows(const SPosition& origin);
};

class CAirportList : public DSTypedList<CAirport> {
public:
    using DSTypedList::DSTypedList;
};
class CAirportIter : public DSTypedIter<CAirport> {
public:
    using DSTypedIter::DSTypedIter;
};

// The class registry's creator for 'airp'.
CStreamableObject* newAirport();
