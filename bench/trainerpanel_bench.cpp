// A frame of the trainer's whole panel at 1024 x 768: every gauge of its panel file (flight and
// engine instruments, switches, the radio stack's heads, course and ADF indicators, the DME,
// magneto and engine controls) updated from the program's default flight, master on, and
// drawn over its art, against the bare blit of the same panel art at 16 and 32 bits per
// pixel. "ratio" is the panel's frame over the bare blit; "allocations" counts the
// allocations of a frame (none expected); "gauges" the panel's gauges.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/sample_flight.h"
#include "bench/sample_font.h"
#include "bench/side_by_side.h"
#include "cockpit/framework/cockpit.h"
#include "core/models/camera.h"
#include "core/object/eventmsg.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

namespace trainerpanel_bench {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kPanelTop = kScreenHeight - 330;

// The start-up fonts the radio heads and the DME draw with, loaded from the data and put back
// as they were after.
class ScopedReadoutFonts {
public:
    ScopedReadoutFonts() : kept_{uiFontDigi, uiFontTiny, uiFontMicr} {
        CBitFont* fonts[] = {&digits_, &tiny_, &micro_};
        const char* stems[] = {"ftdigi9", "fttiny7", "ftmicro5"};
        for (int i = 0; i < 3; ++i) {
            copySampleFont(stems[i]);
            fonts[i]->loadFont((std::string(stems[i]) + ".fnt").c_str());
            fonts[i]->remapPalette();
        }
        uiFontDigi = &digits_;
        uiFontTiny = &tiny_;
        uiFontMicr = &micro_;
    }
    ~ScopedReadoutFonts() {
        uiFontDigi = kept_[0];
        uiFontTiny = kept_[1];
        uiFontMicr = kept_[2];
    }
    ScopedReadoutFonts(const ScopedReadoutFonts&) = delete;
    ScopedReadoutFonts& operator=(const ScopedReadoutFonts&) = delete;

private:
    CBitFont digits_, tiny_, micro_;
    CBitFont* kept_[3];
};

void BM_TrainerPanelFrame(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const std::int32_t savedZoom = CCamera::currentZoom;
    bench_flight::SampleFlight flight;
    if (!flight.plane) {
        state.SkipWithError("the default flight has no airplane");
        return;
    }
    std::filesystem::create_directories("data");
    std::filesystem::copy_file(std::filesystem::path(ZYL_PROGRAM_DIR) / "data" / "zylhawk.pnl", "data/zylhawk.pnl",
                               std::filesystem::copy_options::overwrite_existing);
    ScopedReadoutFonts fonts;
    // The master on, and a second of flight for the radios to power up and tune.
    EventMessage master(flight.plane);
    master.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
    master.setIntValue(1);
    master.send(kMessageSetData, makeTag("mstr"), 0);
    for (int i = 0; i < 60; ++i) flight.frame();

    std::vector<std::uint8_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * bits / 8);
    mapFrameBuffer(screen.data(), kScreenWidth, kScreenHeight, bits, 0);
    {
        CCockpit cockpit;
        cockpit.vehicle = flight.plane;
        cockpit.setIdentity("zylhawk.pnl", "frnt");
        cockpit.activate();
        CPackedBitmap bare;
        bare.loadPBM("zylhawk_panel.pbm");
        // The first frames find the responders and load what is drawn on first use.
        for (int i = 0; i < 3; ++i) {
            cockpit.update();
            cockpit.draw(1);
        }
        long long allocations = 0;
        sideBySide(
            state,
            [&] {
                bare.draw(0, kPanelTop);
                benchmark::DoNotOptimize(screen.data());
            },
            [&] {
                const long long before = allocationCount.load();
                cockpit.update();
                cockpit.draw(1);
                allocations += allocationCount.load() - before;
                benchmark::DoNotOptimize(screen.data());
            });
        state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
        state.counters["gauges"] = static_cast<double>(cockpit.gauges.count());
        cockpit.deactivate();
    }
    unmapFrameBuffer();
    CCamera::currentZoom = savedZoom;
}
BENCHMARK(BM_TrainerPanelFrame)
    ->Arg(16)
    ->Arg(32)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply(fixedIterations);

}  // namespace trainerpanel_bench
