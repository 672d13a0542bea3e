// A frame of the flight management display (the navigation page drawn, rendered and blitted)
// on its 240 x 110 screen against a plain fill of the same rectangle ("ratio", target: at
// most 8).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "core/systems/fms.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace fms_bench {

// Times one poll and blit of a powered-up CFMSys against a fillRect over the same screen
// rectangle, both drawing into one mapped 640 x 480 frame. The vehicle, its six-waypoint plan and
// the key presses are set up once, before sideBySide, so their cost stays out of the ratio.
constexpr int kWidth = 240, kHeight = 110;
constexpr int kScreenX = 100, kScreenY = 100;

void BM_FmsFrame(benchmark::State& state) {
    ScopedSituation world;
    ScopedDrawState saved;
    MappedFrame frame(640, 480, 32);
    CClipWindowScope whole(0, 0, 639, 479);
    CVehicle vehicle;
    // Angles are in arcseconds: 45.5 * 3600 = 163800 is 45.5 degrees of latitude.
    vehicle.setPosition(makePosition(45.5 * 3600.0, 285.0 * 3600.0, 3000.0));
    vehicle.setAirVelocityWorld(SVector(0.0, 0.0, 200.0));
    CFlightPlan& plan = *attachFlightPlan(vehicle);
    SPosition at = vehicle.position();
    for (int i = 0; i < 6; ++i) {
        auto* w = new CFPNavaidWaypoint;
        char id[8];
        std::snprintf(id, sizeof id, "WPT%d", i + 1);
        std::memcpy(w->record + 14, id, std::strlen(id));
        w->position = at;
        plan.waypoints.append(w);
        // The start is passed as a copy because the call overwrites at; each waypoint thus begins
        // where the last leg ended.
        at.setFromCourseDistance(SPosition(at), 90000.0, 0.3);
    }
    plan.cursor.setPosition(1);
    CFMSys fms;
    fms.setLayout(kWidth, kHeight);
    fms.setOwner(&vehicle);
    fms.setActive(1);
    // Key 14 is the power key and shows the self test's page, so a long poll of 7 comes before key
    // 1.
    fms.functionKey(14);
    float step = 7.0f;
    fms.poll(step);
    fms.functionKey(1);
    step = 0.05f;
    sideBySide(
        state,
        [&] {
            // Corners are inclusive, hence the - 1: x runs from 100 to 339, 240 pixels.
            fillRect(kScreenX, kScreenY, kScreenX + kWidth - 1, kScreenY + kHeight - 1, 0x303040);
            benchmark::DoNotOptimize(frame.bytes().data());
        },
        [&] {
            fms.poll(step);
            fms.blitTo(kScreenX, kScreenY);
            benchmark::DoNotOptimize(frame.bytes().data());
        });
}
BENCHMARK(BM_FmsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace fms_bench
