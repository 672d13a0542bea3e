// The navigation-data manager: the nearest-navaid and nearest-airport searches over 30,000
// records each against a bare loop over the same distances ("ratio" = search time / loop
// time), the frequency search against the plain nearest search ("speedup"), the load of a
// dense half-tile (200 airports, 500 fixes) from disk and from a pod against read() of the
// same database files ("ratio") and as a part of its 0.25 s turn ("ofTurn"), and the flight
// plan's per-frame sequencing, which allocates nothing ("allocations" per iteration).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/mounted_pod.h"
#include "core/base/podset.h"
#include "core/navdb/database.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/flightplan.h"
#include "core/sim/navdatamanager.h"
#include "core/terrain/globe.h"
#include "core/terrain/tiling.h"
#include "engine/testing/podbuilder.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "support/filelookup.h"

namespace navdata_bench {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Each call advances the one random generator that the data builders and the queries share, so
// adding, dropping or reordering a call changes every value drawn after it. The double divisor
// keeps the fraction: a draw of 8192 gives 0.25.
double unit() { return platform::nextRandom() / 32768.0; }

// 30,000 navaids and 30,000 airports over Europe, built from the writer's records with a
// fixed seed; the navaids on 200 channels of the VOR band.
struct Lists {
    // The two place vectors run parallel to the manager's lists: entry i is the position of the
    // i-th navaid or airport appended, so the bare loop measures the same points as the searches.
    CNavDataManager manager;
    std::vector<SPosition> navaidPlaces, airportPlaces;
    Lists() {
        // Seeding comes before the first draw, which makes the records repeat from run to run.
        // Each pass then draws in a fixed order: channel, navaid latitude and longitude, airport
        // latitude and longitude.
        platform::seedRandom(2718);
        const SDBSchema& n = navaidSchema();
        const SDBSchema& a = airportSchema();
        for (int i = 0; i < 30000; ++i) {
            DBRecord r = newRecord(n);
            setRecordText(n, r, "nkey", "N" + std::to_string(i));
            // Odd records get type 17 and even ones 8, so each type has 15,000 navaids, and both
            // draw from the same channels.
            setRecordInt(n, r, "ntyp", (i & 1) ? 17 : 8);
            // The remainder 0 to 199 gives 108.00 to 117.95 in steps of 0.05, which puts about 150
            // of the 30,000 navaids on each channel.
            setRecordDouble(n, r, "nfrq", 108.0 + 0.05 * (platform::nextRandom() % 200));
            // Degrees times 3600 are arc-seconds: a draw of 0.5 gives 47.5 degrees, stored as
            // 171,000. The box spans 40 to 55 degrees of latitude and 0 to 20 of longitude.
            setRecordDouble(n, r, "nlat", (40.0 + 15.0 * unit()) * 3600.0);
            setRecordDouble(n, r, "nlon", (20.0 * unit()) * 3600.0);
            auto* navaid = new CNavaid(r.data());
            manager.navaids.append(navaid);
            // The position is read back from the decoded object rather than from the numbers put
            // into the record, so any rounding in the record affects both sides of the comparison
            // alike.
            navaidPlaces.push_back(navaid->position);

            DBRecord p = newRecord(a);
            setRecordText(a, p, "akey", "A" + std::to_string(i));
            setRecordDouble(a, p, "alat", (40.0 + 15.0 * unit()) * 3600.0);
            setRecordDouble(a, p, "alon", (20.0 * unit()) * 3600.0);
            auto* airport = new CAirport;
            // An airport is filled in a second step, unlike the navaid, whose constructor takes
            // the record; its position may be read only after this call.
            airport->decodeRecord(p.data());
            manager.airports.append(airport);
            airportPlaces.push_back(airport->position());
        }
    }
};

Lists& lists() {
    // Built on the first call and then shared by the three search benchmarks. They call this ahead
    // of their loops, so the building is not in any measured time.
    static Lists l;
    return l;
}

// The bare loop: the nearest of the same places, by the same distance.
double nearestBare(const std::vector<SPosition>& places, const SPosition& from) {
    // A negative best means that nothing has been measured yet, so the first place is taken
    // whatever its distance. An empty list returns -1.
    double best = -1.0;
    std::size_t found = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const double d = greatCircleDistance(from, places[i]);
        // The comparison is strict, so of two equally near places the earlier one stays.
        if (best < 0.0 || d < best) {
            best = d;
            found = i;
        }
    }
    // Keeps the compiler from dropping the index tracking, which a real search has to do as well.
    benchmark::DoNotOptimize(found);
    return best;
}

// The same box as the records in Lists, so a query falls among the data and not off to one side of
// it.
SPosition queryPlace() { return makePosition((40.0 + 15.0 * unit()) * 3600.0, 20.0 * unit() * 3600.0, 0); }

// One nearest search against the bare loop over the same places.
template <class Search>
void nearestAgainstBare(benchmark::State& state, const std::vector<SPosition>& places, Search search) {
    double searching = 0, bare = 0;
    for (auto _ : state) {
        // Drawn before the clock starts and used for both timings, so search and loop answer the
        // same question in each iteration.
        const SPosition at = queryPlace();
        auto start = Clock::now();
        double distance = 0;
        auto* found = search(at, &distance);
        searching += seconds(start);
        start = Clock::now();
        benchmark::DoNotOptimize(nearestBare(places, at));
        bare += seconds(start);
        // The search hands back a reference that the caller must release, or null when it finds
        // nothing. The release comes after both timings and counts in neither.
        if (found) found->release();
    }
    // A ratio of the summed times, not a mean of ratios: 30 ms of searching over 20 ms of looping
    // gives 1.5. The time the library itself prints covers both halves, so this counter is the
    // figure to read.
    state.counters["ratio"] = bare > 0 ? searching / bare : 0;
}

void BM_FindNearestNavaid(benchmark::State& state) {
    Lists& l = lists();
    nearestAgainstBare(state, l.navaidPlaces,
                       [&](const SPosition& at, double* d) { return l.manager.findNearestNavaid(at, d, 0); });
}
BENCHMARK(BM_FindNearestNavaid)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

void BM_FindNearestAirport(benchmark::State& state) {
    Lists& l = lists();
    nearestAgainstBare(state, l.airportPlaces,
                       [&](const SPosition& at, double* d) { return l.manager.findNearestAirport(at, d, 0); });
}
BENCHMARK(BM_FindNearestAirport)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// "speedup" = the plain nearest search's time over the frequency search's.
void BM_FindNearestNavaidOnFrequency(benchmark::State& state) {
    Lists& l = lists();
    double onFrequency = 0, plain = 0;
    int hits = 0;
    for (auto _ : state) {
        const SPosition at = queryPlace();
        // Tuned on the same 200-step grid as the records, so a query can match exactly: a draw of
        // 437 leaves 37, which is 109.85.
        const CFreq tuned(108.0 + 0.05 * (platform::nextRandom() % 200));
        double distance = 0;
        auto start = Clock::now();
        CNavaid* found = l.manager.findNearestNavaidOnFrequency(at, tuned, &distance, 0);
        onFrequency += seconds(start);
        start = Clock::now();
        CNavaid* nearest = l.manager.findNearestNavaid(at, &distance, 0);
        plain += seconds(start);
        if (found) {
            ++hits;
            found->release();
        }
        if (nearest) nearest->release();
    }
    // Here the plain search is on top, the reverse of "ratio": 3 ms plain against 1 ms by
    // frequency gives 3, and larger is better.
    state.counters["speedup"] = onFrequency > 0 ? plain / onFrequency : 0;
    state.counters["found"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindNearestNavaidOnFrequency)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// ---- a dense half-tile ----

constexpr int kColumn = 300, kRow = 120;

// Draws places in a box around the tile's corner, 1,200 arc-seconds either way in latitude and
// 2,500 in longitude, and keeps the first that the tiling functions put in this half-tile. There
// is no limit on the tries, so the box must overlap the tile if the column, row or box size is
// changed.
SPosition inHalfTile() {
    const SPosition corner = CGlobe::halfGlobeTileCorner(kColumn, kRow);
    for (;;) {
        const SPosition p = makePosition(corner.latitude + (unit() - 0.5) * 2400.0,
                                         corner.longitude.value + (unit() - 0.5) * 5000.0, 0);
        if (halfGlobeTileX(p) == kColumn && halfGlobeTileZ(p) == kRow) return p;
    }
}

// A program folder whose half-tile holds 200 airports (a runway and a tower each) and 500
// fixes; the same files packed into a pod beside it.
struct DenseTile {
    TempFolder root;
    std::vector<std::string> files;
    DenseTile() {
        platform::seedRandom(314);
        std::filesystem::create_directories(root / "disk/database");
        std::vector<DBRecord> airports, runways, comms, fixes;
        const SDBSchema &a = airportSchema(), &r = runwaySchema(), &c = commSchema(), &w = waypointSchema();
        for (int i = 0; i < 200; ++i) {
            const SPosition p = inHalfTile();
            // Starting at 1000 keeps the keys the same length, XD1000 to XD1199. The runway and
            // tower keys extend them, as in XD10000927 and XD1000T.
            const std::string key = "XD" + std::to_string(1000 + i);
            DBRecord airport = newRecord(a);
            setRecordText(a, airport, "akey", key);
            setRecordDouble(a, airport, "alat", p.latitude);
            setRecordDouble(a, airport, "alon", p.longitude.value);
            airports.push_back(airport);
            DBRecord runway = newRecord(r);
            setRecordText(r, runway, "rkey", key + "0927");
            // This field, like "capt" in the tower's record, holds the airport's key and ties the
            // record to its airport.
            setRecordText(r, runway, "rapt", key);
            setRecordInt(r, runway, "rlen", 5000);
            setRecordInt(r, runway, "rsfc", 2);
            setRecordText(r, runway, "beid", "09");
            setRecordText(r, runway, "reid", "27");
            setRecordDouble(r, runway, "bthd", 90.0);
            setRecordDouble(r, runway, "rthd", 270.0);
            runways.push_back(runway);
            DBRecord tower = newRecord(c);
            setRecordText(c, tower, "ckey", key + "T");
            setRecordText(c, tower, "capt", key);
            setRecordInt(c, tower, "ctyp", 1);
            setRecordDouble(c, tower, "cfq1", 118.0 + 0.025 * i);
            setRecordDouble(c, tower, "clat", p.latitude);
            setRecordDouble(c, tower, "clon", p.longitude.value);
            comms.push_back(tower);
        }
        for (int i = 0; i < 500; ++i) {
            const SPosition p = inHalfTile();
            DBRecord fix = newRecord(w);
            setRecordText(w, fix, "wkey", "F" + std::to_string(i));
            setRecordText(w, fix, "wnam", "F" + std::to_string(i));
            setRecordDouble(w, fix, "wlat", p.latitude);
            setRecordDouble(w, fix, "wlon", p.longitude.value);
            fixes.push_back(fix);
        }
        const std::string db = root / "disk/database";
        writeDatabase(db, airportSchema(), airports, 1);
        writeDatabase(db, runwaySchema(), runways, 1);
        writeDatabase(db, commSchema(), comms, 1);
        writeDatabase(db, waypointSchema(), fixes, 1);
        // These three databases are written without records, which makes seven databases in the
        // folder, four of them with data.
        for (const SDBSchema* s : {&navaidSchema(), &ilsSchema(), &centerSchema()}) {
            std::vector<DBRecord> none;
            writeDatabase(db, *s, none, 1);
        }
        podtesting::PodContent pod;
        // Must follow the last write: it takes whatever files the folder holds at this point. The
        // same files feed the read() baseline and the pod, so all the measurements cover the same
        // bytes.
        for (const auto& entry : std::filesystem::directory_iterator(db)) {
            const std::string name = entry.path().filename().string();
            files.push_back(entry.path().string());
            pod.members.push_back({"database\\" + name, fileBytes(entry.path().string()), 0});
        }
        // The pod gets a folder of its own with no database folder in it, so a run started there
        // has no loose files to find under the relative path.
        std::filesystem::create_directories(root / "pod");
        podtesting::writeBytes(root / "pod/nav.pod", podtesting::buildPod2(pod));
    }
};

DenseTile& denseTile() {
    static DenseTile d;
    return d;
}

double readAll(const std::vector<std::string>& files) {
    const auto start = Clock::now();
    // One buffer is reused and its contents ignored, so the time is that of opening, reading in 64
    // KB pieces and closing.
    static char buffer[1 << 16];
    for (const std::string& name : files) {
        const int fd = ::open(name.c_str(), O_RDONLY);
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
    }
    return seconds(start);
}

void BM_LoadDenseHalfTile(benchmark::State& state) {
    const bool inPod = state.range(0) != 0;
    DenseTile& tile = denseTile();
    // The folder must change before the pod is mounted, because MountedPod opens "nav.pod"
    // relative to the current folder. Destruction runs the other way round: the pod is dismounted
    // first, then the folder is put back.
    ScopedCurrentFolder here(tile.root / (inPod ? "pod" : "disk"));
    std::unique_ptr<MountedPod> pod(inPod ? new MountedPod : nullptr);
    CGlobe* savedGlobe = globe;
    CGlobe world;
    // The global points at a local object, so it has to be restored before this function returns.
    globe = &world;
    double load = 0, baseline = 0;
    std::size_t airports = 0, fixes = 0;
    for (auto _ : state) {
        // A new manager for each iteration makes every load start from empty lists. The global
        // cache points at it only during the load and is put back before the manager is destroyed.
        CNavDataManager manager;
        CNavDataManager* savedCache = gDBCache;
        gDBCache = &manager;
        const auto start = Clock::now();
        manager.loadCell(kColumn, kRow);
        load += seconds(start);
        // Taken while the manager still exists; the last iteration's counts are reported, to be
        // checked against the 200 airports and 500 fixes written.
        airports = manager.airports.count();
        fixes = manager.waypoints.count();
        gDBCache = savedCache;
        // The baseline reads the loose disk files in the pod run too, so both runs are measured
        // against the same work.
        baseline += readAll(tile.files);
    }
    globe = savedGlobe;
    const double perLoad = load / static_cast<double>(state.iterations());
    state.counters["ratio"] = baseline > 0 ? load / baseline : 0;
    // The share of a 0.25 s turn that one load takes: 25 ms gives 0.1.
    state.counters["ofTurn"] = perLoad / 0.25;
    state.counters["airports"] = static_cast<double>(airports);
    state.counters["fixes"] = static_cast<double>(fixes);
    state.SetLabel(inPod ? "pod" : "disk");
}
BENCHMARK(BM_LoadDenseHalfTile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// ---- the flight plan's per-frame step ----

void BM_FlightPlanSequence(benchmark::State& state) {
    CFlightPlan plan;
    for (int i = 0; i < 5; ++i)
        plan.waypoints.append(new CFPUserWaypoint(makePosition((47.0 + 0.2 * i) * 3600.0, 8.0 * 3600.0, 3000)));
    plan.refresh();
    // Index 2 is the waypoint at 47.4 degrees. The position used below is at 47.0, which leaves
    // 0.4 degrees of latitude, about 24 nautical miles, still to fly.
    plan.setCurrentIndex(2);
    // Far short of the next waypoint: every frame measures and stays on it.
    const SPosition at = makePosition(47.0 * 3600.0, 8.0 * 3600.0, 3000);
    // Sampled after the plan is built, so the allocations for its waypoints are not counted.
    // Dividing by the iterations below means that one stray allocation in 1,000 steps shows as
    // 0.001 and not as zero.
    const long long before = allocationCount.load();
    for (auto _ : state) benchmark::DoNotOptimize(plan.sequence(at, 150.0f));
    state.counters["allocations"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FlightPlanSequence)->Apply(fixedIterations);

}  // namespace navdata_bench
