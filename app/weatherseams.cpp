/*
 * Answers what the weather code asks of the rest of the program through a single CWeatherWorld
 * object. Installing it keeps the world that was set before, and removing it puts that one back,
 * so the two calls belong in pairs. Most answers forward to other modules; the airport list is
 * read record by record from the navigation database.
 */
#include "app/weatherseams.h"

#include "app/navseams.h"
#include "app/pluginseams.h"
#include "app/settings.h"
#include "core/navdb/database.h"
#include "core/sim/airport.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/weather/weatherworld.h"
#include "ui/windows/skytweak.h"

namespace {

class CProgramWeatherWorld final : public CWeatherWorld {
public:
    // The leading :: picks the free function; without it the method would call itself.
    void listAirportPositions(std::vector<SPosition>& out) override { ::listAirportPositions(out); }
    bool simulatedDate(CQelTime& date) override { return situationDate(date); }
    // A saved situation keeps the reported weather around the user vehicle and along its route.
    bool savePlaces(std::vector<SPosition>& places, bool& all) override {
        CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
        // With no user object, both outputs are left untouched.
        if (!user) return false;
        all = saveGlobalWeather != 0;
        places.push_back(user->position());
        // A user object that is no vehicle, or has no plan, still gives its own position.
        // Waypoints are numbered from 1.
        auto* vehicle = dynamic_cast<CVehicle*>(user);
        if (const CFlightPlan* plan = vehicle ? vehicleFlightPlan(*vehicle) : nullptr)
            for (std::uint32_t i = 1; i <= plan->waypoints.count(); ++i)
                places.push_back(plan->waypoints.at(i)->position);
        return true;
    }
    void filterMetarFile(char* fileName, std::size_t capacity) override { pluginMetarFilter(fileName, capacity); }
    void toggleSkyTweakWindow() override { ::toggleSkyTweakWindow(); }
};

CProgramWeatherWorld weatherWorldOfProgram;
CWeatherWorld* previousWeatherWorld = nullptr;

}  // namespace

void listAirportPositions(std::vector<SPosition>& out) {
    CDatabase database("airport", 0, 0, nullptr, 0);
    database.rewind();  // the first record made current
    unsigned char record[CAirport::kRecordSize];
    for (bool more = database.currentRecord() == 1; more; more = database.nextRecord() != 0) {
        // Latitude is the double at byte 93, longitude the one at 101, elevation the four-byte
        // integer at 109, so the last byte needed is 112 and a record must hold 113.
        if (database.copyRecord(record, sizeof record) < 113) continue;  // too short for the place
        out.push_back(makePosition(recordDouble(record, 93), recordDouble(record, 101), recordInt(record, 109)));
    }
}

CWeatherWorld& programWeatherWorld() { return weatherWorldOfProgram; }

void installWeatherSeams() { previousWeatherWorld = setWeatherWorld(&weatherWorldOfProgram); }

void removeWeatherSeams() {
    setWeatherWorld(previousWeatherWorld);
    previousWeatherWorld = nullptr;
}
