// A full-screen panel of real gauges, updated and drawn for one frame at 1024 x 768: needle
// dials (a face each, one shared needle of 360 frames) and two-position switches, every one
// asking one of 200 subsystems whose values move each frame. Timed against the bare blit of
// the same panel art at 16 and 32 bits per pixel, and against a panel of 50 such gauges timed
// in the same iterations. Counters: "ratio" the frame over the bare blit; "perGaugeVs50" a
// gauge's share of the frame over its share on the 50-gauge panel (flat: at most 1.2);
// "allocations" per frame (none expected).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/needle.h"
#include "cockpit/gauges/needlegauge.h"
#include "cockpit/gauges/switches.h"
#include "core/models/camera.h"
#include "core/object/eventmsg.h"
#include "core/object/instance.h"
#include "core/sim/vehicle.h"
#include "engine/bitmapmanager.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/testing/pbm_files.h"
#include "fixed_iterations.h"
#include "support/tag.h"
#include "core/object/testing/object_world.h"

namespace gaugepanel_bench {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kSubsystems = 200;
constexpr int kBaselineGauges = 50;
constexpr int kCell = 64;
constexpr int kColumns = kScreenWidth / kCell;

std::uint32_t subsystemTag(int i) { return makeTag("s000") + static_cast<std::uint32_t>(i); }

// A subsystem of one value that moves a little every time the frame asks for it.
class MovingSubsystem : public CEventHandler {
public:
    explicit MovingSubsystem(std::uint32_t tag) : tag_(tag) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != tag_) return 0;
        if (id == kMessageGetData) {
            step_ = (step_ + 1) % 200;
            message.replyDouble(this, message.dataType == msgtype::intType ? (step_ / 100) : step_ * 0.5);
            return 1;
        }
        if (id == kMessageSetData) {
            message.setResponder(this);
            return 1;
        }
        return 0;
    }

private:
    std::uint32_t tag_;
    int step_ = 0;
};

// The vehicle offers its gauges' messages to its subsystems in list order.
class SubsystemVehicle : public CVehicle {
public:
    SubsystemVehicle() : CVehicle("plan") {
        for (int i = 0; i < kSubsystems; ++i) subsystems.push_back(std::make_unique<MovingSubsystem>(subsystemTag(i)));
    }
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        for (const auto& subsystem : subsystems)
            if (subsystem->receiveMessage(id, group, message) == 1) return 1;
        return 0;
    }
    std::vector<std::unique_ptr<MovingSubsystem>> subsystems;
};

CStreamableObject* makeBenchGauge(std::uint32_t category, std::uint32_t classTag) {
    if (category != makeTag("gage")) return nullptr;
    if (classTag == makeTag("need")) return new CNeedleGauge;
    if (classTag == makeTag("swit")) return new CSimpleSwitchGauge;
    return nullptr;
}

// The art: a full-screen panel face, a dial face, a needle of 360 frames and a switch of two.
void writeArt() {
    std::filesystem::create_directories("art");
    std::filesystem::create_directories("data");
    pbmfiles::writePbm("art/gpanel.pbm", pbmfiles::solid(kScreenWidth, kScreenHeight, 40));
    pbmfiles::Rows face = pbmfiles::solid(kCell - 4, kCell - 4, 1);
    for (int y = 0; y < kCell - 4; ++y)
        for (int x = 0; x < kCell - 4; ++x) {
            const int dx = x - (kCell - 4) / 2, dy = y - (kCell - 4) / 2;
            if (dx * dx + dy * dy > ((kCell - 4) / 2) * ((kCell - 4) / 2)) face[y][x] = -1;
        }
    pbmfiles::writePbm("art/gface.pbm", face);
    std::vector<pbmfiles::Rows> needle;
    for (int k = 0; k < 360; ++k) {
        pbmfiles::Rows frame(kCell - 3, std::vector<int>(kCell - 3, -1));
        const double a = k * 3.14159265358979323846 / 180.0;
        for (int r = -4; r < 26; ++r) {
            const int x = (kCell - 3) / 2 + static_cast<int>(std::lround(r * std::sin(a)));
            const int y = (kCell - 3) / 2 - static_cast<int>(std::lround(r * std::cos(a)));
            frame[y][x] = 255;
        }
        needle.push_back(frame);
    }
    pbmfiles::writePbg("art/gneedle.pbg", needle);
    pbmfiles::writePbg("art/gswitch.pbg", {pbmfiles::solid(kCell - 8, kCell - 8, 20), pbmfiles::solid(kCell - 8, kCell - 8, 30)});
    std::vector<std::uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<std::uint8_t>(i);
    for (const char* name : {"art/gpanel.ACT", "art/gface.ACT", "art/gneedle.ACT", "art/gswitch.ACT"})
        pbmfiles::writeAct(name, palette);
    for (const char* name : {"divileft.pbm", "divirght.pbm"})
        pbmfiles::writePbm(std::string("art/") + name, pbmfiles::solid(8, 16, 3));
}

// A panel file of n gauges in a grid, two needle dials to every switch, gauge i asking
// subsystem i spread over the 200.
std::string writePanel(int n) {
    std::string text = "<bgno>\n<panl>\ngpanel.pbm\n<isiz>\n1024\n768\n<home>\n768\n0\n0\n";
    for (int i = 0; i < n; ++i) {
        const int x = (i % kColumns) * kCell, y = (i / kColumns) * kCell;
        char conn[5];
        tagToString(subsystemTag(i * kSubsystems / n), conn);
        const std::string at = "<size>\n" + std::to_string(x + 2) + "\n" + std::to_string(y + 2) + "\n60\n60\n";
        if (i % 3 == 2)
            text += "<gage>\nswit\n<bgno>\n" + at + "<bmap>\ngswitch.pbg\n<dtyp>\nINT\n<conn>\n" + conn + "\n<endo>\n";
        else
            text += "<gage>\nneed\n<bgno>\n" + at + "<bmap>\ngface.pbm\n0\n0\n<conn>\n" + conn +
                    "\n<gmin>\n0\n<gmax>\n100\n<rang>\n225\n135\n<nedl>\nbndl\n<bgno>\n<base>\ngneedle\n<shar>\n<endo>\n<endo>\n";
    }
    text += "<endo>\n";
    const std::string name = "gpanel" + std::to_string(n) + ".PNL";
    std::FILE* file = std::fopen(("data/" + name).c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return name;
}

struct Panel {
    explicit Panel(int n) {
        cockpit.vehicle = &vehicle;
        cockpit.setIdentity(writePanel(n).c_str(), "frnt");
        cockpit.activate();
    }
    ~Panel() { cockpit.deactivate(); }
    void frame() {
        cockpit.update();
        cockpit.draw(1);
    }
    SubsystemVehicle vehicle;
    CCockpit cockpit;
};

double secondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GaugePanelFrame(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const int gauges = static_cast<int>(state.range(1));
    const PluginObjectFactory previousFactory = usePluginObjectFactory(&makeBenchGauge);
    const std::int32_t savedZoom = CCamera::currentZoom;
    CPackedBitmapManager* const previousBitmaps = packedBitmapManager;
    auto* bitmaps = new CPackedBitmapManager;
    packedBitmapManager = bitmaps;
    const bool madeNeedles = makeNeedleManager();
    writeArt();
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * bits / 8);
    mapFrameBuffer(screen.data(), kScreenWidth, kScreenHeight, bits, 0);
    {
        Panel panel(gauges);
        Panel baseline(kBaselineGauges);
        CPackedBitmap bare;
        bare.loadPBM("gpanel.pbm");
        // The first frames find the responders and load what is drawn on first use.
        for (int i = 0; i < 3; ++i) {
            panel.frame();
            baseline.frame();
        }
        double panelSeconds = 0, baselineSeconds = 0, bareSeconds = 0;
        long long allocations = 0;
        for (auto _ : state) {
            bareSeconds += secondsOf([&] { bare.draw(0, 0); });
            baselineSeconds += secondsOf([&] { baseline.frame(); });
            const long long before = allocationCount.load();
            const double mine = secondsOf([&] { panel.frame(); });
            allocations += allocationCount.load() - before;
            panelSeconds += mine;
            state.SetIterationTime(mine);
            benchmark::DoNotOptimize(screen.data());
        }
        const double perGauge = (panelSeconds - bareSeconds) / gauges;
        const double perBaselineGauge = (baselineSeconds - bareSeconds) / kBaselineGauges;
        state.counters["ratio"] = bareSeconds > 0 ? panelSeconds / bareSeconds : 0;
        state.counters["perGaugeVs50"] = perBaselineGauge > 0 ? perGauge / perBaselineGauge : 0;
        state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
        state.counters["gauges"] = gauges;
    }
    unmapFrameBuffer();
    if (madeNeedles) deleteNeedleManager();
    delete bitmaps;
    packedBitmapManager = previousBitmaps;
    usePluginObjectFactory(previousFactory);
    CCamera::currentZoom = savedZoom;
}
BENCHMARK(BM_GaugePanelFrame)
    ->ArgsProduct({{16, 32}, {50, 100, 150}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply(fixedIterations);

}  // namespace gaugepanel_bench
