/*
 * Sorts a half tile's airports into groups from the navigation data and puts new bird flocks into
 * the running situation. Both services sit behind the one CSituationTrafficWorld, which keeps no
 * state and works on the globals gDBCache and situation; with the global missing it lists no
 * airports or adds no flock. The test for a large airport runs first, so one of the kinds 3 to 5
 * that passes it still counts as large.
 */
#include "core/sim/trafficpopulation.h"

#include <new>

#include "core/sim/airport.h"
#include "core/sim/birdgroup.h"
#include "core/navdb/navdata.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"

namespace {

constexpr float kLargeRunwayLength = 8000.0f;
constexpr float kLargeRunwayWidth = 150.0f;
constexpr std::uint32_t kApproachComm = 8;

// The taxiway graph is asked for last, only for an airport that has passed the runway and
// frequency tests. Lights at one end of the runway are enough.
bool largeAirport(const CAirport& airport, CNavDataManager& navigation) {
    const CRunway* runway = airport.longestRunway;
    if (!runway || (runway->surfaceType & 3) == 0) return false;
    if (runway->length < kLargeRunwayLength || runway->width < kLargeRunwayWidth) return false;
    if (((runway->base.lights | runway->recip.lights) & 3) == 0) return false;
    CComm approach;
    if (!airport.getCommByType(kApproachComm, approach)) return false;
    return navigation.loadTaxiwayGraph(airport.key) != nullptr;
}

class CSituationTrafficWorld : public CTrafficWorld {
public:
    void cellAirports(int halfX, int halfZ, std::vector<SPopulationAirport>& out) override {
        out.clear();
        if (!gDBCache) return;
        CAirportList found(true);  // the navigation data keeps them
        gDBCache->collectAirportsInHalfTile(halfX, halfZ, found);
        // The list counts from 1, so the loop runs up to and including count().
        for (std::uint32_t i = 1; i <= found.count(); ++i) {
            CAirport* airport = found.at(i);
            if (airport->getRunwayCount() < 1) continue;
            SPopulationAirport entry;
            entry.airport = airport;
            entry.position = airport->position();
            entry.longestRunway = airport->longestRunway ? airport->longestRunway->length : 0.0f;
            entry.group = airportGroupOf(*airport, *gDBCache);
            const CRunway* preferred = airport->bestRunway;
            entry.preferredRunway = preferred != nullptr;
            entry.unlitSoftRunway = preferred && (preferred->surfaceType & 3) == 0 &&
                                    ((preferred->base.lights | preferred->recip.lights) & 3) == 0;
            out.push_back(entry);
        }
    }

    void addBirdFlock(const SPosition& at) override {
        if (!situation) return;
        auto* flock = new (std::nothrow) CBirdGroup;
        if (!flock) return;
        flock->setPosition(at);
        // The flock needs its position and id before Prepare, and joins the situation only once
        // prepared.
        situation->assignObjectId(flock);
        flock->Prepare();
        situation->addObject(flock);
    }
};

}  // namespace

SPopulationAirport::Group airportGroupOf(const CAirport& airport, CNavDataManager& navigation) {
    if (largeAirport(airport, navigation)) return SPopulationAirport::kLarge;
    if (airport.airportType >= 3 && airport.airportType <= 5) return SPopulationAirport::kSmall;
    return SPopulationAirport::kMedium;
}

CTrafficWorld& situationTrafficWorld() {
    static CSituationTrafficWorld instance;
    return instance;
}
