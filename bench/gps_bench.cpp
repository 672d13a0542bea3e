// The receiver's NAV map page drawn on either display against a plain fill of the same
// screen area ("ratio", target: at most 8 on the large display; the small one draws the same
// page, its walk of the places and its texts, into a quarter of the pixels, so its fill is a
// quarter as long and its target is at most 20; "allocations_per_frame", expected 0), and a whole
// receiver frame (update and draw) with the NAV position sub-page shown over 10,000 loaded
// navaids against the same over 1,000 ("ratio", target: at most 3).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "core/navdb/navaid.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "engine/drawsurface.h"
#include "engine/testing/draw_state.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_testing.h"
#include "ui/gps/testing/kln89_testing.h"

namespace gps_bench {

constexpr int kFrameWidth = 640, kFrameHeight = 480;
constexpr int kScreenX = 100, kScreenY = 100;
constexpr double kCentreLat = 120000.0, kCentreLon = 400000.0;

// Glyphs like the receiver's: 5 by 7 dots of 2 by 2 pixels from (1, 1), about two in five
// dots inked, stored row by row across the 256 glyphs.
std::vector<std::uint8_t> benchFont() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(256) * 14 * 18, 0);
    std::uint32_t seed = 99;
    for (int g = 0; g < 256; ++g)
        for (int dy = 0; dy < 7; ++dy)
            for (int dx = 0; dx < 5; ++dx) {
                seed = seed * 1664525u + 1013904223u;
                if ((seed >> 24) % 5 >= 2) continue;
                for (int py = 0; py < 2; ++py)
                    for (int px = 0; px < 2; ++px) bytes[digitFontOffset(g, 1 + 2 * dx + px, 1 + 2 * dy + py)] = 255;
            }
    return bytes;
}

// VORs and NDBs (half each) and airports spread within about 100 nm of the centre.
class BenchNavData : public CNavDataManager {
public:
    BenchNavData(int navaidCount, int airportCount) {
        std::uint32_t seed = 4242;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0 * 2.0 - 1.0;
        };
        for (int i = 0; i < navaidCount; ++i) {
            auto* navaid = new CNavaid;
            navaid->identifier = i % 2 ? "VOR" : "NDB";
            navaid->type = i % 2 ? 1u : 8u;
            navaid->position = makePosition(kCentreLat + next() * 6000.0, kCentreLon + next() * 6000.0, 0.0);
            navaids.append(navaid);
        }
        for (int i = 0; i < airportCount; ++i) {
            auto* airport = new CAirport;
            airport->icaoId = "XBNC";
            airport->key = "XBNC";
            airport->setPosition(makePosition(kCentreLat + next() * 6000.0, kCentreLon + next() * 6000.0, 0.0));
            airports.append(airport);
        }
    }
};

// The frame, font and situation the receivers draw in.
struct BenchWorld {
    ScopedSituation world;
    ScopedDrawState saved;
    MappedFrame frame{kFrameWidth, kFrameHeight, 32};
    CClipWindowScope whole{0, 0, kFrameWidth - 1, kFrameHeight - 1};
    ScopedDigitFont font{benchFont()};
};

// A powered receiver on a vehicle over the centre, steering to a waypoint 20 nm north,
// showing the NAV page's sub-page given.
struct BenchReceiver {
    explicit BenchReceiver(int subPage) {
        vehicle.setPosition(makePosition(kCentreLat, kCentreLon, 0.0));
        gps.setOwner(&vehicle);
        gps.setActive(1);
        gps.start();
        gps.status = 4;
        gps.showPage(&gps.navPage);
        gps.navPage.currentSubPage = subPage;
        gps.navPage.subPageChanged();
        gps.navPage.rangeField.state = 9;  // 20 nm
        steerDirectTo(gps, makePosition(kCentreLat + 1200.0, kCentreLon, 0.0), 1, 0.0);
        gps.update(0.05f);
    }
    CVehicle vehicle;
    CKLN89GPSRadio gps;
};

void BM_GPSNavMapDraw(benchmark::State& state) {
    BenchWorld world;
    BenchReceiver unit(4);
    BenchNavData data(400, 400);
    CNavDataManager* previous = gDBCache;
    gDBCache = &data;
    unit.gps.setDisplaySize(static_cast<std::int32_t>(state.range(0)));
    CDrawSurface area(kScreenX, kScreenY, unit.gps.displayWidth(), unit.gps.displayHeight(), nullptr);
    unit.gps.drawAt(kScreenX, kScreenY);
    // Counted around each draw: the counter that sideBySide stores is an allocation of its own.
    long long frames = 0, allocations = 0;
    sideBySide(
        state,
        [&] {
            CDrawSurface::setColor(0, 0, 0);
            area.fillRect(0, 0, area.width - 1, area.height - 1);
            benchmark::DoNotOptimize(world.frame.bytes().data());
        },
        [&] {
            const long long before = allocationCount.load(std::memory_order_relaxed);
            unit.gps.drawAt(kScreenX, kScreenY);
            allocations += allocationCount.load(std::memory_order_relaxed) - before;
            benchmark::DoNotOptimize(world.frame.bytes().data());
            ++frames;
        });
    state.counters["allocations_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    gDBCache = previous;
}
BENCHMARK(BM_GPSNavMapDraw)
    ->ArgName("display")  // 0 large (the window), 1 small (the panel)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_GPSReceiverFrame(benchmark::State& state) {
    BenchWorld world;
    // One receiver over each navaid set, so each keeps its own last search.
    BenchReceiver overSmall(2), overLarge(2);
    BenchNavData small(1000, 0);
    BenchNavData large(10000, 0);
    CNavDataManager* previous = gDBCache;
    // About 100 kt north: the aircraft moves about 8 ft a frame.
    double latitude = kCentreLat;
    const auto frameWith = [&](BenchReceiver& unit, CNavDataManager& data) {
        gDBCache = &data;
        unit.vehicle.setPosition(makePosition(latitude, kCentreLon, 0.0));
        unit.gps.update(0.05f);
        unit.gps.drawAt(kScreenX, kScreenY);
        benchmark::DoNotOptimize(world.frame.bytes().data());
    };
    frameWith(overSmall, small);
    frameWith(overLarge, large);
    sideBySide(
        state, [&] { frameWith(overSmall, small); },
        [&] {
            frameWith(overLarge, large);
            latitude += 0.08;
            if (latitude > kCentreLat + 3000.0) latitude = kCentreLat;
        });
    gDBCache = previous;
    state.counters["navaids"] = 10000;
}
BENCHMARK(BM_GPSReceiverFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace gps_bench
