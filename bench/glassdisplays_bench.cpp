// The glass displays drawn at 300 x 300 into a 1024 x 768 32-bit frame in memory, each against
// a fillRect of the same area in the same iteration. "ratio" is the display's time over the
// fill's. Arg 0: the multifunction display's HSI; 1: the navigation display's full rose;
// 2: its arc. The course pointer and heading bug on all three, the bearing pointer on the
// navigation display, with their texts in the program's fonts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/sample_font.h"
#include "bench/side_by_side.h"
#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/glass/collinsmnd.h"
#include "cockpit/glass/collinsnd.h"
#include "core/base/stream.h"
#include "core/math/vector.h"
#include "core/radio/autopilotpanel.h"
#include "core/subsystems/navigationgage.h"
#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

namespace glassdisplays_bench {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kDisplaySize = 300;

void readLinks(CGlassDisplay& display) {
    std::string text =
        "<bgno>\n<ap__>\n<bgno>\n<grou>\n'appl'\n<endo>\n<obs_>\n<bgno>\n<grou>\n'navg'\n<endo>\n<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 1, CStream::kTextMode);
    display.readFrom(in, 1);
}

void BM_GlassDisplayDraw(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    ScopedDrawState saved;
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    mapFrameBuffer(screen.data(), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4);
    // The displays take the toolkit's 5- and 7-pixel fonts when they are made.
    CBitFont micro, tiny;
    copySampleFont("ftmicro5");
    copySampleFont("fttiny7");
    micro.loadFont("ftmicro5.fnt");
    tiny.loadFont("fttiny7.fnt");
    CBitFont* const savedFonts[2] = {uiFontMicr, uiFontTiny};
    uiFontMicr = &micro;
    uiFontTiny = &tiny;

    COfferingVehicle vehicle;
    vehicle.setAngularPosition(SVector{0.0, 0.6, 0.0});
    CAutopilotPanel panel;
    CNavigationGage selector;
    panel.setUnitId(makeTag("appl"));
    selector.setUnitId(makeTag("navg"));
    for (CDependent* source : {static_cast<CDependent*>(&panel), static_cast<CDependent*>(&selector)}) {
        source->setOwner(&vehicle);
        vehicle.addReceiver(source);
    }
    panel.setHeadingBug(75);
    selector.setObsHeading(120);

    std::unique_ptr<CHawkerCompassRoseDisplay> display;
    if (which == 0) {
        auto mnd = std::make_unique<CCollinsMND>();
        mnd->format = CCollinsMND::kHsiNav1;
        mnd->selectedCourse = 120;
        display = std::move(mnd);
    } else {
        auto nd = std::make_unique<CCollinsND>();
        nd->format = which == 1 ? 0 : 1;
        display = std::move(nd);
    }
    readLinks(*display);
    display->setOwner(&vehicle);
    display->connect();
    if (auto* nd = dynamic_cast<CCollinsND*>(display.get())) nd->setBearingSource(CCollinsND::kAdf);
    display->courseDeviation = 0.4f;
    display->updateTimers();
    display->surface.setViewport(200, 150, kDisplaySize, kDisplaySize, nullptr);
    display->draw();  // the first frame sets the styles the next ones draw with
    display->pointer1.visible = 1;

    const CDrawSurface area(200, 150, kDisplaySize, kDisplaySize, nullptr);
    sideBySide(
        state,
        [&] {
            CDrawSurface::setColor(0x20, 0x20, 0x20);
            area.fillRect(0, 0, kDisplaySize - 1, kDisplaySize - 1);
            benchmark::DoNotOptimize(screen.data());
        },
        [&] {
            display->draw();
            benchmark::DoNotOptimize(screen.data());
        });
    vehicle.removeReceiver(&selector);
    vehicle.removeReceiver(&panel);
    uiFontMicr = savedFonts[0];
    uiFontTiny = savedFonts[1];
    CDrawSurface::setFont(nullptr);
}
BENCHMARK(BM_GlassDisplayDraw)->ArgName("display")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace glassdisplays_bench
