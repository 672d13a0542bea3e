// Cruise: a frame of 100 aircraft each flying its plan's leg under a fly-to goal against a
// frame of 10, per aircraft: the cost per aircraft should stay within 1.3x, and a cruise
// frame allocates nothing.
//
// Taxi steering: one frame of 100 aircraft each rolling along its segment under a taxi goal,
// against a plain loop asking each segment the two distances the goal steers by (cross-track
// and distance to the end), the best of 20 runs of 120 frames in the thread's processor time.
// The goal's frame should stay within a small multiple of the bare questions, and allocate
// nothing once set up. The airplanes have no command set: what is measured is the goals' own
// work, not the autopilot's.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/flight/airplane.h"
#include "core/math/position.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/segment.h"
#include "core/sim/airport.h"
#include "core/sim/flightplanpart.h"
#include "ui/pilots/cruisegoals.h"
#include "ui/pilots/pilotgoal.h"
#include "ui/pilots/taxigoals.h"

namespace pilotsteering_bench {

constexpr int kAircraft = 100;

double threadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Aircraft on parallel northbound segments 200 ft apart, each a third of the way along, with
// its goal past the intercept.
class CTaxiField {
public:
    CTaxiField() {
        const SPosition origin = makePosition(36000.0, 0.0, 0.0);
        for (int i = 0; i < kAircraft; ++i) {
            const double east = 200.0 * i;
            auto plane = std::make_unique<CAirplane>();
            plane->setPosition(addVector(origin, SVector(east + 5.0, 0.0, 700.0)));
            auto info = std::make_unique<CFlightInfo>();
            info->vehicle = plane.get();
            CSegment segment(addVector(origin, SVector(east, 0.0, 0.0)), addVector(origin, SVector(east, 0.0, 2000.0)));
            segment.turnAngle = 0.8;
            auto goal = std::make_unique<CPilotTaxiOnCourse>();
            goal->setup(info.get(), segment);
            goal->update();
            goal->update();
            segments_.push_back(segment);
            planes_.push_back(std::move(plane));
            infos_.push_back(std::move(info));
            goals_.push_back(std::move(goal));
        }
    }
    void goalFrame() {
        for (auto& goal : goals_) goal->update();
    }
    double bareFrame() {
        double sum = 0.0;
        for (int i = 0; i < kAircraft; ++i) {
            const SPosition& at = planes_[static_cast<std::size_t>(i)]->position();
            const CSegment& s = segments_[static_cast<std::size_t>(i)];
            sum += s.absCrossTrackDistance(at) + s.flatDistanceToEnd(at, 0);
        }
        return sum;
    }
    template <class F>
    static double best(F&& frame) {
        double fastest = 0.0;
        for (int r = 0; r < 20; ++r) {
            const double start = threadNanoseconds();
            for (int f = 0; f < 120; ++f) frame();
            const double ns = (threadNanoseconds() - start) / 120.0;
            if (r == 0 || ns < fastest) fastest = ns;
        }
        return fastest;
    }

private:
    std::vector<CSegment> segments_;
    std::vector<std::unique_ptr<CAirplane>> planes_;
    std::vector<std::unique_ptr<CFlightInfo>> infos_;
    std::vector<std::unique_ptr<CPilotTaxiOnCourse>> goals_;
};

void BM_TaxiSteering(benchmark::State& state) {
    CTaxiField field;
    for (auto _ : state) field.goalFrame();
    const long long before = allocationCount.load();
    for (int f = 0; f < 120; ++f) field.goalFrame();
    const double allocations = static_cast<double>(allocationCount.load() - before) / 120.0;
    const double goals = CTaxiField::best([&] { field.goalFrame(); });
    double sink = 0.0;
    const double bare = CTaxiField::best([&] { sink += field.bareFrame(); });
    benchmark::DoNotOptimize(sink);
    state.counters["ns_per_goal"] = goals / kAircraft;
    state.counters["ns_per_bare_questions"] = bare / kAircraft;
    state.counters["ratio"] = goals / bare;
    state.counters["allocations_per_frame"] = allocations;
}
BENCHMARK(BM_TaxiSteering)->Apply(fixedIterations)->Unit(benchmark::kMicrosecond);

// Aircraft spread over 60 nm, each on the first leg of a three-waypoint plan to one airport.
class CCruiseField {
public:
    explicit CCruiseField(int count) {
        destination_ = new CAirport;
        destination_->setPosition(makePosition(36000.0, 3600.0, 0.0));
        for (int i = 0; i < count; ++i) {
            const double north = 36000.0 + 60.0 * (20.0 + 60.0 * i / count);
            auto plane = std::make_unique<CAirplane>();
            plane->setPosition(makePosition(north, 3600.0 + 30.0, 6000.0));
            CFlightPlan* plan = attachFlightPlan(*plane);
            for (double nm : {90.0, 10.0, 0.0}) {
                auto* waypoint = new CFPUserWaypoint;
                waypoint->position = makePosition(36000.0 + nm * 60.0, 3600.0, 6000.0);
                waypoint->altitude = 6000.0;
                waypoint->speed = 200.0;
                plan->waypoints.append(waypoint);
            }
            plan->setCurrentIndex(1);
            auto info = std::make_unique<CFlightInfo>();
            info->vehicle = plane.get();
            info->destinationAirport = destination_;
            goals_.push_back(std::make_unique<CPilotFlyTo>(info.get()));
            planes_.push_back(std::move(plane));
            infos_.push_back(std::move(info));
        }
    }
    ~CCruiseField() {
        goals_.clear();
        for (auto& info : infos_) info->destinationAirport = nullptr;
        destination_->release();
    }
    CCruiseField(const CCruiseField&) = delete;
    CCruiseField& operator=(const CCruiseField&) = delete;
    void frame() {
        for (auto& goal : goals_) goal->update();
    }

private:
    CAirport* destination_ = nullptr;
    std::vector<std::unique_ptr<CAirplane>> planes_;
    std::vector<std::unique_ptr<CFlightInfo>> infos_;
    std::vector<std::unique_ptr<CPilotFlyTo>> goals_;
};

void BM_CruiseFrame(benchmark::State& state) {
    CCruiseField many(100), few(10);
    for (auto _ : state) many.frame();
    const long long before = allocationCount.load();
    for (int f = 0; f < 120; ++f) many.frame();
    const double allocations = static_cast<double>(allocationCount.load() - before) / 120.0;
    const double perMany = CTaxiField::best([&] { many.frame(); }) / 100.0;
    const double perFew = CTaxiField::best([&] { few.frame(); }) / 10.0;
    state.counters["ns_per_aircraft_100"] = perMany;
    state.counters["ns_per_aircraft_10"] = perFew;
    state.counters["ratio"] = perMany / perFew;
    state.counters["allocations_per_frame"] = allocations;
}
BENCHMARK(BM_CruiseFrame)->Apply(fixedIterations)->Unit(benchmark::kMicrosecond);

}  // namespace pilotsteering_bench
