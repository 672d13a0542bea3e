// The NAV receiver's one-mile recheck of a station it keeps, against the two searches it is
// made of: the nearest navaid and the nearest ILS on the frequency, over 30,000 navaids and
// 2,000 ILS records ("ratio" = recheck time / bare searches time; the target is 1.3 at most).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/fixed_iterations.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/radio/navradio.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "platform/random.h"

namespace receivers_bench {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double unit() { return platform::nextRandom() / 32768.0; }

constexpr double kTunedMHz = 113.10;

// 30,000 navaids and 2,000 ILS records over Europe on the VOR band (the tuned channel left
// out), and the receiver's own VOR five miles from the aircraft.
struct World {
    CNavDataManager manager;
    CVehicle vehicle{"plan"};
    SPosition aircraft = makePosition(47.0 * 3600, 8.0 * 3600, 5000.0);
    World() {
        platform::seedRandom(4242);
        const SDBSchema& n = navaidSchema();
        const SDBSchema& s = ilsSchema();
        auto channel = []() {
            const double mhz = 108.0 + 0.05 * (platform::nextRandom() % 199);
            return mhz >= kTunedMHz - 0.01 ? mhz + 0.05 : mhz;
        };
        for (int i = 0; i < 30000; ++i) {
            DBRecord r = newRecord(n);
            setRecordText(n, r, "nkey", "N" + std::to_string(i));
            setRecordInt(n, r, "ntyp", (i & 1) ? 17 : 8);
            setRecordDouble(n, r, "nfrq", channel());
            setRecordDouble(n, r, "nlat", (40.0 + 15.0 * unit()) * 3600.0);
            setRecordDouble(n, r, "nlon", (20.0 * unit()) * 3600.0);
            manager.navaids.append(new CNavaid(r.data()));
        }
        for (int i = 0; i < 2000; ++i) {
            DBRecord r = newRecord(s);
            setRecordText(s, r, "ikey", "I" + std::to_string(i));
            setRecordText(s, r, "iapt", "B" + std::to_string(i / 2));
            setRecordText(s, r, "irwy", "09");
            setRecordInt(s, r, "ityp", (i & 1) ? 128 : 64);
            setRecordDouble(s, r, "ifrq", channel());
            setRecordDouble(s, r, "ilat", (40.0 + 15.0 * unit()) * 3600.0);
            setRecordDouble(s, r, "ilon", (20.0 * unit()) * 3600.0);
            manager.ilsList.append(new CILS(r.data()));
        }
        DBRecord r = newRecord(n);
        setRecordText(n, r, "nkey", "TUNED");
        setRecordText(n, r, "naid", "TND");
        setRecordInt(n, r, "ntyp", 17);
        setRecordInt(n, r, "nrng", 100);
        setRecordDouble(n, r, "nfrq", kTunedMHz);
        setRecordDouble(n, r, "nlat", 47.0 * 3600 + 5.0 * 60.0);
        setRecordDouble(n, r, "nlon", 8.0 * 3600);
        manager.navaids.append(new CNavaid(r.data()));
        vehicle.setPosition(aircraft);
    }
};

// The receiver keeps its station at every recheck: the steady state of a flight.
void BM_NavRecheckAgainstItsSearches(benchmark::State& state) {
    static World world;
    CNavDataManager* savedCache = gDBCache;
    gDBCache = &world.manager;
    {
        CNavRadio nav;
        nav.setOwner(&world.vehicle);
        nav.setActiveFrequency(CFreq(kTunedMHz));
        const CFreq tuned = nav.activeCopy();
        double rechecking = 0, bare = 0;
        bool kept = nav.hasStation();
        for (auto _ : state) {
            auto start = Clock::now();
            kept = nav.recheckStation() && kept;
            rechecking += seconds(start);
            start = Clock::now();
            double navaidDistance = 0, ilsDistance = 0;
            CNavaid* navaid = world.manager.findNearestNavaidOnFrequency(world.aircraft, tuned, &navaidDistance, 0);
            CILS* ils = world.manager.findNearestILSOnFrequency(world.aircraft, tuned, &ilsDistance);
            bare += seconds(start);
            benchmark::DoNotOptimize(navaid);
            benchmark::DoNotOptimize(ils);
            if (navaid) navaid->release();
            if (ils) ils->release();
        }
        if (!kept) state.SkipWithError("the receiver lost its station");
        state.counters["ratio"] = bare > 0 ? rechecking / bare : 0;
    }
    gDBCache = savedCache;
}
BENCHMARK(BM_NavRecheckAgainstItsSearches)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace receivers_bench
