/*
 * Connects the navigation code to the running program through two adapters, one for magnetic
 * variation and its date, one for runway ILS lookups. Installing puts both in place and keeps the
 * worlds they replace; removing restores those, so the two calls belong in pairs.
 */
#include "app/navseams.h"

#include "core/airport/runway.h"
#include "core/math/position.h"
#include "core/navdb/magvar.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"

namespace {

// The magnetic model is evaluated on the simulated date, not the computer clock.
class CProgramNavigationWorld final : public CNavigationWorld {
public:
    double magneticVariation(const SPosition& position) override { return getMagneticVariation(position); }
    bool magneticDate(CQelTime& date) override { return situationDate(date); }
};

class CProgramAirportWorld final : public CAirportWorld {
public:
    int collectRunwayILS(const char* airportKey, const char* endId, CILSList& out) override {
        // Without a database cache the count is 0 and the list stays as it was.
        return gDBCache ? gDBCache->collectRunwayILS(airportKey, endId, out) : 0;
    }
};

CProgramNavigationWorld programNavigationWorld;
CProgramAirportWorld programAirportWorld;
CNavigationWorld* previousNavigationWorld = nullptr;
CAirportWorld* previousAirportWorld = nullptr;

}  // namespace

bool situationDate(CQelTime& date) {
    // With no situation the caller's date is left untouched.
    if (!situation) return false;
    date = situation->situationTime;
    return true;
}

void installNavigationSeams() {
    // Installing twice in a row would save these adapters as the previous worlds.
    previousNavigationWorld = setNavigationWorld(&programNavigationWorld);
    previousAirportWorld = setAirportWorld(&programAirportWorld);
}

void removeNavigationSeams() {
    setNavigationWorld(previousNavigationWorld);
    setAirportWorld(previousAirportWorld);
    previousNavigationWorld = nullptr;
    previousAirportWorld = nullptr;
}
