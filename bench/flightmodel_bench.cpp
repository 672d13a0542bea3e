// The flight model's steps against same-process baselines:
//  - AirplaneStep: one 1/60 s frame of the sample trainer (engine, propeller, wing sections,
//    systems and three gear struts) in flight and rolling, against a bare simulated object's
//    frame. The struts stand on hand-made collision faces (the sample's model has no damage
//    regions yet), and the contact pass is driven by the vehicle as the collision surfaces
//    would. allocs_per_frame shows the frame allocates nothing.
//  - TAirplaneForces: the table airplane's 36 coefficient terms (force and moments), against a
//    plain loop of 36 multiply-adds with one sine and cosine.
//  - SuspensionComputeForces: three struts' ground reaction, against a plain loop of the
//    trigonometry one strut needs.
//  - IntersectSegment: a wheel's ground query among 0, 1,000 and 10,000 objects, walking every
//    object, through the index over positions, and through an index rebuilt for each query;
//    against a plain loop over the same number of positions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/partmakers.h"
#include "app/registrations.h"
#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/flight/aeromanager.h"
#include "core/flight/airplane.h"
#include "core/flight/suspension.h"
#include "core/flight/tairplane.h"
#include "core/math/intersect.h"
#include "core/math/position.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/modelobject.h"
#include "core/sim/objectindex.h"
#include "core/sim/situation.h"
#include "platform/random.h"

namespace flightmodel_bench {

using Clock = std::chrono::steady_clock;
constexpr double kModelFrame = 1.0 / 60.0;

double since(Clock::time_point begin) { return std::chrono::duration<double, std::nano>(Clock::now() - begin).count(); }

// ---- the trainer ----

// A face of one scrape point where a strut is attached.
struct Face {
    explicit Face(const SVector& at) {
        point.location = at;
        for (int i = 0; i < 3; ++i) surface.addVertex(&point);
    }
    CScrapePoint point;
    CBoundingSurface surface;
};

const char* kStruts =
    "<bgno>\n<sspm>\n<bgno>\n<type>\nTRICYCLE\n"
    "<susp>\n0\n<bgno>\n<name>\nnose\n<damn>\nNOSE\n<ster>\n1\n<mStr>\n30\n<maxC>\n0.5\n<endo>\n"
    "<susp>\n0\n<bgno>\n<name>\nleft\n<damn>\nLEFT\n<brak>\n-1\n<maxC>\n0.5\n<endo>\n"
    "<susp>\n0\n<bgno>\n<name>\nright\n<damn>\nRIGHT\n<brak>\n1\n<maxC>\n0.5\n<endo>\n"
    "<endo>\n<endo>\n";

class Trainer : public CAirplane {
public:
    Trainer() {
        const auto here = std::filesystem::current_path();
        std::filesystem::current_path(ZYL_SOURCE_DATA);
        {
            std::ifstream in("world/zylhawk.svh", std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
            readFrom(stream, 1);
        }
        loadPartFile(2, "zylhawk.eng");
        loadPartFile(6, "zylhawk.elt");   // the exterior lights' bulbs switch its lights
        loadPartFile(11, "zylhawk.pss");  // the air-data instruments read its ports
        loadPartFile(4, "zylhawk.amp");
        loadPartFile(19, "zylhawk.wng");
        std::filesystem::current_path(here);
        std::string struts = kStruts;
        CMemoryStream stream(struts.data(), static_cast<std::uint32_t>(struts.size()), "sveh", 0, CStream::kTextMode);
        readFrom(stream, 1);
        auto* manager = dynamic_cast<CSuspensionManager*>(suspensionManager());
        const SVector at[3] = {SVector(0.0, -3.0, 5.0), SVector(-4.5, -3.0, -1.0), SVector(4.5, -3.0, -1.0)};
        for (int i = 0; i < 3; ++i) {
            faces.push_back(std::make_unique<Face>(at[i]));
            manager->strut(i + 1)->surface = &faces.back()->surface;
        }
        struts_ = manager;
    }
    // The contact pass of a model with damage regions, driven here without the model.
    void contactForces() override {
        CBoundingSurfaceManager none;
        struts_->computeForces(none);
    }
    void place(double altitude, double speed) {
        setPosition(makePosition(139800.0, 943200.0, altitude));
        setAngularPosition(SVector());
        setAngularVelocity(SVector());
        setForwardSpeed(speed);
    }
    CSuspensionManager* struts_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces;
};

template <class Object>
void frame(Object& object) {
    object.preSimulatePhysics();
    object.simulateFrameFor(kModelFrame);
    object.postSimulatePhysics();
}

double bareFrameNanoseconds(std::int64_t frames) {
    CSimulatedObject bare;
    bare.setMass(45.4);
    bare.setInertia(SVector(1346.0, 1967.0, 948.0));
    bare.setPhysicsMode();
    bare.setMaxStep(0.04);
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < frames; ++i) {
        bare.setPosition(makePosition(139800.0, 943200.0, 3000.0));
        bare.setForwardSpeed(100.0);
        frame(bare);
    }
    benchmark::DoNotOptimize(bare.position());
    return since(begin);
}

// The program's class table and part makers, for the files' engines and subsystems.
struct ProgramClasses {
    ProgramClasses() : previous(gZylInstance) {
        installRegistrations();
        registry = std::make_unique<CZylInstance>();
        gZylInstance = registry.get();
        installVehicleParts();
    }
    ~ProgramClasses() {
        removeVehicleParts();
        gZylInstance = previous;
    }
    std::unique_ptr<CZylInstance> registry;
    CZylInstance* previous;
};

// Physics on, engine running, ten frames flown at the height and speed.
void startTrainer(Trainer& plane, double altitude, double speed) {
    plane.setPhysicsMode();
    plane.setMaxStep(0.04);
    plane.Prepare();
    dynamic_cast<CEngineManager*>(plane.engineManager())->quickStartAll();
    for (int i = 0; i < 10; ++i) {
        plane.place(altitude, speed);
        frame(plane);
    }
}

// The program's classes for another benchmark's vehicle, installed while the result lives.
std::shared_ptr<void> installProgramClasses() { return std::make_shared<ProgramClasses>(); }

// The trainer's frames in flight, set up as BM_AirplaneStep does: what other vehicles' steps
// are compared with.
double trainerFrameNanoseconds(std::int64_t frames) {
    ProgramClasses classes;
    Trainer plane;
    startTrainer(plane, 3000.0, 100.0);
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < frames; ++i) {
        plane.place(3000.0, 100.0);
        frame(plane);
    }
    return since(begin);
}

void BM_AirplaneStep(benchmark::State& state) {
    ProgramClasses classes;
    const bool rolling = state.range(0) != 0;
    const double altitude = rolling ? 3.3 : 3000.0;
    const double speed = rolling ? 40.0 : 100.0;
    {
        Trainer plane;
        startTrainer(plane, altitude, speed);
        const long long before = allocationCount.load();
        const auto begin = Clock::now();
        for (auto _ : state) {
            plane.place(altitude, speed);
            frame(plane);
        }
        const double ns = since(begin);
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
        state.counters["ratio"] = ns / bareFrameNanoseconds(state.iterations());
        state.counters["struts_touching"] = plane.struts_->contactCount;
        state.counters["wing_sections"] = plane.getAeroModel() ? plane.getAeroModel()->count() : 0;
        state.counters["lift_lb"] = plane.totalLift();
        state.counters["rpm"] = dynamic_cast<CEngineManager*>(plane.engineManager())->getEngineRpm(1);
    }
}
BENCHMARK(BM_AirplaneStep)->ArgName("rolling")->Arg(0)->Arg(1)->Apply(fixedIterations);

// The bare frame alone, for counting its instructions beside the airplane's.
void BM_BareFrame(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bareFrameNanoseconds(1));
}
BENCHMARK(BM_BareFrame)->Apply(fixedIterations);

// ---- the table airplane ----

class TableRig : public TAirplane {
public:
    TableRig() {
        std::string text = "<bgno>\n<000a>\n174\n<001a>\n36\n<002a>\n5\n";
        for (int n = 4; n <= 40; ++n) {
            if (n == 5) continue;
            char tag[8];
            std::snprintf(tag, sizeof tag, "%03da", n);
            text += std::string("<") + tag + ">\n<bgno>\n<cof1>\n0.01\n<endo>\n";
        }
        text += "<endo>\n";
        CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        readFrom(stream, 1);
        Prepare();
        airVelocityBody_ = SVector(2.0, -8.0, 150.0);
        airspeed_ = airVelocityBody_.length();
        angularVelocity_ = SVector(0.02, 0.01, -0.03);
        updateAirData();
    }
};

double termsBaseline(std::int64_t passes) {
    volatile double x = 0.05;
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < passes; ++i) {
        double sum = 0.0;
        for (int t = 0; t < TAirplane::kTermCount; ++t) sum += 0.01 * (x + t);
        sum += std::sin(x) + std::cos(x);
        benchmark::DoNotOptimize(sum);
    }
    return since(begin);
}

void BM_TAirplaneForces(benchmark::State& state) {
    TableRig plane;
    const auto begin = Clock::now();
    for (auto _ : state) {
        SVector f = plane.aeroForce();
        SVector m = plane.aeroMoments();
        benchmark::DoNotOptimize(f);
        benchmark::DoNotOptimize(m);
    }
    state.counters["ratio"] = since(begin) / termsBaseline(state.iterations());
}
BENCHMARK(BM_TAirplaneForces)->Apply(fixedIterations);

// ---- three struts ----

class StrutRig : public CVehicle {
public:
    StrutRig() {
        totalMass_ = 70.0;
        totalWeight_ = totalMass_ * kGravity;
        maxMass_ = 70.0;
        subStep_ = 1.0 / 60.0;
        subStepCount_ = 1;
        groundType_ = 1;
        velocityBody_ = SVector(0.3, 0.0, 30.0);
        SPosition p;
        p.altitude = 3.3;
        setPosition(p);
    }
};

void strutBaseline(std::int64_t passes, double& ns) {
    volatile double vx = 0.3, vz = 30.0;
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < passes; ++i) {
        for (int s = 0; s < 3; ++s) {
            const double a = std::atan(vx / vz);
            double f = std::sqrt(vx * vx + vz * vz) * std::cos(-a) + std::sin(-a);
            benchmark::DoNotOptimize(f);
        }
    }
    ns = since(begin);
}

void BM_SuspensionComputeForces(benchmark::State& state) {
    StrutRig rig;
    CSuspensionManager manager;
    std::string text = std::string(kStruts).substr(std::string("<bgno>\n<sspm>\n").size());
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
    manager.readFrom(stream, 1);
    manager.setOwner(&rig);
    const SVector at[3] = {SVector(0.0, -3.0, 5.0), SVector(-4.5, -3.0, -1.0), SVector(4.5, -3.0, -1.0)};
    std::vector<std::unique_ptr<Face>> faces;
    for (int i = 0; i < 3; ++i) {
        faces.push_back(std::make_unique<Face>(at[i]));
        manager.strut(i + 1)->surface = &faces.back()->surface;
    }
    manager.prepareLoads();
    CBoundingSurfaceManager none;
    for (int i = 0; i < 10; ++i) manager.computeForces(none);
    const long long before = allocationCount.load();
    const auto begin = Clock::now();
    for (auto _ : state) {
        SPosition p;
        p.altitude = 3.3;
        rig.setPosition(p);
        benchmark::DoNotOptimize(manager.computeForces(none));
    }
    const double ns = since(begin);
    const auto allocations = static_cast<double>(allocationCount.load() - before);
    double baseline = 0.0;
    strutBaseline(state.iterations(), baseline);
    state.counters["ratio"] = ns / baseline;
    state.counters["allocationCount"] = allocations;
    state.counters["touching"] = manager.contactCount;
}
BENCHMARK(BM_SuspensionComputeForces)->Apply(fixedIterations);

// ---- the segment query among many objects ----

class Target : public CModelObject {
public:
    explicit Target(const SPosition& at) {
        setGestalt(gestalt::modelObject);
        setPosition(at);
    }
    double getRadius() override { return 40.0; }
};

// Objects scattered over 10 nm around the query, as a wheel's ground query meets them.
void fillWorld(CSituation& world, int count, std::vector<SVector>& offsets) {
    platform::seedRandom(7);
    for (int i = 0; i < count; ++i) {
        const double north = (platform::nextRandom() / 32767.0 - 0.5) * 600.0;
        const double east = (platform::nextRandom() / 32767.0 - 0.5) * 600.0;
        world.allObjects->append(new Target(makePosition(139800.0 + north * 60.0 / 60.0, 943200.0 + east, 0.0)));
        offsets.emplace_back(east, 0.0, north);
    }
}

// range(0) objects; range(1): 0 walks every object, 1 goes through the index over positions,
// 2 reads the radii again for each query (a new frame with one query), 3 rebuilds the index
// for each query (an object placed between queries).
void BM_IntersectSegment(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    CSituation world;
    std::vector<SVector> offsets;
    fillWorld(world, count, offsets);
    const bool previous = setObjectIndexEnabled(mode != 0);
    SPosition top = makePosition(139800.0, 943200.0, 10.0), bottom = makePosition(139800.0, 943200.0, -5.0);
    const auto begin = Clock::now();
    for (auto _ : state) {
        if (mode == 2) ++world.frameCount;
        if (mode == 3 && count > 0) {
            CWorldObject* first = static_cast<CWorldObject*>(world.allObjects->first());
            first->setPosition(first->position());
        }
        SSegmentHit hit;
        clearSegmentHit(hit);
        benchmark::DoNotOptimize(world.intersectSegment(top, bottom, 251, hit, nullptr, 0));
    }
    const double ns = since(begin);
    setObjectIndexEnabled(previous);
    // The baseline: the same number of distances in a plain loop.
    const auto baseBegin = Clock::now();
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        int near = 0;
        for (const SVector& o : offsets) near += o.lengthSquared() < 2500.0;
        benchmark::DoNotOptimize(near);
    }
    const double base = since(baseBegin);
    state.counters["objects"] = count;
    if (count > 0 && base > 0.0) state.counters["ratio"] = ns / base;
}
BENCHMARK(BM_IntersectSegment)->ArgsProduct({{0, 1000, 10000}, {0, 1, 2, 3}})->Apply(fixedIterations);

}  // namespace flightmodel_bench
