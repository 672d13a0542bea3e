// A frame of the FMS face on the twin's panel (the value fetch that keeps the screen block, the
// FMS's blit at the screen's place, the 63 key caps) against a plain fill of the gauge's
// rectangle ("ratio", target: at most 10); "allocations_per_frame" must stay 0.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/fmsgauge.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "core/systems/fms.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace fmsgauge_bench {

constexpr int kGaugeX = 100, kGaugeY = 50, kGaugeW = 300, kGaugeH = 330;

// A 240 x 110 screen at the top and the gauge's keys as 18-pixel caps of two frames in rows
// below it.
std::string fmsPanelBody(const CUniversalFMSGauge& gauge) {
    std::string body = "<size>\n" + std::to_string(kGaugeX) + "\n" + std::to_string(kGaugeY) + "\n" +
                       std::to_string(kGaugeW) + "\n" + std::to_string(kGaugeH) +
                       "\n<mesg>\n<bgno>\n<grou>\nufms\n<user>\nHARDWARE,OTHER\n<endo>\n"
                       "<scrn>\n<bgno>\n<rect>\n30\n10\n270\n120\n<endo>\n";
    for (int k = 0; k < CUniversalFMSGauge::kAreaCount - 1; ++k) {
        const int left = 10 + (k % 12) * 24, top = 130 + (k / 12) * 24;
        body += std::string("<") + gauge.areas[k + 1].name + ">\n<bgno>\n<rect>\n" + std::to_string(left) + "\n" +
                std::to_string(top) + "\n" + std::to_string(left + 17) + "\n" + std::to_string(top + 17) +
                "\n<bmap>\ncap.pbg\n<endo>\n";
    }
    return body;
}

void BM_FmsGaugeFrame(benchmark::State& state) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("cap", 2, 18);
    ScopedDrawState saved;
    MappedFrame frame(640, 480, 32);
    CClipWindowScope whole(0, 0, 639, 479);
    CFMSys fms;
    fms.setActive(1);
    COfferingVehicle vehicle;
    vehicle.below = {&fms};
    CUniversalFMSGauge gauge;
    readPanelObject(gauge, "<bgno>\n" + fmsPanelBody(gauge) + "<endo>\n");
    gauge.connect(&vehicle, nullptr);
    gauge.fetchValue();
    fms.functionKey(14);  // the power key: the self test's page
    float step = 0.5f;
    fms.poll(step);
    gauge.drawNeedles();

    long long allocations = 0;
    sideBySide(
        state,
        [&] {
            fillRect(kGaugeX, kGaugeY, kGaugeX + kGaugeW - 1, kGaugeY + kGaugeH - 1, 0x303040);
            benchmark::DoNotOptimize(frame.bytes().data());
        },
        [&] {
            const long long before = allocationCount.load();
            gauge.fetchValue();
            gauge.drawNeedles();
            allocations += allocationCount.load() - before;
            benchmark::DoNotOptimize(frame.bytes().data());
        });
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FmsGaugeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace fmsgauge_bench
