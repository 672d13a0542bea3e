// The moving map drawn at 1024 x 768 over 5,000 airports and 2,000 navaids (7,000 items)
// against the same map over 500 airports and 200 navaids (700 items) in the same iterations,
// in plain (runways), dot and icon mode, every item on screen with its label. "ratio" is the
// large map's time over the small one's: a flat cost per item gives 10 (target: at most 12).
// "filesOpened" counts the file lookups during the timed draws (expected: none).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/glass/navaidmap.h"
#include "core/navdb/navaid.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "engine/drawsurface.h"
#include "engine/testing/draw_state.h"
#include "support/filelookup.h"
#include "ui/toolkit/testing/bmp_files.h"

namespace navaidmap_bench {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr double kCentreLat = 180000.0, kCentreLon = 1000000.0;

int lookups = 0;
int countingHook(SFileInfo& info) {
    ++lookups;
    return diskFileInfoHook(info);
}

// A 16 by 16 icon: a ring of a greenish colour on the magenta key.
void writeIcon(const char* path) {
    std::vector<std::vector<std::uint32_t>> rows(16, std::vector<std::uint32_t>(16, 0xFF00FF));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int dx = 2 * x - 15, dy = 2 * y - 15, r2 = dx * dx + dy * dy;
            if (r2 > 100 && r2 < 200) rows[y][x] = 0x50DC3C;
        }
    bmpfiles::writeFile(path, bmpfiles::bmp24(rows));
}

// Airports and navaids spread over the half extents given (arc-seconds) around the centre.
class BenchMapData : public CNavDataManager {
public:
    BenchMapData(int airportCount, int navaidCount, double halfLat, double halfLon) {
        std::uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0;
        };
        for (int i = 0; i < airportCount; ++i) {
            auto* airport = new CAirport;
            char id[12];
            std::snprintf(id, sizeof id, "X%04d", i);
            airport->icaoId = id;
            airport->key = id;
            airport->name = "FIELD";
            airport->iconCategory = i % 6;
            const SPosition at =
                makePosition(kCentreLat + (2 * next() - 1) * halfLat, kCentreLon + (2 * next() - 1) * halfLon, 0.0);
            airport->setPosition(at);
            auto* runway = new CRunway(airport);
            runway->width = 150.0f;
            runway->base.pos = makePosition(at.latitude - 20.0, at.longitude.value - 10.0, 0.0);
            runway->recip.pos = makePosition(at.latitude + 20.0, at.longitude.value + 10.0, 0.0);
            runway->base.id = "06";
            runway->recip.id = "24";
            airport->runways.append(runway);
            airport->southEast = runway->base.pos;
            airport->northWest = runway->recip.pos;
            airports.append(airport);
        }
        for (int i = 0; i < navaidCount; ++i) {
            auto* navaid = new CNavaid;
            char id[8];
            std::snprintf(id, sizeof id, "N%03d", i % 1000);
            navaid->identifier = id;
            navaid->name = "BEACON";
            navaid->type = (i % 2) ? 1u : 8u;
            navaid->frequency.setMHz(i % 2 ? 116.8 : 350.0);
            navaid->position =
                makePosition(kCentreLat + (2 * next() - 1) * halfLat, kCentreLon + (2 * next() - 1) * halfLon, 0.0);
            navaids.append(navaid);
        }
    }
};

void BM_NavaidMapDraw(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    ScopedCockpitWorld world;
    ScopedDrawState saved;
    MappedFrame frame(kScreenWidth, kScreenHeight, 32);
    const CClipWindowScope whole(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    std::filesystem::create_directories("Icons");
    for (const char* name : {"Icons/Fp-Ico05.bmp", "Icons/Fp-Ico04.bmp", "Icons/Fp-Ico13.bmp", "Icons/Fp-Ico10.bmp",
                             "Icons/Fp-Ico09.bmp", "Icons/Fp-Ico07.bmp", "Icons/Fp-Ico14.bmp"})
        writeIcon(name);

    CNavaidVectorSurface map;
    map.surface.setViewport(0, 0, kScreenWidth, kScreenHeight, nullptr);
    map.setCenter(makePosition(kCentreLat, kCentreLon, 0.0));
    map.setRangeNm(150.0f);
    map.setRangePixels(kScreenWidth / 2.0f);
    map.setMinZoomStep(0);
    map.setMaxZoomStep(128);
    map.setZoomFraction(0.5f);  // close enough for runways
    map.computeCorners();
    const double halfLat = map.latitudeExtent() * 0.45, halfLon = map.longitudeExtent() * 0.45;

    CNavDataManager* previous = gDBCache;
    BenchMapData small(500, 200, halfLat, halfLon);
    BenchMapData large(5000, 2000, halfLat, halfLon);
    const std::uint32_t modes[] = {0u, CNavaidVectorSurface::kDots, CNavaidVectorSurface::kIcons};
    const auto drawWith = [&](CNavDataManager& data) {
        gDBCache = &data;
        map.flags = CNavaidVectorSurface::kAirports | CNavaidVectorSurface::kVors | CNavaidVectorSurface::kNdbs |
                    CNavaidVectorSurface::kLabels | CNavaidVectorSurface::kAirportIds | CNavaidVectorSurface::kVorIds |
                    CNavaidVectorSurface::kNdbIds | modes[mode];
        map.draw();
        benchmark::DoNotOptimize(frame.bytes().data());
    };
    // The first draws load the icons and start the runway fade; then the fade is complete.
    drawWith(small);
    drawWith(large);
    world.world().elapsedMs += 5000;
    lookups = 0;
    addGetFileInfoHook(countingHook);
    sideBySide(
        state, [&] { drawWith(small); }, [&] { drawWith(large); });
    removeGetFileInfoHook(countingHook);
    gDBCache = previous;
    state.counters["filesOpened"] = lookups;
    state.counters["items"] = 7000;
}
BENCHMARK(BM_NavaidMapDraw)
    ->ArgName("mode")  // 0 plain, 1 dots, 2 icons
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(fixedIterations);

}  // namespace navaidmap_bench
